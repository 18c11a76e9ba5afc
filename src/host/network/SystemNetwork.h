#pragma once

#include <optional>

#include "host/network/InterfaceWatch.h"
#include "platform/Network.h"

namespace rollway {

// The machine's answer: an interface that is up with a non-loopback address counts as the
// local network. The interfaces are listed at the start and again on the first poll after the
// system tells of a change, not on every question. Tests and the headless runner can pin the
// answer.
class SystemNetwork final : public Network {
 public:
  SystemNetwork();

  NetworkReachability Reachability() const override { return pinned_.value_or(listed_); }
  void Pin(NetworkReachability reachability) { pinned_ = reachability; }
  // Once a frame, before anything asks: takes in the change notices without waiting.
  void Poll();

 private:
  static NetworkReachability ListInterfaces();

  InterfaceWatch watch_;  // opened before the first listing, so no change falls between
  NetworkReachability listed_;
  std::optional<NetworkReachability> pinned_;
};

}  // namespace rollway
