#pragma once

#include <string>
#include <string_view>

#include "protocol/Span.h"
#include "server/SpanPeriod.h"

namespace rollway::server {

// Every key the server writes. Each carries a hash tag, so that what one request touches
// together lives on one node: a board's span with its hidden twin, a token with its rate count.
namespace keys {

// {lb:BOARD:day:2026-12-25}, {lb:BOARD:week:2026-W52}, {lb:BOARD:all}: member = player id.
std::string Board(std::string_view board, protocol::Span span, const SpanPeriod& period);
// The same span's scores of hidden players, beside it.
std::string HiddenBoard(const std::string& boardKey);
// {p:ID}: name, sel (the token's selector), hidden.
std::string Player(std::string_view playerId);
// {tok:SELECTOR}: sha (the token's SHA-256), player, hidden.
std::string Token(std::string_view selector);
// {tok:SELECTOR}:rate: the player's report limit.
std::string ReportRate(std::string_view selector);
// {acct:ADDRESS}: account creations from one client address, gone when its window ends.
std::string AccountRate(std::string_view address);

}  // namespace keys
}  // namespace rollway::server
