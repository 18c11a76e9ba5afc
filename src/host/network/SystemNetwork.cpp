/*
 * Reduces the list of network interfaces to one stored answer, which the constructor fills and
 * Poll refreshes.
 */
#include "host/network/SystemNetwork.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace rollway {

SystemNetwork::SystemNetwork() : listed_(ListInterfaces()) {}

void SystemNetwork::Poll() {
  if (watch_.Changed()) listed_ = ListInterfaces();
}

NetworkReachability SystemNetwork::ListInterfaces() {
  ifaddrs* interfaces = nullptr;
  // A failed listing counts as not reachable, and leaves no list to free.
  if (getifaddrs(&interfaces) != 0) return NetworkReachability::NotReachable;
  bool reachable = false;
  for (const ifaddrs* i = interfaces; i != nullptr && !reachable; i = i->ifa_next) {
    // An interface can be listed without an address, so the pointer is checked before its family
    // is read.
    if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_UP) == 0 ||
        (i->ifa_flags & IFF_LOOPBACK) != 0) {
      continue;
    }
    const int family = i->ifa_addr->sa_family;
    reachable = family == AF_INET || family == AF_INET6;
  }
  freeifaddrs(interfaces);
  return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                   : NetworkReachability::NotReachable;
}

}  // namespace rollway
