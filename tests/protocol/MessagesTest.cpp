/*
 * Checks the JSON messages and the player names they carry. Round trips show that each decoder
 * accepts what its encoder writes, and handwritten bodies show what the decoders refuse. A refusal
 * is an empty result, and for score reports also a reason. The last test ties the two halves of
 * the name code together: whatever DrawPlayerName makes, IsPlayerName must accept.
 */
#include <string>

#include <gtest/gtest.h>

#include "protocol/Messages.h"
#include "protocol/PlayerNames.h"

namespace rollway::protocol {
namespace {

TEST(MessagesTest, EveryMessageReadsBackWhatWasWritten) {
  const NewPlayer created{"0123456789abcdef", std::string(64, 'a'), "Brisk Otter 42"};
  const auto createdBack = DecodeNewPlayer(Encode(created));
  // Stops the test here on a refusal, since the lines after it dereference the result.
  ASSERT_TRUE(createdBack);
  EXPECT_EQ(createdBack->token, created.token);

  ReportResult result;
  result.best = {true, false, true};
  result.rank = {1, 7, 1234};
  const auto resultBack = DecodeReportResult(Encode(result));
  ASSERT_TRUE(resultBack);
  EXPECT_EQ(resultBack->best, result.best);
  EXPECT_EQ(resultBack->rank, result.rank);

  const BoardPage day{
      Span::Day, "2026-12-26T00:00:00Z", {{1, "Calm Yak 10", 900}, {2, "Zesty Fox 99", 0}}};
  const auto dayBack = DecodeBoardPage(Encode(day));
  ASSERT_TRUE(dayBack);
  EXPECT_EQ(dayBack->resetsAt, day.resetsAt);
  ASSERT_EQ(dayBack->entries.size(), 2u);
  EXPECT_EQ(dayBack->entries[1].name, "Zesty Fox 99");

  // The all-time board never resets, so the missing time has to come back as missing, and an empty
  // list of entries is valid.
  const auto allBack = DecodeBoardPage(Encode(BoardPage{Span::All, std::nullopt, {}}));
  ASSERT_TRUE(allBack);
  EXPECT_FALSE(allBack->resetsAt);
}

TEST(MessagesTest, ScoreReportsRefuseAnythingButOneWholeNumber) {
  struct Case {
    const char* body;
    const char* why;
  };
  // Reasons are compared by their beginning, so a decoder may add detail. 1e400 is too large for a
  // double and already fails as JSON, while 18446744073709551615 is 2^64 - 1, well-formed but
  // beyond a signed 64-bit integer. In the nested case the depth is reported rather than the wrong
  // type of the field.
  const Case cases[] = {
      {"", "not JSON"},
      {"{\"score\": 5", "not JSON"},
      {"[5]", "the body is not an object"},
      {"{}", "missing field \"score\""},
      {"{\"score\": 5, \"extra\": 1}", "unknown field \"extra\""},
      {"{\"score\": \"5\"}", "field \"score\" is not a whole number"},
      {"{\"score\": 5.5}", "field \"score\" is not a whole number"},
      {"{\"score\": true}", "field \"score\" is not a whole number"},
      {"{\"score\": null}", "field \"score\" is not a whole number"},
      {"{\"score\": 1e400}", "not JSON"},
      {"{\"score\": 18446744073709551615}", "field \"score\" is not a whole number"},
      {"{\"score\": {\"a\": {\"b\": {\"c\": 1}}}}", "nested too deeply"},
      {"{\"score\": 5}\n{}", "not JSON"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(DecodeScoreReport(c.body, &why)) << c.body;
    EXPECT_TRUE(why.starts_with(c.why)) << c.body << " -> " << why;
  }
  // Decoding lets a negative score through unchanged. Blanks around the object are allowed, unlike
  // the second object refused above.
  EXPECT_EQ(DecodeScoreReport("{\"score\": -3}")->score, -3);
  EXPECT_EQ(DecodeScoreReport(" {\"score\":1000000} ")->score, 1000000);
}

TEST(MessagesTest, AnswersWithFieldsOutOfTheirRangeAreRefused) {
  // Each body breaks one rule: capital hex digits in the id, a number of one digit in the name,
  // markup around a word.
  const char* bad[] = {
      R"({"playerId": "0123456789ABCDEF", "name": "Brisk Otter 42"})",
      R"({"playerId": "0123456789abcdef", "name": "Brisk Otter 4"})",
      R"({"playerId": "0123456789abcdef", "name": "<b>Brisk</b> Otter 42"})",
  };
  for (const char* body : bad) {
    EXPECT_FALSE(DecodePlayer(body)) << body;
  }
  // The reset time and the span must agree: "all" with a time is refused, and so is "day" without
  // one. Ranks start at 1, and a 1 does not stand in for true.
  EXPECT_FALSE(
      DecodeBoardPage(R"({"span": "all", "resetsAt": "2026-12-26T00:00:00Z", "entries": []})"));
  EXPECT_FALSE(DecodeBoardPage(R"({"span": "day", "entries": []})"));
  EXPECT_FALSE(DecodeBoardPage(
      R"({"span": "all", "entries": [{"rank": 0, "name": "Calm Yak 10", "score": 1}]})"));
  EXPECT_FALSE(DecodeReportResult(
      R"({"best": {"day": 1, "week": true, "all": true}, "rank": {"day": 1, "week": 1, "all": 1}})"));
}

TEST(PlayerNamesTest, EveryDrawnNameIsRecognisedAndTypedOnesAreNot) {
  // Gives 13 samples, 0 among them. The unsigned product wraps around, which spreads these small
  // steps over the whole 64-bit range.
  for (std::uint64_t random = 0; random < 100000; random += 7919) {
    const std::string name = DrawPlayerName(random * 0x9E3779B97F4A7C15ull);
    EXPECT_TRUE(IsPlayerName(name)) << name;
  }
  // Near misses: a missing number, a trailing blank, small letters, a double blank, a leading
  // zero, a letter in the number, and a well-shaped name with a word that is never drawn.
  for (const char* typed :
       {"", "Brisk Otter", "Brisk Otter 42 ", "brisk otter 42", "Brisk  Otter 42", "Brisk Otter 05",
        "Brisk Otter 4x", "Brisk Idiot 42"}) {
    EXPECT_FALSE(IsPlayerName(typed)) << typed;
  }
}

}  // namespace
}  // namespace rollway::protocol
