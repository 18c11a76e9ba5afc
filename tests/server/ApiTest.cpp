/*
 * Drives a running server over HTTP as players, an administrator and web pages would, and checks
 * the answers. Many tests then look straight into Redis for the keys the server left, their
 * members and their lifetimes. The tests count on boards that start empty, and move the server's
 * time with SetTime instead of waiting, so ranks by time, resets and rate limits come out as exact
 * numbers. Some start a second server on the same Redis to show what is shared and what belongs to
 * one process.
 */
#include <set>

#include <signal.h>

#include "protocol/ErrorCodes.h"
#include "protocol/PlayerNames.h"
#include "server/support/ApiFixture.h"

namespace rollway::testing {
namespace {

using protocol::Span;

// Positions in the best and rank arrays of a report's answer, which run day, week, all.
constexpr size_t kDay = static_cast<size_t>(Span::Day);
constexpr size_t kWeek = static_cast<size_t>(Span::Week);
constexpr size_t kAll = static_cast<size_t>(Span::All);

class ApiTest : public ApiFixture {};

TEST_F(ApiTest, AnAccountIsMadeRenamedAndDeletedWithEverythingItLeft) {
  const protocol::NewPlayer player = CreatePlayer();
  EXPECT_TRUE(protocol::IsToken(player.token));
  EXPECT_TRUE(protocol::IsPlayerName(player.name));
  // The token itself is nowhere in Redis: only its SHA-256.
  for (const std::string& key : redis_->Keys()) {
    // Looking for the first 16 characters also catches a key that holds only the beginning of the
    // token.
    EXPECT_EQ(key.find(player.token.substr(0, 16)), std::string::npos) << key;
  }

  auto me = http_->Get("/v1/players/me", Bearer(player.token));
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
  EXPECT_EQ(protocol::DecodePlayer(me->body)->name, player.name);

  // The body is empty because the server picks the new name; a rename with a body is refused with
  // 400.
  auto renamed = http_->Post("/v1/players/me/name", Bearer(player.token), "", "application/json");
  ASSERT_TRUE(renamed);
  ASSERT_EQ(renamed->status, 200) << renamed->body;
  const std::string newName = protocol::DecodePlayer(renamed->body)->name;
  EXPECT_NE(newName, player.name);
  EXPECT_TRUE(protocol::IsPlayerName(newName));
  EXPECT_EQ(Top("all").entries.size(), 0u);
  Reported(player, 50);
  // A score on a second board makes the deletion below clean up more than one board.
  ASSERT_EQ(Report(player, 60, "second_board")->status, 200);
  EXPECT_EQ(Top("day").entries.at(0).name, newName);

  auto deleted = http_->Delete("/v1/players/me", Bearer(player.token));
  ASSERT_TRUE(deleted);
  EXPECT_EQ(deleted->status, 204);
  // With the account gone its token is unknown, so the answer is 401 and not 404.
  EXPECT_EQ(http_->Get("/v1/players/me", Bearer(player.token))->status, 401);
  EXPECT_TRUE(Top("all").entries.empty());
  for (const std::string& key : redis_->Keys()) {
    if (key.starts_with("{lb:")) {
      // ZSCORE answers nil when the player is not a member of the sorted set. A board key of
      // another type would answer an error and fail here as well.
      EXPECT_EQ(redis_->Run({{"ZSCORE", key, player.playerId}}).front().kind(),
                server::RedisReply::Kind::Nil)
          << key;
    }
    // Keys with these two prefixes must be gone altogether, while a board's key may stay as long
    // as the player is not in it.
    EXPECT_FALSE(key.starts_with("{p:") || key.starts_with("{tok:")) << key;
  }
}

TEST_F(ApiTest, AReportKeepsEachSpansBestAndAnswersTheRanks) {
  const protocol::NewPlayer ann = CreatePlayer();
  const protocol::NewPlayer bob = CreatePlayer();
  const protocol::NewPlayer cat = CreatePlayer();

  auto result = Reported(ann, 300);
  EXPECT_EQ(result.best, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(result.rank, (std::array<std::int64_t, 3>{1, 1, 1}));
  result = Reported(bob, 500);
  EXPECT_EQ(result.rank, (std::array<std::int64_t, 3>{1, 1, 1}));
  result = Reported(ann, 200);  // lower: the best stays
  EXPECT_EQ(result.best, (std::array<bool, 3>{false, false, false}));
  // The ranks belong to the kept 300 and not to the reported 200: only bob's 500 is ahead, so ann
  // is second in each span.
  EXPECT_EQ(result.rank, (std::array<std::int64_t, 3>{2, 2, 2}));
  // Zero is a score like any other: it puts cat on the board, in last place below.
  Reported(cat, 0);
  result = Reported(ann, 900);
  EXPECT_EQ(result.best, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(result.rank[kAll], 1);

  const protocol::BoardPage page = Top("all");
  ASSERT_EQ(page.entries.size(), 3u);
  // The all-time board never starts afresh, so it has no reset time, unlike the week and the day
  // below.
  EXPECT_FALSE(page.resetsAt);
  const std::vector<std::pair<std::string, std::int64_t>> expected = {
      {ann.name, 900}, {bob.name, 500}, {cat.name, 0}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(page.entries[i].rank, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(page.entries[i].name, expected[i].first);
    EXPECT_EQ(page.entries[i].score, expected[i].second);
  }
  EXPECT_EQ(Top("all", 2).entries.size(), 2u);
  EXPECT_EQ(Top("week").resetsAt, "2026-12-28T00:00:00Z");
  EXPECT_EQ(Top("day").resetsAt, "2026-12-26T00:00:00Z");
  ExpectOnlySchemaKeys();
}

TEST_F(ApiTest, EqualScoresRankTheEarlierOneFirst) {
  const protocol::NewPlayer first = CreatePlayer();
  const protocol::NewPlayer second = CreatePlayer();
  const protocol::NewPlayer third = CreatePlayer();
  // Reported in the order third, first, second, one second apart; then third again, later.
  Reported(third, 700);
  SetTime(kChristmasNoon + 1);
  Reported(first, 700);
  SetTime(kChristmasNoon + 2);
  // All three have 700, and second reported last, so two earlier entries stand ahead of it. The
  // accounts were made in another order than the reports, so ranking by age of account would fail
  // here.
  EXPECT_EQ(Reported(second, 700).rank[kAll], 3);
  SetTime(kChristmasNoon + 3);
  const auto again = Reported(third, 700);
  EXPECT_FALSE(again.best[kAll]) << "an equal score is no new best, and keeps its earlier time";
  EXPECT_EQ(again.rank[kAll], 1);

  const auto page = Top("day");
  ASSERT_EQ(page.entries.size(), 3u);
  EXPECT_EQ(page.entries[0].name, third.name);
  EXPECT_EQ(page.entries[1].name, first.name);
  EXPECT_EQ(page.entries[2].name, second.name);
}

TEST_F(ApiTest, DaysAndWeeksStartAfreshAtMidnightAndOnMondayUtc) {
  const protocol::NewPlayer player = CreatePlayer();
  SetTime(1798243190);  // Friday 2026-12-25T23:59:50Z
  // This 100 is the score that the later, lower reports are measured against: it counts for the
  // Friday, for the week up to Sunday and for all time.
  Reported(player, 100);

  SetTime(1798243210);  // Saturday 00:00:10: a new day, the same ISO week
  EXPECT_TRUE(Top("day").entries.empty());
  EXPECT_EQ(Top("day").resetsAt, "2026-12-27T00:00:00Z");
  EXPECT_EQ(Top("week").entries.size(), 1u);
  auto result = Reported(player, 50);
  // The 50 is the first score of Saturday and so the day's best, but it stays below Friday's 100
  // in the week and for all time.
  EXPECT_EQ(result.best, (std::array<bool, 3>{true, false, false}));

  SetTime(1798416010);  // Monday 2026-12-28T00:00:10Z: week 53 of 2026 begins
  EXPECT_TRUE(Top("week").entries.empty());
  EXPECT_EQ(Top("week").resetsAt, "2027-01-04T00:00:00Z");
  EXPECT_EQ(Top("all").entries.at(0).score, 100);
  Reported(player, 10);
  // ISO weeks belong to the year that holds their Thursday. This one runs from 28 December to 3
  // January with its Thursday on 31 December 2026, so the key says 2026 even for its days in
  // January.
  EXPECT_EQ(redis_->Run({{"EXISTS", "{lb:rollway_best_scores:week:2026-W53}"}}).front().integer(),
            1);
  // The finished day's set expires a few days after it ended, by the server's clock.
  const long long ttl =
      redis_->Run({{"TTL", "{lb:rollway_best_scores:day:2026-12-28}"}}).front().integer();
  EXPECT_GT(ttl, 2 * 86400);
  EXPECT_LE(ttl, 3 * 86400);
  // TTL answers -1 for a key that exists but has no expiry, and -2 for a missing one, so this
  // shows both that the all-time set is there and that it is kept.
  EXPECT_EQ(redis_->Run({{"TTL", "{lb:rollway_best_scores:all}"}}).front().integer(), -1);
}

TEST_F(ApiTest, AroundMeShowsThePlayerAndItsNeighbours) {
  std::vector<protocol::NewPlayer> players;
  for (int i = 0; i < 8; ++i) {
    players.push_back(CreatePlayer());
    Reported(players.back(), 100 * (i + 1));  // players[7] first, players[0] last
  }
  // The scores run from 100 to 800, and players[4] has 500. The 600, 700 and 800 are ahead of it,
  // which makes rank 4, and a radius of 2 adds two neighbours on either side.
  auto page = Around(players[4], "week", 2);  // rank 4: ranks 2 to 6
  ASSERT_EQ(page.entries.size(), 5u);
  EXPECT_EQ(page.entries.front().rank, 2);
  EXPECT_EQ(page.entries[2].name, players[4].name);
  EXPECT_EQ(page.entries[2].score, 500);
  EXPECT_EQ(page.entries.back().rank, 6);

  page = Around(players[7], "all", 10);  // the first: nothing above, everyone below
  ASSERT_EQ(page.entries.size(), 8u);
  EXPECT_EQ(page.entries.front().name, players[7].name);
  // Radius 0 is allowed and leaves just the player's own entry, even for the one in last place.
  EXPECT_EQ(Around(players[0], "day", 0).entries.size(), 1u);
  EXPECT_TRUE(Around(CreatePlayer(), "all", 3).entries.empty()) << "no score yet";
}

TEST_F(ApiTest, AHiddenPlayerIsOnNoBoardButItsReportsAreStillTaken) {
  const protocol::NewPlayer cheat = CreatePlayer();
  const protocol::NewPlayer honest = CreatePlayer();
  Reported(cheat, 999);
  Reported(honest, 10);
  const std::string path = "/v1/admin/players/" + cheat.playerId + "/hide";

  // No token at all is 401, a valid token of an ordinary player is 403; only the admin token gets
  // through.
  EXPECT_EQ(http_->Post(path.c_str(), "", "application/json")->status, 401);
  EXPECT_EQ(http_->Post(path.c_str(), Bearer(honest.token), "", "application/json")->status, 403);
  const auto hidden = http_->Post(path.c_str(), Bearer(kAdminToken), "", "application/json");
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->status, 204) << hidden->body;
  for (const char* span : {"day", "week", "all"}) {
    const auto page = Top(span);
    ASSERT_EQ(page.entries.size(), 1u) << span;
    EXPECT_EQ(page.entries[0].name, honest.name);
  }
  // Still answered as before, ranked as if shown.
  auto result = Reported(cheat, 5);
  // The 5 is below the 999 from before, and the ranks are those of the 999 against honest's 10.
  // The answer gives a hidden player no sign of being hidden.
  EXPECT_EQ(result.best, (std::array<bool, 3>{false, false, false}));
  EXPECT_EQ(result.rank, (std::array<std::int64_t, 3>{1, 1, 1}));
  result = Reported(cheat, 1000);
  EXPECT_EQ(result.best, (std::array<bool, 3>{true, true, true}));
  EXPECT_EQ(Top("all").entries.size(), 1u);
  // The hidden 1000 is not counted against others: honest is first with 20, although cheat's own
  // view below puts it second.
  EXPECT_EQ(Reported(honest, 20).rank[kWeek], 1);
  // Around itself the hidden player sees its own entry where its reports said it is.
  const auto around = Around(cheat, "all", 5);
  ASSERT_EQ(around.entries.size(), 2u);
  EXPECT_EQ(around.entries[0].name, cheat.name);
  EXPECT_EQ(around.entries[0].score, 1000);
  EXPECT_EQ(around.entries[1].rank, 2);
  EXPECT_EQ(around.entries[1].name, honest.name);
  EXPECT_EQ(Around(cheat, "all", 0).entries.size(), 1u);
  EXPECT_EQ(Around(honest, "all", 5).entries.size(), 1u);

  const std::string unknown = "/v1/admin/players/0000000000000000/hide";
  // An id of the right form that no player has and one that is not even hexadecimal get the same
  // 404.
  EXPECT_EQ(http_->Post(unknown.c_str(), Bearer(kAdminToken), "", "application/json")->status, 404);
  EXPECT_EQ(
      http_->Post("/v1/admin/players/nothex/hide", Bearer(kAdminToken), "", "application/json")
          ->status,
      404);
  ExpectOnlySchemaKeys();

  // The second server shares the Redis data, but the admin token is an option of each process, so
  // the token that worked above is refused here.
  ServerProcess noAdmin(redis_->Url());  // no --admin-token-file: no one may hide
  EXPECT_EQ(
      noAdmin.Client().Post(path.c_str(), Bearer(kAdminToken), "", "application/json")->status,
      403);
}

TEST_F(ApiTest, EveryRefusalHasItsStatusAndCode) {
  const protocol::NewPlayer player = CreatePlayer();
  const std::string reports = std::string("/v1/boards/") + kBoard + "/scores";
  const std::string board = std::string("/v1/boards/") + kBoard;
  // One request and the refusal it must get; what names the case in failure messages, and signedIn
  // decides whether the player's token is sent.
  struct Case {
    const char* what;
    std::string method;
    std::string path;
    std::string body;
    bool signedIn;
    int status;
    std::string_view code;
  };
  // The numeric cases lie just outside their ranges: limit 0 and 101, radius 11, score -1 and
  // 1000001. The last body is well-formed JSON with an unknown field, yet it must answer 413 and
  // not 400, so its size has to be judged before its content.
  const Case cases[] = {
      {"not JSON", "POST", reports, "{score: 5}", true, 400, protocol::kBadRequest},
      {"an unknown field", "POST", reports, R"({"score": 5, "x": 1})", true, 400,
       protocol::kBadRequest},
      {"a string score", "POST", reports, R"({"score": "5"})", true, 400, protocol::kBadRequest},
      {"deep nesting", "POST", reports, std::string(40, '[') + std::string(40, ']'), true, 400,
       protocol::kBadRequest},
      {"a negative score", "POST", reports, R"({"score": -1})", true, 400,
       protocol::kScoreOutOfRange},
      {"a score above --max-score", "POST", reports, R"({"score": 1000001})", true, 400,
       protocol::kScoreOutOfRange},
      {"no span", "GET", board, "", false, 400, protocol::kBadRequest},
      {"an unknown span", "GET", board + "?span=month", "", false, 400, protocol::kBadRequest},
      {"limit 0", "GET", board + "?span=all&limit=0", "", false, 400, protocol::kBadRequest},
      {"limit 101", "GET", board + "?span=all&limit=101", "", false, 400, protocol::kBadRequest},
      {"radius 11", "GET", board + "/around/me?span=all&radius=11", "", true, 400,
       protocol::kBadRequest},
      {"a body on a rename", "POST", "/v1/players/me/name", R"({"name": "Me"})", true, 400,
       protocol::kBadRequest},
      {"no token", "GET", "/v1/players/me", "", false, 401, protocol::kUnauthorized},
      {"no token on a report", "POST", reports, R"({"score": 5})", false, 401,
       protocol::kUnauthorized},
      {"an unknown path", "GET", "/v1/nothing", "", false, 404, protocol::kNotFound},
      {"an unknown board", "GET", "/v1/boards/other?span=all", "", false, 404, protocol::kNotFound},
      {"a report to an unknown board", "POST", "/v1/boards/other/scores", R"({"score": 5})", true,
       404, protocol::kNotFound},
      {"PUT on me", "PUT", "/v1/players/me", "", true, 405, protocol::kMethodNotAllowed},
      {"GET on reports", "GET", reports, "", true, 405, protocol::kMethodNotAllowed},
      {"a body over 4 KiB", "POST", reports,
       R"({"score": 5, "pad": ")" + std::string(4100, 'x') + "\"}", true, 413, protocol::kTooLarge},
  };
  for (const Case& c : cases) {
    httplib::Headers headers = c.signedIn ? Bearer(player.token) : httplib::Headers{};
    httplib::Request request;
    request.method = c.method;
    request.path = c.path;
    request.headers = headers;
    request.body = c.body;
    if (c.method != "GET") {
      request.set_header("Content-Type", "application/json");
    }
    const auto result = http_->send(request);
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
    // Each refusal must carry an error body that can be decoded, whichever part of the server
    // turned the request down.
    const auto error = protocol::DecodeErrorBody(result->body);
    ASSERT_TRUE(error) << c.what << ": " << result->body;
    EXPECT_EQ(error->code, c.code) << c.what;
  }
  // A token of plausible length that belongs to no one, and a scheme other than Bearer, count as
  // not signed in.
  EXPECT_EQ(http_->Get("/v1/players/me", Bearer(std::string(64, 'f')))->status, 401);
  EXPECT_EQ(http_->Get("/v1/players/me", {{"Authorization", "Basic abc"}})->status, 401);
  // HTTP requires a 405 answer to list the methods that the path does take.
  EXPECT_EQ(http_->Put("/v1/players/me", "", "application/json")->get_header_value("Allow"),
            "GET, DELETE");
}

TEST_F(ApiTest, LimitsAnswer429WithRetryAfterAndAreSharedByServers) {
  StartServer({"--account-rate", "10"});  // reports at the default 1 a second, bursts of 5
  // This server gets the same Redis and the same clock, so SetTime moves both and they count
  // against the same limits.
  ServerProcess other(redis_->Url(), {"--account-rate", "10"}, clock_);
  httplib::Client otherHttp = other.Client();

  const protocol::NewPlayer player = CreatePlayer();
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Report(player, i)->status, 200) << i;
  }
  // The burst of 5 was used up at the first server, so the sixth report is refused at the other
  // one. At 1 a second the next is due after 1 second.
  auto refused = otherHttp.Post("/v1/boards/rollway_best_scores/scores", Bearer(player.token),
                                R"({"score": 9})", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(protocol::DecodeErrorBody(refused->body)->code, protocol::kRateLimited);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "1");
  SetTime(kChristmasNoon + 1);  // a second later, one more
  EXPECT_EQ(Report(player, 9)->status, 200);
  EXPECT_EQ(Report(player, 9)->status, 429);

