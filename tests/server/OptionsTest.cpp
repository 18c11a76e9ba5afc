/*
 * Starts the server binary with different command lines and checks what each option does from the
 * outside. The first test reads the help text and feeds in mistakes that must end the process; the
 * others restart the fixture's server with extra options and then send it requests. Between them
 * they cover the score limit, waiting for a Redis replica, and HTTPS.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <sys/wait.h>

#include "protocol/ErrorCodes.h"
#include "server/support/ApiFixture.h"

namespace rollway::testing {
namespace {

class OptionsTest : public ApiFixture {};

TEST_F(OptionsTest, HelpListsEveryOptionAndMistakesStopTheServer) {
  ChildProcess help({ROLLWAY_SERVER_BINARY, "--help"});
  const std::string text = help.ReadAll(std::chrono::seconds(10));
  EXPECT_EQ(help.Wait(), 0);
  for (const char* option :
       {"--listen HOST:PORT", "--redis URL", "redis-cluster://H1:P1,H2:P2", "--boards ID,...",
        "--max-score N", "--admin-token-file FILE", "--min-replica-acks N", "--tls-cert FILE",
        "--tls-key FILE", "--cors-origin ORIGIN", "--report-rate PER_S,BURST",
        "--account-rate PER_MIN"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }

  // Each entry is one mistake on its own: a number out of range, a missing half of a pair (a
  // certificate without its key, a rate without its burst), a file that does not exist, or an
  // unknown name. --min-replica-acks stands without a value, which works as a case because it ends
  // up last on the command line.
  const std::vector<std::vector<std::string>> mistakes = {
      {"--max-score", "-1"},
      {"--max-score", "2097152"},
      {"--boards", "a,{b}"},
      {"--boards", ""},
      {"--tls-cert", "cert.pem"},
      {"--report-rate", "5"},
      {"--report-rate", "0,5"},
      {"--account-rate", "many"},
      {"--listen", "nohost"},
      {"--redis", "http://a:1"},
      {"--admin-token-file", "/nonexistent/token"},
      {"--min-replica-acks"},
      {"--unknown", "1"}};
  for (const auto& mistake : mistakes) {
    std::vector<std::string> arguments = {ROLLWAY_SERVER_BINARY, "--listen", "127.0.0.1:0",
                                          "--redis", redis_->Url()};
    // The mistake follows valid options, so it alone can be the reason for the refusal. For
    // --listen and --redis it is a second value after a good one.
    arguments.insert(arguments.end(), mistake.begin(), mistake.end());
    ChildProcess server(arguments);
    EXPECT_EQ(server.ReadLine(std::chrono::seconds(10)), "") << mistake.front();
    const int status = server.Wait();
    // WIFEXITED tells a refusal from a crash: a process ended by a signal also has a nonzero raw
    // status, but must fail here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << mistake.front();
  }
}

TEST_F(OptionsTest, MaxScoreSetsTheHighestReport) {
  // The generous report rate keeps rate limiting from answering in place of the score check. 10
  // and 11 are the two sides of the limit.
  StartServer({"--max-score", "10", "--report-rate", "1000,1000"});
  const protocol::NewPlayer player = CreatePlayer();
  EXPECT_EQ(Report(player, 10)->status, 200);
  const auto refused = Report(player, 11);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(protocol::DecodeErrorBody(refused->body)->code, protocol::kScoreOutOfRange);
}

TEST_F(OptionsTest, AccountsAndReportsWaitForAReplicaWhenAsked) {
  StartServer({"--min-replica-acks", "1", "--report-rate", "1000,1000"});
  // No replica: nothing is acknowledged, and the answer says why.
  const auto refused = http_->Post("/v1/players", "", "application/json");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 503);
  EXPECT_EQ(protocol::DecodeErrorBody(refused->body)->code, protocol::kUnavailable);

  // A replica in sync at once, not after Redis's usual five seconds of waiting for others.
  redis_->Run({{"CONFIG", "SET", "repl-diskless-sync-delay", "0"}});
  const std::filesystem::path replicaFolder = folder_.Path() / "replica";
  std::filesystem::create_directory(replicaFolder);
  RedisProcess replica(replicaFolder, false,
                       {"--replicaof", "127.0.0.1", std::to_string(redis_->Port())});
  std::optional<protocol::NewPlayer> player;
  // 200 tries with 50 ms before each give the replica at least ten seconds to connect and catch
  // up; until then creation may go on being refused.
  for (int attempt = 0; attempt < 200 && !player; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto created = http_->Post("/v1/players", "", "application/json");
    if (created && created->status == 201) {
      player = protocol::DecodeNewPlayer(created->body);
    }
  }
  ASSERT_TRUE(player) << "the replica never caught up";
  EXPECT_EQ(Report(*player, 6)->status, 200);
  // Read from the replica itself, at once and without retries: the 200 above promised that one
  // replica already had the score. ZSCORE answers a string for a member it finds and nil
  // otherwise.
  EXPECT_EQ(
      replica.Run({{"ZSCORE", "{lb:rollway_best_scores:all}", player->playerId}}).front().kind(),
      server::RedisReply::Kind::String);
}

TEST_F(OptionsTest, TlsServesHttps) {
  const std::string cert = (folder_.Path() / "cert.pem").string();
  const std::string key = (folder_.Path() / "key.pem").string();
  // -nodes leaves the key unencrypted, so the server can load it without a passphrase.
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
      " -out " + cert + " 2>/dev/null";
  // Checked here so that a missing openssl fails at its cause, not later when the server starts
  // without its files.
  ASSERT_EQ(std::system(make.c_str()), 0);
  StartServer({"--tls-cert", cert, "--tls-key", key});

  httplib::SSLClient secure("127.0.0.1", server_->Port());
  secure.set_ca_cert_path(cert.c_str());
  secure.enable_server_certificate_verification(false);
  const auto health = secure.Get("/healthz");
  ASSERT_TRUE(health);
  EXPECT_EQ(health->body, "ok");
  const auto created = secure.Post("/v1/players", "", "application/json");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->status, 201);
  EXPECT_FALSE(http_->Get("/healthz") && http_->Get("/healthz")->status == 200)
      << "plain HTTP is not answered";
}

}  // namespace
}  // namespace rollway::testing
