#include "host/network/InterfaceWatch.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <errno.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace rollway {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

InterfaceWatch::InterfaceWatch() {
  const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) return;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return;
  }
  socket_ = fd;
}

InterfaceWatch::~InterfaceWatch() {
  if (socket_ >= 0) close(socket_);
}

bool InterfaceWatch::Changed() {
  if (socket_ < 0) return true;
  // What the notices say does not matter: any of them sends the caller to look again.
  bool changed = false;
  char buffer[8192];
  while (true) {
    const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got > 0) {
      changed = true;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      // Drained (EAGAIN), or notices were lost (ENOBUFS): either way the socket is caught up.
      return changed || (got < 0 && errno == ENOBUFS);
    }
  }
}

#else

InterfaceWatch::InterfaceWatch() = default;

InterfaceWatch::~InterfaceWatch() = default;

bool InterfaceWatch::Changed() { return true; }

#endif

}  // namespace rollway
