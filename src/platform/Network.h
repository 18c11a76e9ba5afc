#pragma once

namespace rollway {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// Whether the outside services could be reached now.
class Network {
 public:
  virtual ~Network() = default;
  virtual NetworkReachability Reachability() const = 0;
};

}  // namespace rollway
