#pragma once

#include "platform/Network.h"

namespace rollway {

// The browser's own answer (navigator.onLine): online counts as the local network, since a page
// cannot tell a carrier's network from any other.
class BrowserNetwork final : public Network {
 public:
  NetworkReachability Reachability() const override;
};

}  // namespace rollway
