#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/Messages.h"
#include "server/support/RedisProcess.h"
#include "server/support/ServerProcess.h"
#include "support/TempFolder.h"

namespace rollway::testing {

inline constexpr long long kChristmasNoon = 1798200000;  // 2026-12-25T12:00:00Z, a Friday
inline constexpr const char* kBoard = "rollway_best_scores";
inline constexpr const char* kAdminToken = "admin-secret-for-tests";

// One redis-server and one rollway-server on its own clock, limits lifted unless a test asks for
// its own options.
class ApiFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void StartServer(std::vector<std::string> options);

  protocol::NewPlayer CreatePlayer();
  httplib::Headers Bearer(const std::string& token) const;
  httplib::Result Report(const protocol::NewPlayer& player, long long score,
                         const std::string& board = kBoard);
  protocol::ReportResult Reported(const protocol::NewPlayer& player, long long score);
  protocol::BoardPage Top(const std::string& span, int limit = 10);
  protocol::BoardPage Around(const protocol::NewPlayer& player, const std::string& span,
                             int radius);
  void SetTime(long long seconds) { SetClock(clock_, seconds); }
  // Every key Redis holds matches the server's schema.
  void ExpectOnlySchemaKeys();

  bool appendOnly_ = false;  // Redis keeps an append-only file, synced once a second
  TempFolder folder_;
  std::filesystem::path clock_ = folder_.Path() / "clock";
  std::unique_ptr<RedisProcess> redis_;
  std::unique_ptr<ServerProcess> server_;
  std::unique_ptr<httplib::Client> http_;
};

}  // namespace rollway::testing