  for (int i = 1; i < 10; ++i) {  // ten accounts a minute, the one above included
    EXPECT_EQ(otherHttp.Post("/v1/players", "", "application/json")->status, 201) << i;
  }
  refused = http_->Post("/v1/players", "", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  // Nine of the ten came a second after the first: one more is due 5 seconds later.
  EXPECT_EQ(refused->get_header_value("Retry-After"), "5");
  // The address is kept only as long as its window.
  const long long ttl = redis_->Run({{"PTTL", "{acct:127.0.0.1}"}}).front().integer();
  EXPECT_GT(ttl, 0);
  EXPECT_LE(ttl, 60000);
}

TEST_F(ApiTest, WithRedisDownTheServerAnswers503AndRecoversWhenItIsBack) {
  const protocol::NewPlayer player = CreatePlayer();
  EXPECT_EQ(http_->Get("/healthz")->body, "ok");
  // SIGKILL gives Redis no chance to close down in order, so the server finds out only when it
  // next needs it.
  redis_->Kill(SIGKILL);
  EXPECT_EQ(http_->Get("/healthz")->status, 503);
  const auto refused = Report(player, 5);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(protocol::DecodeErrorBody(refused->body)->code, protocol::kUnavailable);
  EXPECT_EQ(http_->Post("/v1/players", "", "application/json")->status, 503);

  redis_->Start();  // empty again: no persistence in this test
  EXPECT_EQ(http_->Get("/healthz")->status, 200);
  // The new Redis no longer knows the player made above, so recovery is shown with a new account
  // instead of another report.
  EXPECT_EQ(http_->Post("/v1/players", "", "application/json")->status, 201);
  const std::string metrics = http_->Get("/metrics")->body;
  EXPECT_NE(metrics.find("rollway_requests_total{route=\"report\",status=\"503\"} 1"),
            std::string::npos)
      << metrics;
  // The +Inf bucket of a histogram counts every request whatever its duration: the account at the
  // start, the one refused with 503 and the one after the restart make 3.
  EXPECT_NE(metrics.find(
                "rollway_request_duration_seconds_bucket{route=\"create_player\",le=\"+Inf\"} 3"),
            std::string::npos)
      << metrics;
  EXPECT_NE(metrics.find("# TYPE rollway_request_duration_seconds histogram"), std::string::npos);
  EXPECT_EQ(server_->Stop(), 0);
}

TEST_F(ApiTest, PagesOfAllowedOriginsMayCallTheApi) {
  StartServer({"--cors-origin", "https://play.example", "--cors-origin", "http://localhost:8000"});
  // A browser sends this OPTIONS request by itself before a cross-origin POST with an
  // Authorization header, and goes on only if the answer allows the origin, the method and the
  // header.
  const auto preflight = http_->Options("/v1/boards/rollway_best_scores/scores",
                                        {{"Origin", "https://play.example"},
                                         {"Access-Control-Request-Method", "POST"},
                                         {"Access-Control-Request-Headers", "authorization"}});
  ASSERT_TRUE(preflight);
  EXPECT_EQ(preflight->status, 204);
  // The header can name only one origin, so the server answers with the one that asked and not
  // with its whole list.
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
  EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Methods"), "POST");
  EXPECT_NE(preflight->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
            std::string::npos);

  const auto read =
      http_->Get("/v1/boards/rollway_best_scores?span=all", {{"Origin", "http://localhost:8000"}});
  EXPECT_EQ(read->get_header_value("Access-Control-Allow-Origin"), "http://localhost:8000");
  // Refusals need the header too, or the browser would keep the status and error body from the
  // page.
  const auto refused = http_->Get("/v1/players/me", {{"Origin", "http://localhost:8000"}});
  EXPECT_EQ(refused->status, 401);
  EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), "http://localhost:8000");
  // For an origin that is not on the list the header is left out, and the browser then withholds
  // the answer from the page.
  EXPECT_FALSE(
      http_->Get("/v1/boards/rollway_best_scores?span=all", {{"Origin", "https://evil.example"}})
          ->has_header("Access-Control-Allow-Origin"));
}

}  // namespace
}  // namespace rollway::testing
