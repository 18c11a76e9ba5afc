/*
 * Answers the dependency check with a status fixed at construction, by way of the completion
 * queue, and remembers the collection switch.
 */
#include "host/services/LocalAnalytics.h"

#include "host/engine/CompletionQueue.h"
#include "host/services/ServiceCalls.h"

namespace rollway {

LocalAnalytics::LocalAnalytics(std::string statusName, ServiceCalls& calls,
                               CompletionQueue& completions)
    : calls_(calls), completions_(completions) {
  // Compared before the next line moves the name away.
  status_.code = statusName == kAvailable ? 0 : 1;
  status_.name = std::move(statusName);
}

void LocalAnalytics::CheckAndFixDependencies(CheckDone done) {
  calls_.Record("analytics.checkDependencies");
  // The closure holds its own copy of the status, so the answer does not read this object later.
  completions_.Post([status = status_, done = std::move(done)] { done(status); });
}

void LocalAnalytics::SetCollectionEnabled(bool enabled) {
  calls_.Record(std::string("analytics.enableCollection ") + (enabled ? "true" : "false"));
  enabled_ = enabled;
}

}  // namespace rollway
