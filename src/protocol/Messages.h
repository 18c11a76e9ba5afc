#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/Span.h"

namespace rollway::protocol {

// The bodies of the online service's API, shared by the server and the game's client. Encode
// writes JSON; each Decode answers nothing unless the text is exactly the message: malformed
// JSON, nesting deeper than the message's own, a missing or unknown field, a wrong type or a value
// out of its range are refused, and `why` (when given) says which.

inline constexpr size_t kMaxBodyBytes = 4096;
inline constexpr int kMaxBoardLimit = 100;
inline constexpr int kMaxAroundRadius = 10;

// 201 of POST /v1/players: the token is shown this once.
struct NewPlayer {
  std::string playerId;
  std::string token;
  std::string name;
};

// GET /v1/players/me and POST /v1/players/me/name.
struct Player {
  std::string playerId;
  std::string name;
};

// POST /v1/boards/{board}/scores.
struct ScoreReport {
  std::int64_t score = 0;
};

// The answer to a report, per span: whether it is a new best, and the player's rank (1 = first).
struct ReportResult {
  std::array<bool, kSpans.size()> best{};
  std::array<std::int64_t, kSpans.size()> rank{};
};

struct BoardEntry {
  std::int64_t rank = 0;
  std::string name;
  std::int64_t score = 0;
};

// GET /v1/boards/{board} and GET /v1/boards/{board}/around/me; `resetsAt` is absent for all time.
struct BoardPage {
  Span span = Span::All;
  std::optional<std::string> resetsAt;  // "2026-12-26T00:00:00Z"
  std::vector<BoardEntry> entries;
};

// Every error answer: a sentence for people and a word for programs (see ErrorCodes.h).
struct ErrorBody {
  std::string error;
  std::string code;
};

bool IsPlayerId(std::string_view text);  // 16 lowercase hex digits
bool IsToken(std::string_view text);     // 64 lowercase hex digits: 256 bits
bool IsUtcTime(std::string_view text);   // YYYY-MM-DDTHH:MM:SSZ

// The body of a request that carries nothing: empty, or an empty object.
bool IsEmptyBody(std::string_view text);

std::string Encode(const NewPlayer& message);
std::string Encode(const Player& message);
std::string Encode(const ScoreReport& message);
std::string Encode(const ReportResult& message);
std::string Encode(const BoardPage& message);
std::string Encode(const ErrorBody& message);

std::optional<NewPlayer> DecodeNewPlayer(std::string_view text, std::string* why = nullptr);
std::optional<Player> DecodePlayer(std::string_view text, std::string* why = nullptr);
std::optional<ScoreReport> DecodeScoreReport(std::string_view text, std::string* why = nullptr);
std::optional<ReportResult> DecodeReportResult(std::string_view text, std::string* why = nullptr);
std::optional<BoardPage> DecodeBoardPage(std::string_view text, std::string* why = nullptr);
std::optional<ErrorBody> DecodeErrorBody(std::string_view text, std::string* why = nullptr);

}  // namespace rollway::protocol
