/*
 * Parses a Redis URL in two steps: the scheme decides between one node and a cluster, then the
 * comma-separated remainder is read endpoint by endpoint. Bad input throws, so a caller never
 * receives a partly filled result.
 */
#include "server/redis/RedisUrl.h"

#include <charconv>
#include <stdexcept>

namespace rollway::server {
namespace {

constexpr std::string_view kNodeScheme = "redis://";
constexpr std::string_view kClusterScheme = "redis-cluster://";

RedisEndpoint ParseEndpoint(std::string_view text) {
  // The last colon is the separator, since an IPv6 host has colons of its own: "[::1]:6379" splits
  // into "[::1]" and "6379", and the brackets are then removed.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos || colon == 0) {
    throw std::invalid_argument("expected HOST:PORT, got \"" + std::string(text) + "\"");
  }
  RedisEndpoint endpoint;
  std::string_view host = text.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  endpoint.host = std::string(host);
  const std::string_view port = text.substr(colon + 1);
  const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), endpoint.port);
  // Parsing must use up the whole port text, so "6379x" is refused, as is an empty port.
  if (error != std::errc() || end != port.data() + port.size() || endpoint.port < 1 ||
      endpoint.port > 65535) {
    throw std::invalid_argument("bad port in \"" + std::string(text) + "\"");
  }
  return endpoint;
}

}  // namespace

RedisUrl RedisUrl::Parse(std::string_view text) {
  RedisUrl url;
  std::string_view rest;
  if (text.starts_with(kClusterScheme)) {
    url.cluster = true;
    rest = text.substr(kClusterScheme.size());
  } else if (text.starts_with(kNodeScheme)) {
    rest = text.substr(kNodeScheme.size());
  } else {
    throw std::invalid_argument("expected redis://HOST:PORT or redis-cluster://H1:P1,H2:P2,...");
  }
  while (true) {
    const size_t comma = rest.find(',');
    // Without a comma, substr takes all that is left. A trailing comma leaves an empty piece,
    // which ParseEndpoint refuses.
    url.nodes.push_back(ParseEndpoint(rest.substr(0, comma)));
    if (comma == std::string_view::npos) {
      break;
    }
    rest = rest.substr(comma + 1);
  }
  if (!url.cluster && url.nodes.size() != 1) {
    throw std::invalid_argument("redis:// names one node; use redis-cluster:// for several");
  }
  return url;
}

}  // namespace rollway::server
