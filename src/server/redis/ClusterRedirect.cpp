/*
 * Sorts a node's reply into a result, a redirection or a call to try again, by the first word of
 * its error text. For a redirection it also reads the node to ask next.
 */
#include "server/redis/ClusterRedirect.h"

#include <charconv>

namespace rollway::server {
namespace {

// The endpoint of "MOVED 3999 127.0.0.1:6381", "ASK 3999 :6381" and the like; false if the text
// names none.
bool TargetOf(std::string_view text, const RedisEndpoint& from, RedisEndpoint& to) {
  const auto space = text.rfind(' ');
  const auto colon = text.rfind(':');
  if (space == std::string_view::npos || colon == std::string_view::npos || colon < space) {
    return false;
  }
  const std::string_view port = text.substr(colon + 1);
  // The port is written straight into `to`, so `to` means something only when this returns true.
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), to.port);
  if (error != std::errc() || end != port.data() + port.size() || to.port < 1 || to.port > 65535) {
    return false;
  }
  // With ":6381" the colon directly follows the space, and the host of the replying node is used.
  to.host = colon == space + 1 ? from.host : std::string(text.substr(space + 1, colon - space - 1));
  return true;
}

}  // namespace

ClusterRedirect ClusterRedirect::Of(const RedisReply& reply, const RedisEndpoint& from) {
  ClusterRedirect redirect;
  if (!reply.IsError()) return redirect;
  const std::string_view text = reply.text();
  // A redirection whose endpoint cannot be read matches no branch and stays None, so the caller
  // gets it as an ordinary error.
  if (text.starts_with("MOVED ") && TargetOf(text, from, redirect.to)) {
    redirect.kind = Kind::Moved;
  } else if (text.starts_with("ASK ") && TargetOf(text, from, redirect.to)) {
    redirect.kind = Kind::Ask;
  } else if (text.starts_with("TRYAGAIN") || text.starts_with("CLUSTERDOWN")) {
    redirect.kind = Kind::Retry;
  }
  return redirect;
}

}  // namespace rollway::server
