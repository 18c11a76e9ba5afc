#pragma once

#include <string>

#include "platform/Analytics.h"

namespace rollway {

class CompletionQueue;
class ServiceCalls;

// Analytics that collects nothing: the dependency check answers with the status it was given
// (by name; "Available" is the only status 0) at the next frame, and switching collection on
// only records the switch.
class LocalAnalytics final : public Analytics {
 public:
  static constexpr const char* kAvailable = "Available";

  LocalAnalytics(std::string statusName, ServiceCalls& calls, CompletionQueue& completions);

  std::string_view Name() const override { return "Analytics"; }
  void CheckAndFixDependencies(CheckDone done) override;
  void SetCollectionEnabled(bool enabled) override;
  bool CollectionEnabled() const { return enabled_; }

 private:
  DependencyStatus status_;
  ServiceCalls& calls_;
  CompletionQueue& completions_;
  bool enabled_ = false;
};

}  // namespace rollway
