#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/Callback.h"

namespace rollway {

// The error of a publication whose list was changed by one of its own handlers.
class InvalidOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// One named event: an ordered list of callbacks, called in order by Publish.
class Event {
 public:
  std::vector<Callback> callbacks;

  void Subscribe(const Callback& callback);
  // Removes the first equal entry, if any; logs in both cases.
  void Unsubscribe(const Callback& callback);
  // Calls every entry in order, logging after each call. An error raised by a handler ends the
  // walk and passes to the caller.
  void Publish();

 private:
  std::uint64_t version_ = 0;  // bumped by every change, checked by the walk
};

}  // namespace rollway
