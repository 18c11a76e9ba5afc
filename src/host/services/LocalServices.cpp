#include "host/services/LocalServices.h"

#include <chrono>

#include "platform/Services.h"

namespace rollway {
namespace {

std::int64_t SecondsSince1970() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::filesystem::path LeaderboardPath(const std::optional<std::filesystem::path>& dataFolder) {
  return dataFolder ? *dataFolder / LeaderboardStore::kFileName : ":memory:";
}

}  // namespace

LocalServices::LocalServices(std::optional<std::filesystem::path> dataFolder,
                             LocalServiceOptions options)
    : store_(LeaderboardPath(dataFolder), *options.debug),
      games_({options.signInSucceeds, SystemUserName(), SecondsSince1970}, calls_, completions_,
             store_, *options.debug),
      analytics_(options.analyticsStatus, calls_, completions_),
      advertising_(calls_) {
  if (dataFolder) files_.emplace(*dataFolder);
}

void LocalServices::Attach(Services& services) {
  services.files = files_ ? &*files_ : nullptr;
  services.gameServices = &games_;
  services.shareSheet = &shares_;
  services.analytics = &analytics_;
  services.advertising = &advertising_;
}

}  // namespace rollway
