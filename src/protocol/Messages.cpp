/*
 * Turns the API's message structs into JSON text and back. Encoding builds a JSON value and dumps
 * it without checking the contents. Decoding creates one Reader per text and takes fixed steps:
 * Parse, then Object to settle the set of fields, then the typed accessors, then Result. The
 * Reader remembers the first fault, so a decoder can read several fields in a row and leave the
 * verdict to Result.
 */
#include "protocol/Messages.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

#include <nlohmann/json.hpp>

#include "protocol/PlayerNames.h"

namespace rollway::protocol {
namespace {

using nlohmann::json;

// No message nests deeper than a board page: page, entries, entry.
constexpr int kMaxDepth = 3;

// Uppercase digits are refused, so an id or token has just one accepted spelling.
bool IsLowerHex(std::string_view text, size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Reads one message, recording the first fault; every accessor after a fault is a no-op.
class Reader {
 public:
  explicit Reader(std::string* why) : why_(why) {}

  std::optional<json> Parse(std::string_view text) {
    bool tooDeep = false;
    json value = json::parse(
        text.begin(), text.end(),
        [&tooDeep](int depth, json::parse_event_t, json&) {
          // The outermost value has depth 0, so in a board page the entries list starts at 1, an
          // entry at 2, and the entry's fields lie at 3. Once the limit is passed the flag stays
          // set, and the callback rejects everything that follows.
          tooDeep = tooDeep || depth > kMaxDepth;
          return !tooDeep;
        },
        false);
    // Tested before the discarded check, because rejecting values in the callback can also leave a
    // discarded result, which would then be reported as "not JSON".
    if (tooDeep) {
      Fail("nested too deeply");
      return std::nullopt;
    }
    // Exceptions are switched off in the parse call, so malformed text arrives here as a discarded
    // value.
    if (value.is_discarded()) {
      Fail("not JSON");
      return std::nullopt;
    }
    return value;
  }

  // An object with exactly these fields.
  bool Object(const json& value, std::initializer_list<std::string_view> fields,
              std::string_view what) {
    if (!ok_) {
      return false;
    }
    if (!value.is_object()) {
      return Fail(std::string(what) + " is not an object");
    }
    // The first loop finds fields that don't belong and the second finds those that are absent;
    // together they demand the exact set, in any order.
    for (const auto& [key, item] : value.items()) {
      if (std::find(fields.begin(), fields.end(), key) == fields.end()) {
        return Fail("unknown field \"" + key + "\"");
      }
    }
    for (std::string_view field : fields) {
      if (!value.contains(field)) {
        return Fail("missing field \"" + std::string(field) + "\"");
      }
    }
    return true;
  }

  std::string String(const json& object, std::string_view field, bool (*valid)(std::string_view)) {
    const json* value = Field(object, field);
    if (value == nullptr) {
      return {};
    }
    // The type test must come first, since `get_ref` throws on a value that is not a string. The
    // empty string returned on failure never reaches a caller of the decoder, because Result then
    // gives nothing.
    if (!value->is_string() || !valid(value->get_ref<const std::string&>())) {
      Fail("field \"" + std::string(field) + "\" is not valid");
      return {};
    }
    return value->get<std::string>();
  }

  std::int64_t Integer(const json& object, std::string_view field, std::int64_t min) {
    const json* value = Field(object, field);
    if (value == nullptr) {
      return 0;
    }
    // The library stores large positive numbers as unsigned. 9223372036854775808 is one past the
    // signed maximum and would turn negative when read as signed, so the unsigned form is compared
    // first. A number written as 5.0 is a float and is refused.
    const bool fits = value->is_number_integer() &&
                      (!value->is_number_unsigned() ||
                       value->get<std::uint64_t>() <=
                           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
    if (!fits || value->get<std::int64_t>() < min) {
      Fail("field \"" + std::string(field) + "\" is not a whole number from " +
           std::to_string(min));
      return 0;
    }
    return value->get<std::int64_t>();
  }

  bool Bool(const json& object, std::string_view field) {
    const json* value = Field(object, field);
    if (value == nullptr) {
      return false;
    }
    if (!value->is_boolean()) {
      Fail("field \"" + std::string(field) + "\" is not true or false");
      return false;
    }
    return value->get<bool>();
  }

  const json* Field(const json& object, std::string_view field) {
    // The typed accessors all come through here, so this one test turns them into no-ops after a
    // fault.
    if (!ok_) {
      return nullptr;
    }
    const auto found = object.find(field);
    if (found == object.end()) {
      Fail("missing field \"" + std::string(field) + "\"");
      return nullptr;
    }
    // The pointer refers into `object`, which must outlive its use.
    return &*found;
  }

  bool Fail(std::string reason) {
    // Later faults don't overwrite the first reason. The result is always false, so a check can
    // fail and return in one statement.
    if (ok_ && why_ != nullptr) {
      *why_ = std::move(reason);
    }
    ok_ = false;
    return false;
  }

  template <typename T>
  std::optional<T> Result(T message) const {
    // A partly filled message is dropped here if any step has failed.
    return ok_ ? std::optional<T>(std::move(message)) : std::nullopt;
  }

 private:
  std::string* why_;
  bool ok_ = true;
};

bool AnyText(std::string_view text) { return !text.empty(); }

// Serves both the flags and the ranks. The enum value is the array index, so `Span::Day` takes
// element 0 and is written under "day".
json SpanObject(const auto& values) {
  json object = json::object();
  for (Span span : kSpans) {
    object[std::string(SpanName(span))] = values[static_cast<size_t>(span)];
  }
  return object;
}

}  // namespace

bool IsPlayerId(std::string_view text) { return IsLowerHex(text, 16); }

bool IsToken(std::string_view text) { return IsLowerHex(text, 64); }

bool IsUtcTime(std::string_view text) {
  // A 'd' stands for any digit and every other character for itself. Only the shape is compared,
  // not whether the date exists in the calendar.
  constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != kPattern.size()) {
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) {
      return false;
    }
  }
  return true;
}

bool IsEmptyBody(std::string_view text) {
  if (text.empty()) {
    return true;
  }
  // No reason is wanted, so the Reader gets a null `why`. "{}" passes, while "[]" and an object
  // with any field do not.
  Reader reader(nullptr);
  const auto value = reader.Parse(text);
  return value && value->is_object() && value->empty();
}

std::string Encode(const NewPlayer& message) {
  return json{{"playerId", message.playerId}, {"token", message.token}, {"name", message.name}}
      .dump();
}

std::string Encode(const Player& message) {
  return json{{"playerId", message.playerId}, {"name", message.name}}.dump();
}

std::string Encode(const ScoreReport& message) { return json{{"score", message.score}}.dump(); }

std::string Encode(const ReportResult& message) {
  return json{{"best", SpanObject(message.best)}, {"rank", SpanObject(message.rank)}}.dump();
}

std::string Encode(const BoardPage& message) {
  json entries = json::array();
  for (const BoardEntry& entry : message.entries) {
    entries.push_back({{"rank", entry.rank}, {"name", entry.name}, {"score", entry.score}});
  }
  json page = {{"span", SpanName(message.span)}, {"entries", std::move(entries)}};
  // The key is left out rather than written as null, because DecodeBoardPage takes its mere
  // presence to mean a timed page.
  if (message.resetsAt) {
    page["resetsAt"] = *message.resetsAt;
  }
  return page.dump();
}

std::string Encode(const ErrorBody& message) {
  return json{{"error", message.error}, {"code", message.code}}.dump();
}

std::optional<NewPlayer> DecodeNewPlayer(std::string_view text, std::string* why) {
  Reader reader(why);
  const auto value = reader.Parse(text);
  if (!value || !reader.Object(*value, {"playerId", "token", "name"}, "the body")) {
    return std::nullopt;
  }
  NewPlayer message;
  message.playerId = reader.String(*value, "playerId", IsPlayerId);
  message.token = reader.String(*value, "token", IsToken);
  message.name = reader.String(*value, "name", IsPlayerName);
  return reader.Result(std::move(message));
}

std::optional<Player> DecodePlayer(std::string_view text, std::string* why) {
  Reader reader(why);
  const auto value = reader.Parse(text);
  if (!value || !reader.Object(*value, {"playerId", "name"}, "the body")) {
    return std::nullopt;
  }
  Player message;
  message.playerId = reader.String(*value, "playerId", IsPlayerId);
  message.name = reader.String(*value, "name", IsPlayerName);
  return reader.Result(std::move(message));
}

std::optional<ScoreReport> DecodeScoreReport(std::string_view text, std::string* why) {
  Reader reader(why);
  const auto value = reader.Parse(text);
  if (!value || !reader.Object(*value, {"score"}, "the body")) {
    return std::nullopt;
  }
  ScoreReport message;
  // With the lowest possible minimum, any whole number that fits 64 signed bits decodes, including
  // negative ones.
  message.score = reader.Integer(*value, "score", std::numeric_limits<std::int64_t>::min());
  return reader.Result(message);
}

std::optional<ReportResult> DecodeReportResult(std::string_view text, std::string* why) {
  Reader reader(why);
  const auto value = reader.Parse(text);
  if (!value || !reader.Object(*value, {"best", "rank"}, "the body")) {
    return std::nullopt;
  }
  // `at` finds both keys because Object has just confirmed them; the inner objects get the same
  // check before their fields are read.
  const json& best = value->at("best");
  const json& rank = value->at("rank");
  if (!reader.Object(best, {"day", "week", "all"}, "best") ||
      !reader.Object(rank, {"day", "week", "all"}, "rank")) {
    return std::nullopt;
  }
  ReportResult message;
  for (Span span : kSpans) {
    const std::string_view name = SpanName(span);
    message.best[static_cast<size_t>(span)] = reader.Bool(best, name);
    message.rank[static_cast<size_t>(span)] = reader.Integer(rank, name, 1);
  }
  return reader.Result(message);
}

std::optional<BoardPage> DecodeBoardPage(std::string_view text, std::string* why) {
  Reader reader(why);
  const auto value = reader.Parse(text);
  if (!value) {
    return std::nullopt;
  }
  // The presence of `resetsAt` selects which exact field set the page is held to.
  const bool timed = value->is_object() && value->contains("resetsAt");
  if (!(timed ? reader.Object(*value, {"span", "resetsAt", "entries"}, "the body")
              : reader.Object(*value, {"span", "entries"}, "the body"))) {
    return std::nullopt;
  }
  BoardPage message;
  const auto span = ParseSpan(reader.String(*value, "span", AnyText));
  // Day and week pages must carry `resetsAt` and an all-time page must not: "day" without it
  // compares false with false and is refused, as is "all" with it. An invalid string also ends
  // here, since its empty result parses to no span, and the reason already recorded stays.
  if (!span || timed == (*span == Span::All)) {
    reader.Fail("field \"span\" is not valid");
    return std::nullopt;
  }
  message.span = *span;
  if (timed) {
    message.resetsAt = reader.String(*value, "resetsAt", IsUtcTime);
  }
  const json& entries = value->at("entries");
  if (!entries.is_array()) {
    reader.Fail("field \"entries\" is not a list");
    return std::nullopt;
  }
  for (const json& item : entries) {
    // Object also returns false after an earlier fault, so a bad field in one entry stops the loop
    // at the next.
    if (!reader.Object(item, {"rank", "name", "score"}, "an entry")) {
      return std::nullopt;
    }
    BoardEntry entry;
    entry.rank = reader.Integer(item, "rank", 1);
    entry.name = reader.String(item, "name", IsPlayerName);
    entry.score = reader.Integer(item, "score", 0);
    message.entries.push_back(std::move(entry));
  }
  return reader.Result(std::move(message));
}

std::optional<ErrorBody> DecodeErrorBody(std::string_view text, std::string* why) {
  Reader reader(why);
  const auto value = reader.Parse(text);
  if (!value || !reader.Object(*value, {"error", "code"}, "the body")) {
    return std::nullopt;
  }
  ErrorBody message;
  message.error = reader.String(*value, "error", AnyText);
  // Any text that is not empty is accepted, so a code absent from ErrorCodes.h still decodes.
  message.code = reader.String(*value, "code", AnyText);
  return reader.Result(std::move(message));
}

}  // namespace rollway::protocol
