#pragma once

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "host/engine/CompletionQueue.h"
#include "host/services/LocalAdvertising.h"
#include "host/services/LocalAnalytics.h"
#include "host/services/LocalGameServices.h"
#include "host/services/RecordingShareSheet.h"
#include "host/services/ServiceCalls.h"
#include "host/storage/DataFolderFiles.h"
#include "host/storage/LeaderboardStore.h"

namespace rollway {

class Services;

struct LocalServiceOptions {
  bool signInSucceeds = true;
  std::string analyticsStatus = LocalAnalytics::kAvailable;
  // Where the game-services layer writes its own debug lines.
  std::ostream* debug = &std::cerr;
};

// The outside services as this machine provides them, none of which sends anything anywhere:
// game services on a local leaderboard, a share sheet that records, analytics and advertising
// that only record what they are told. With a data folder the leaderboard lives in a file there
// and the game's files facility points into it; without one, the leaderboard lasts as long as
// this object.
class LocalServices {
 public:
  LocalServices(std::optional<std::filesystem::path> dataFolder, LocalServiceOptions options);

  // Puts these layers into the game's facilities.
  void Attach(Services& services);
  // The fixed point of the frame at which the layers' results reach the game.
  void DeliverCompletions() { completions_.Deliver(); }

  const ServiceCalls& Calls() const { return calls_; }
  const RecordingShareSheet& Shares() const { return shares_; }
  LocalGameServices& Games() { return games_; }
  const LocalAnalytics& AnalyticsLayer() const { return analytics_; }
  const LocalAdvertising& AdvertisingLayer() const { return advertising_; }

 private:
  ServiceCalls calls_;
  CompletionQueue completions_;
  LeaderboardStore store_;
  std::optional<DataFolderFiles> files_;
  LocalGameServices games_;
  RecordingShareSheet shares_;
  LocalAnalytics analytics_;
  LocalAdvertising advertising_;
};

}  // namespace rollway
