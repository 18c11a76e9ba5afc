/*
 * Builds the local service layers and, given both a server and a data folder, the online game
 * services beside them. Attach hands the layers to the game, and DeliverCompletions then drives
 * them once a frame: answers first, then the online layer's retries.
 */
#include "host/services/LocalServices.h"

#include <chrono>

#include "host/services/AccountFile.h"
#include "platform/Services.h"

namespace rollway {
namespace {

std::int64_t SecondsSince1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Only differences between two readings mean anything; setting the system clock does not disturb
// them.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path LeaderboardPath(const std::optional<std::filesystem::path>& dataFolder) {
  return dataFolder ? *dataFolder / LeaderboardStore::kFileName : ":memory:";
}

}  // namespace

LocalServices::LocalServices(std::optional<std::filesystem::path> dataFolder,
                             LocalServiceOptions options,
                             std::optional<OnlineServiceOptions> online)
    : store_(LeaderboardPath(dataFolder), *options.errors),
      games_({options.signInSucceeds, SecondsSince1970}, calls_, completions_, store_,
             options.debug != nullptr ? *options.debug : nowhere_),
      analytics_(options.analyticsStatus, calls_, completions_),
      advertising_(calls_),
      awaitAnswers_(online && online->awaitAnswers) {
  if (dataFolder) files_.emplace(*dataFolder);
  // A server without a data folder leaves the game on the local services, since the account and
  // the outbox would have no folder to live in.
  if (!online || !dataFolder) return;
  http_ = MakeHttpClient(completions_);
  accounts_ = MakeAccountStore(*dataFolder);
  // Built last: its constructor already loads the account from the store made above.
  online_ = std::make_unique<OnlineGameServices>(
      OnlineGameServices::Setup{online->server, SecondsSince1970,
                                online->seconds ? online->seconds : SteadySeconds,
                                online->jitterSeed},
      *http_, *accounts_, store_, calls_, completions_,
      options.debug != nullptr ? *options.debug : nowhere_);
}

void LocalServices::DeliverCompletions(bool reachable) {
  // Before Deliver, so that the answers it waits for are handed over in this same call.
  if (http_ && awaitAnswers_) http_->Settle();
  completions_.Deliver();
  // After Deliver, so that the retry decision sees the account and the counts as the answers left
  // them.
  if (online_) online_->Tick(reachable);
}

GameServices& LocalServices::Games() {
  if (online_) return *online_;
  return games_;
}

std::optional<OnlineStatus> LocalServices::Online() const {
  if (!online_) return std::nullopt;
  return online_->Status();
}

// Hands out pointers to this object's own members, so it must outlive their use. Without a data
// folder the files pointer is null.
void LocalServices::Attach(Services& services) {
  services.files = files_ ? &*files_ : nullptr;
  services.gameServices = &Games();
  services.shareSheet = &shares_;
  services.analytics = &analytics_;
  services.advertising = &advertising_;
}

}  // namespace rollway
