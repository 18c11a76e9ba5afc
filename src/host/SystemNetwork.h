#pragma once

#include <optional>

#include "platform/Network.h"

namespace rollway {

// The machine's answer: an interface that is up with a non-loopback address counts as the
// local network. Tests and the headless runner can pin the answer.
class SystemNetwork final : public Network {
 public:
  NetworkReachability Reachability() const override;
  void Pin(NetworkReachability reachability) { pinned_ = reachability; }

 private:
  std::optional<NetworkReachability> pinned_;
};

}  // namespace rollway
