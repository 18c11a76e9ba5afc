#pragma once

#include <string_view>

#include "server/redis/RedisReply.h"
#include "server/redis/RedisUrl.h"

namespace rollway::server {

// What a cluster node's reply asks of the client before a command can run.
struct ClusterRedirect {
  enum class Kind {
    None,   // a result (an error of the command's own included)
    Moved,  // the slot lives on `to` now: ask it, and learn the map again
    Ask,    // the slot is migrating and this key is on `to`: ask it once, after ASKING
    Retry,  // TRYAGAIN or CLUSTERDOWN: the same command again shortly
  };
  Kind kind = Kind::None;
  RedisEndpoint to;

  // `from` is the node that replied: a redirection without a host means its host.
  static ClusterRedirect Of(const RedisReply& reply, const RedisEndpoint& from);
};

}  // namespace rollway::server
