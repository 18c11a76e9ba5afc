/*
 * Gives an API test its own Redis and server, and wraps the HTTP calls in helpers that check the
 * status and decode the body. SetUp starts Redis first because StartServer needs its URL; the test
 * sets the time in the clock_ file whose path the server is given. A test may call StartServer
 * again for other options, and Redis keeps running with its data. The helpers record failures with
 * EXPECT, so a wrong status alone does not stop the test.
 */
#include "server/support/ApiFixture.h"

#include <fstream>
#include <regex>

namespace rollway::testing {

void ApiFixture::SetUp() {
  SetTime(kChristmasNoon);
  std::ofstream(folder_.Path() / "admin-token") << kAdminToken << "\n";
  // appendOnly_ is read here, so a test that wants it has to set it before SetUp runs, for example
  // in its constructor.
  redis_ = std::make_unique<RedisProcess>(folder_.Path(), appendOnly_);
  StartServer({"--report-rate", "100000,100000", "--account-rate", "100000"});
}

void ApiFixture::StartServer(std::vector<std::string> options) {
  // The old client and server are dropped before the new server is made, not when the assignments
  // below replace them.
  http_.reset();
  server_.reset();
  options.insert(options.end(), {"--admin-token-file", (folder_.Path() / "admin-token").string(),
                                 "--boards", std::string(kBoard) + ",second_board"});
  server_ = std::make_unique<ServerProcess>(redis_->Url(), options, clock_);
  http_ = std::make_unique<httplib::Client>(server_->Client());
}

protocol::NewPlayer ApiFixture::CreatePlayer() {
  const auto result = http_->Post("/v1/players", "", "application/json");
  EXPECT_TRUE(result);
  EXPECT_EQ(result->status, 201);
  const auto created = protocol::DecodeNewPlayer(result->body);
  EXPECT_TRUE(created) << result->body;
  return created.value_or(protocol::NewPlayer{});
}

httplib::Headers ApiFixture::Bearer(const std::string& token) const {
  return {{"Authorization", "Bearer " + token}};
}

// Hands back the raw result unchecked, so that a test can look at a refusal; Reported is the
// variant that insists on 200.
httplib::Result ApiFixture::Report(const protocol::NewPlayer& player, long long score,
                                   const std::string& board) {
  return http_->Post(("/v1/boards/" + board + "/scores").c_str(), Bearer(player.token),
                     protocol::Encode(protocol::ScoreReport{score}), "application/json");
}

protocol::ReportResult ApiFixture::Reported(const protocol::NewPlayer& player, long long score) {
  const auto result = Report(player, score);
  EXPECT_TRUE(result);
  EXPECT_EQ(result->status, 200) << result->body;
  const auto decoded = protocol::DecodeReportResult(result->body);
  EXPECT_TRUE(decoded) << result->body;
  return decoded.value_or(protocol::ReportResult{});
}

protocol::BoardPage ApiFixture::Top(const std::string& span, int limit) {
  const std::string path =
      std::string("/v1/boards/") + kBoard + "?span=" + span + "&limit=" + std::to_string(limit);
  const auto result = http_->Get(path.c_str());
  EXPECT_TRUE(result);
  EXPECT_EQ(result->status, 200) << result->body;
  const auto page = protocol::DecodeBoardPage(result->body);
  EXPECT_TRUE(page) << result->body;
  return page.value_or(protocol::BoardPage{});
}

protocol::BoardPage ApiFixture::Around(const protocol::NewPlayer& player, const std::string& span,
                                       int radius) {
  const std::string path = std::string("/v1/boards/") + kBoard + "/around/me?span=" + span +
                           "&radius=" + std::to_string(radius);
  const auto result = http_->Get(path.c_str(), Bearer(player.token));
  EXPECT_TRUE(result);
  EXPECT_EQ(result->status, 200) << result->body;
  const auto page = protocol::DecodeBoardPage(result->body);
  EXPECT_TRUE(page) << result->body;
  return page.value_or(protocol::BoardPage{});
}

void ApiFixture::ExpectOnlySchemaKeys() {
  // regex_match has to match the whole key, so a stray suffix fails.
  // {lb:second_board:week:2026-W52}:hidden matches, {lb:second_board:month:2026-12} does not.
  static const std::regex schema(
      R"(\{lb:(rollway_best_scores|second_board):(all|day:\d{4}-\d\d-\d\d|week:\d{4}-W\d\d)\}(:hidden)?)"
      R"(|\{p:[0-9a-f]{16}\}|\{tok:[0-9a-f]{16}\}(:rate)?|\{acct:[0-9.:a-f]+\})");
  for (const std::string& key : redis_->Keys()) {
    EXPECT_TRUE(std::regex_match(key, schema)) << key;
  }
}

}  // namespace rollway::testing
