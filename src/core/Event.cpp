#include "core/Event.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

// The lines are made only for a sink that keeps them: a star taken publishes to a dozen
// callbacks, in a frame that has enough to do.
void LogWith(std::string_view lead, const Callback& callback) {
  if (!Log::InfoHeard()) return;
  Log::Info(std::string(lead) + ToText(callback.Target()) + " => " +
            std::string(callback.MethodName()));
}

}  // namespace

void Event::Subscribe(const Callback& callback) {
  callbacks.push_back(callback);
  ++version_;
  LogWith("Subscribed: ", callback);
}

void Event::Unsubscribe(const Callback& callback) {
  const auto found = std::ranges::find(callbacks, callback);
  if (found != callbacks.end()) {
    callbacks.erase(found);
    ++version_;
  }
  LogWith("Unsubscribed: ", callback);
}

void Event::Publish() {
  const std::uint64_t version = version_;
  for (std::size_t i = 0; i < callbacks.size(); ++i) {
    // Copied: the handler may change the list, which must not move the entry under the call.
    const Callback callback = callbacks[i];
    if (!callback) continue;
    callback();
    LogWith("Event published. Callback: ", callback);
    if (version_ != version) {
      throw InvalidOperationError(
          "Collection was modified; enumeration operation may not execute.");
    }
  }
}

}  // namespace rollway
