/*
 * Writes each advertising call into the shared record as a line of text and shows no ad. The one
 * rewarded-video object lives inside the advertising layer and writes to the same record; its
 * handler list is the only state that changes.
 */
#include "host/services/LocalAdvertising.h"

#include <string>

#include "host/services/ServiceCalls.h"

namespace rollway {
namespace {

std::string NameOf(RewardedVideoNotification notification) {
  switch (notification) {
    case RewardedVideoNotification::RewardEarned:
      return "rewardEarned";
    case RewardedVideoNotification::VideoClosed:
      return "videoClosed";
    case RewardedVideoNotification::VideoFailedToLoad:
      return "videoFailedToLoad";
  }
  // A value with no case above ends here, so its record still gets a word.
  return "unknown";
}

}  // namespace

void LocalRewardedVideo::AddHandler(RewardedVideoNotification notification, const void* owner,
                                    std::function<void()> handler) {
  calls_.Record("ads.addHandler " + NameOf(notification));
  // Added without looking for an earlier one: the same notification and owner added twice make two
  // entries.
  handlers_.push_back({notification, owner, std::move(handler)});
}

void LocalRewardedVideo::RemoveHandler(RewardedVideoNotification notification, const void* owner) {
  calls_.Record("ads.removeHandler " + NameOf(notification));
  // Both must match, and every match goes: a handler added twice is removed by one call, and no
  // match changes nothing. The owner is only compared as an address.
  std::erase_if(handlers_, [&](const Handler& h) {
    return h.notification == notification && h.owner == owner;
  });
}

void LocalAdvertising::Initialize(std::string_view appId) {
  calls_.Record("ads.initialize " + std::string(appId));
}

RewardedVideo& LocalAdvertising::SharedRewardedVideo() {
  calls_.Record("ads.rewardedVideo");
  return rewardedVideo_;
}

void LocalAdvertising::InitializePartner(std::string_view partner) {
  calls_.Record("ads." + std::string(partner) + ".initialize");
}

void LocalAdvertising::DeclareConsent(std::string_view partner, std::string_view declaration,
                                      bool value) {
  // Uses the text form, so both kinds of declaration leave records of one shape.
  DeclareConsentText(partner, declaration, value ? "true" : "false");
}

void LocalAdvertising::DeclareConsentText(std::string_view partner, std::string_view declaration,
                                          std::string_view value) {
  calls_.Record("consent " + std::string(partner) + " " + std::string(declaration) + " " +
                std::string(value));
}

}  // namespace rollway
