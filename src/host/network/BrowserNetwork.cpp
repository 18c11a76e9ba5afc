/*
 * Answers each reachability question by calling a small JavaScript function in the page, with
 * nothing kept between calls.
 */
#include "host/network/BrowserNetwork.h"

#include <emscripten/emscripten.h>

namespace rollway {
namespace {

EM_JS(int, BrowserIsOnline, (), { return navigator.onLine ? 1 : 0; });

}  // namespace

NetworkReachability BrowserNetwork::Reachability() const {
  return BrowserIsOnline() != 0 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                : NetworkReachability::NotReachable;
}

}  // namespace rollway
