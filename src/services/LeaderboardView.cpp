/*
 * Each frame this asks the game services which leaderboard is shown and opens, refreshes or hides
 * the screen to match. Load asks for a board and clears `filled_`; OnFrame then polls the page and
 * calls Fill when the page or the player's name differs from what was last drawn. Button actions
 * go to the services or change the tab, and their effect on the rows comes back through that same
 * poll.
 */
#include "services/LeaderboardView.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "platform/Text.h"

namespace rollway {

// Hours and days are split from whole minutes: 18660 seconds are 311 minutes, "5 h 11 min"; 201600
// are 56 hours, "2 d 8 h". Zero or less gives "1 min".
std::string ResetsIn(std::int64_t seconds) {
  constexpr std::int64_t kMinute = 60;
  // Rounded up: "0 min" would read as already past.
  const std::int64_t minutes = std::max<std::int64_t>(1, (seconds + kMinute - 1) / kMinute);
  if (minutes < 60) return "Resets in " + std::to_string(minutes) + " min";
  const std::int64_t hours = minutes / 60;
  if (hours < 24) {
    return "Resets in " + std::to_string(hours) + " h " + std::to_string(minutes % 60) + " min";
  }
  return "Resets in " + std::to_string(hours / 24) + " d " + std::to_string(hours % 24) + " h";
}

void LeaderboardView::OnFrame() {
  GameServices& games = Services::Require(Host().gameServices);
  const std::optional<std::string> shown = games.ShownLeaderboard();
  // Compared before `shown_` is overwritten. Going straight from one leaderboard to another counts
  // as opening too, so the new one is loaded and a confirmation left open is closed.
  const bool opened = shown && shown != shown_;
  shown_ = shown;
  screen->SetActive(shown.has_value());
  if (!shown) return;
  if (opened) {
    confirmation->SetActive(false);
    Load();
  }
  BoardPage page = games.Board(*shown_, tab_);
  const std::string name = games.PlayerName();
  // `filled_` forces a redraw after a Load even if the page comes back equal, since the tab
  // colours may have changed.
  if (filled_ && page == page_ && name == playerName_) return;
  page_ = std::move(page);
  playerName_ = name;
  Fill();
}

void LeaderboardView::Close() { Services::Require(Host().gameServices).CloseLeaderboard(); }

void LeaderboardView::ShowTab(BoardSpan span) {
  tab_ = span;
  // With the screen closed the choice is only remembered; the next opening loads that tab.
  if (shown_) Load();
}

// Dereferences `shown_`, so a caller must first know that a leaderboard is shown.
void LeaderboardView::Load() {
  Services::Require(Host().gameServices).LoadBoard(*shown_, tab_);
  filled_ = false;
}

void LeaderboardView::DrawNewName() {
  // The board is asked for again once the name is in, so the player's row carries it.
  Services::Require(Host().gameServices).DrawNewName([this](bool success) {
    // The screen may have closed before the answer came, so `shown_` is tested here and not when
    // asking.
    if (success && shown_) Load();
  });
}

void LeaderboardView::AskToDelete() { confirmation->SetActive(true); }

void LeaderboardView::KeepAccount() { confirmation->SetActive(false); }

void LeaderboardView::ConfirmDelete() {
  confirmation->SetActive(false);
  Services::Require(Host().gameServices).DeleteOnlineAccount([](bool) {});
}

void LeaderboardView::Fill() {
  filled_ = true;
  const GameServices& games = Services::Require(Host().gameServices);
  player->text = playerName_;
  accountActions->SetActive(games.HasOnlineAccount());
  for (const Tab& tab : tabs) tab.look->color = tab.span == tab_ ? chosenTabColor : tabColor;

  const bool ready = page_.state == BoardPage::State::Ready;
  switch (page_.state) {
    case BoardPage::State::Loading:
      status->text = "Loading...";
      break;
    case BoardPage::State::Unreachable:
      status->text = "Can't reach the leaderboard";
      break;
    case BoardPage::State::Ready:
      status->text = page_.resetsIn ? ResetsIn(*page_.resetsIn) : "";
      break;
  }
  std::string empty;
  // An unreachable board without a device best leaves the text empty, which hides the line below.
  if (page_.state == BoardPage::State::Unreachable) {
    empty =
        page_.deviceBest ? "Your best on this device:\n" + std::to_string(*page_.deviceBest) : "";
  } else if (ready && page_.top.empty()) {
    empty = "No scores yet.\nPause a run to post\nyour best here!";
  }
  emptyLine->text = empty;
  emptyLine->Object().SetActive(!empty.empty());

  const auto fillRows = [this, ready](const std::vector<Place>& places,
                                      const std::vector<BoardRow>& rows) {
    // The labels are fixed in number: with 10 places and 3 rows the last 7 are hidden, and rows
    // beyond the places are not drawn. Until the page is ready all are hidden.
    for (std::size_t i = 0; i < places.size(); ++i) {
      const Place& place = places[i];
      const bool listed = ready && i < rows.size();
      for (Text* label : {place.rank, place.name, place.score}) {
        label->Object().SetActive(listed);
        if (listed) label->color = rows[i].mine ? mineColor : rowColor;
      }
      if (!listed) continue;
      place.rank->text = std::to_string(rows[i].rank) + ".";
      place.name->text = rows[i].name;
      place.score->text = std::to_string(rows[i].score);
    }
  };
  fillRows(topPlaces, page_.top);
  fillRows(aroundPlaces, page_.around);
  separator->SetActive(ready && !page_.around.empty());
}

}  // namespace rollway
