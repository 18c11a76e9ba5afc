/*
 * Turns each benchmark request into one HTTP call on a client kept for the target's lifetime. An
 * answer counts as success only with the expected status: 201 for a new account, 200 for the rest.
 * Except for NewPlayer, no answer at all is reported as false.
 */
#include "server/HttpTarget.h"

#include <chrono>
#include <stdexcept>

#include "protocol/Messages.h"

namespace rollway::bench {
namespace {

std::string SpanText(protocol::Span span) { return std::string(protocol::SpanName(span)); }

}  // namespace

HttpTarget::HttpTarget(const std::string& url) : client_(url) {
  // Without keep-alive each request would also pay for a new connection, and the times would show
  // that.
  client_.set_keep_alive(true);
  // Small requests go out at once instead of waiting to be merged with later data.
  client_.set_tcp_nodelay(true);
  client_.set_connection_timeout(std::chrono::seconds(5));
  // A stalled server costs a failed request, not a thread that never ends.
  client_.set_read_timeout(std::chrono::seconds(5));
}

LoadPlayer HttpTarget::NewPlayer() {
  const auto answer = client_.Post("/v1/players");
  std::optional<protocol::NewPlayer> created;
  // An answer that cannot be decoded leaves `created` empty and throws below.
  if (answer && answer->status == 201) created = protocol::DecodeNewPlayer(answer->body);
  if (!created) throw std::runtime_error("POST /v1/players failed: is --account-rate lifted?");
  return {"Bearer " + created->token};
}

bool HttpTarget::Report(const std::string& board, const LoadPlayer& player, int score) {
  const auto answer =
      client_.Post("/v1/boards/" + board + "/scores", {{"Authorization", player.authorization}},
                   "{\"score\":" + std::to_string(score) + "}", "application/json");
  // `answer` is tested first, since it holds no response when the connection failed.
  return answer && answer->status == 200;
}

bool HttpTarget::Top(const std::string& board, protocol::Span span, int limit) {
  const auto answer = client_.Get("/v1/boards/" + board + "?span=" + SpanText(span) +
                                  "&limit=" + std::to_string(limit));
  return answer && answer->status == 200;
}

bool HttpTarget::Around(const std::string& board, protocol::Span span, const LoadPlayer& player,
                        int radius) {
  const auto answer = client_.Get("/v1/boards/" + board + "/around/me?span=" + SpanText(span) +
                                      "&radius=" + std::to_string(radius),
                                  {{"Authorization", player.authorization}});
  return answer && answer->status == 200;
}

}  // namespace rollway::bench
