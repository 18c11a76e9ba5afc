#pragma once

namespace rollway {

// Tells when the machine's network interfaces or their addresses may have changed. On Linux it
// listens to the kernel's routing notices (a netlink socket read without waiting); where it
// cannot listen, every question counts as a change.
class InterfaceWatch {
 public:
  InterfaceWatch();
  ~InterfaceWatch();
  InterfaceWatch(const InterfaceWatch&) = delete;
  InterfaceWatch& operator=(const InterfaceWatch&) = delete;

  // Whether a change was noticed since the last call. Never blocks.
  bool Changed();

 private:
  [[maybe_unused]] int socket_ = -1;  // unused where there is no netlink (the web)
};

}  // namespace rollway
