/*
 * Builds the Redis key strings, with the part that Redis Cluster hashes in braces.
 */
#include "server/Keys.h"

namespace rollway::server::keys {

std::string Board(std::string_view board, protocol::Span span, const SpanPeriod& period) {
  std::string key = "{lb:";
  key += board;
  key += ':';
  key += protocol::SpanName(span);
  // The all-time board has no period, so `period` is ignored for it.
  if (span != protocol::Span::All) {
    key += ':';
    key += period.label;
  }
  key += '}';
  return key;
}

// The suffix stays outside the braces, which keeps both keys in one hash slot.
std::string HiddenBoard(const std::string& boardKey) { return boardKey + ":hidden"; }

std::string Player(std::string_view playerId) { return "{p:" + std::string(playerId) + "}"; }

std::string Token(std::string_view selector) { return "{tok:" + std::string(selector) + "}"; }

std::string ReportRate(std::string_view selector) { return Token(selector) + ":rate"; }

std::string AccountRate(std::string_view address) { return "{acct:" + std::string(address) + "}"; }

}  // namespace rollway::server::keys
