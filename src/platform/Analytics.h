#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rollway {

// The outcome of the analytics dependency check: code 0 is available, any other code names a
// reason why the service cannot run.
struct DependencyStatus {
  int code = 0;
  std::string name = "Available";
};

// An analytics service that the game only switches on.
class Analytics {
 public:
  using CheckDone = std::function<void(const DependencyStatus&)>;

  virtual ~Analytics() = default;
  virtual std::string_view Name() const = 0;
  // Returns at once; `done` may run later on another thread, and must touch no game state.
  virtual void CheckAndFixDependencies(CheckDone done) = 0;
  virtual void SetCollectionEnabled(bool enabled) = 0;
};

}  // namespace rollway
