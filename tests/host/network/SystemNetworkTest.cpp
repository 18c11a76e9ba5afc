#include <cstring>

#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/network/InterfaceWatch.h"
#include "host/network/SystemNetwork.h"

namespace rollway {
namespace {

// Runs `check` in a child process inside a network namespace of its own, where only a loopback
// interface exists and is down; its exit status is the number of the first failed step.
template <class Check>
int InFreshNetwork(Check check) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNET) != 0) _exit(100);
    _exit(check());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

bool SetLoopbackUp(bool up) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool done = fd >= 0 && ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  if (done) {
    request.ifr_flags =
        static_cast<short>(up ? request.ifr_flags | IFF_UP : request.ifr_flags & ~IFF_UP);
    done = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  }
  if (fd >= 0) close(fd);
  return done;
}

TEST(SystemNetworkTest, InterfaceChangesAreNoticedWithoutWaiting) {
  const int failed = InFreshNetwork([] {
    InterfaceWatch watch;
    SystemNetwork network;
    if (network.Reachability() != NetworkReachability::NotReachable) return 1;
    if (watch.Changed()) return 2;  // nothing happened yet
    if (!SetLoopbackUp(true)) return 3;
    if (!watch.Changed()) return 4;  // the link came up and took its addresses
    if (watch.Changed()) return 5;   // and that was all
    network.Poll();
    // Loopback alone is no way out.
    if (network.Reachability() != NetworkReachability::NotReachable) return 6;
    network.Pin(NetworkReachability::ReachableViaLocalAreaNetwork);
    network.Poll();
    if (network.Reachability() != NetworkReachability::ReachableViaLocalAreaNetwork) return 7;
    if (!SetLoopbackUp(false) || !watch.Changed()) return 8;
    return 0;
  });
  if (failed == 100) GTEST_SKIP() << "no network namespace can be made here";
  EXPECT_EQ(failed, 0) << "failed at step " << failed;
}

}  // namespace
}  // namespace rollway
