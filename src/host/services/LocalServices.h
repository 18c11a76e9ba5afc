#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "host/engine/CompletionQueue.h"
#include "host/services/LocalAdvertising.h"
#include "host/services/LocalAnalytics.h"
#include "host/services/LocalGameServices.h"
#include "host/services/OnlineGameServices.h"
#include "host/services/RecordingShareSheet.h"
#include "host/services/ServiceCalls.h"
#include "host/storage/DataFolderFiles.h"
#include "host/storage/LeaderboardStore.h"

namespace rollway {

class Services;

// Playing online: the game services are then rollway-server's, with the account and the outbox
// in the data folder.
struct OnlineServiceOptions {
  std::string server;  // its address
  // A steady clock in seconds for the outbox's retries (default: the system's).
  std::function<double()> seconds;
  std::uint32_t jitterSeed = 1;
  // Each answer reaches the game at the frame after its request, however long it takes: for
  // the headless runner, whose frames take no real time.
  bool awaitAnswers = false;
};

struct LocalServiceOptions {
  bool signInSucceeds = true;
  std::string analyticsStatus = LocalAnalytics::kAvailable;
  // Where the leaderboard file's problems are told.
  std::ostream* errors = &std::cerr;
  // Where the game-services layers, local and online, write their own debug lines: nowhere
  // unless asked for.
  std::ostream* debug = nullptr;
};

// The outside services: game services on a local leaderboard, or on rollway-server when one is
// given; a share sheet that records; analytics and advertising that only record what they are
// told. With a data folder the leaderboard lives in a file there and the game's files facility
// points into it; without one, the leaderboard lasts as long as this object.
class LocalServices {
 public:
  LocalServices(std::optional<std::filesystem::path> dataFolder, LocalServiceOptions options,
                std::optional<OnlineServiceOptions> online = std::nullopt);

  // Puts these layers into the game's facilities.
  void Attach(Services& services);
  // The fixed point of the frame at which the layers' results reach the game.
  void DeliverCompletions(bool reachable);

  LeaderboardStore& Store() { return store_; }
  const ServiceCalls& Calls() const { return calls_; }
  const RecordingShareSheet& Shares() const { return shares_; }
  GameServices& Games();
  // None without a server.
  std::optional<OnlineStatus> Online() const;
  const LocalAnalytics& AnalyticsLayer() const { return analytics_; }
  const LocalAdvertising& AdvertisingLayer() const { return advertising_; }

 private:
  std::ostream nowhere_{nullptr};  // for the debug lines no one asked for
  ServiceCalls calls_;
  CompletionQueue completions_;
  LeaderboardStore store_;
  std::optional<DataFolderFiles> files_;
  LocalGameServices games_;
  // Joined before the queue it posts into goes.
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<AccountStore> accounts_;
  std::unique_ptr<OnlineGameServices> online_;
  RecordingShareSheet shares_;
  LocalAnalytics analytics_;
  LocalAdvertising advertising_;
  bool awaitAnswers_ = false;
};

}  // namespace rollway
