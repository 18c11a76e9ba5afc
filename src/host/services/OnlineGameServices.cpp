/*
 * Plays the game services against a server over HTTP, with an account kept on the device and an
 * outbox for scores. Each call sends a request and returns; its answer later runs a callback that
 * updates the account, the outbox or the board pages, which Board then reads without sending
 * anything. Scores enter the local store before they are sent and leave the outbox only on a good
 * answer, and Tick, called every frame, sends the rest again. Callbacks check that the account or
 * page they were meant for is still there, since either can go while a request is out.
 */
#include "host/services/OnlineGameServices.h"

#include <algorithm>
#include <cctype>

#include "host/engine/CompletionQueue.h"
#include "host/services/ServiceCalls.h"
#include "host/services/SpanTimes.h"
#include "host/storage/LeaderboardStore.h"
#include "protocol/Messages.h"

namespace rollway {
namespace {

bool Ok(const HttpResponse& response) { return response.status >= 200 && response.status < 300; }
// The server does not know the token (any more).
bool Refused(const HttpResponse& response) {
  return response.status == 401 || response.status == 403 || response.status == 404;
}

protocol::Span WireSpan(BoardSpan span) {
  switch (span) {
    case BoardSpan::Today:
      return protocol::Span::Day;
    case BoardSpan::ThisWeek:
      return protocol::Span::Week;
    case BoardSpan::AllTime:
      break;
  }
  // AllTime, and a value with no case above, ends here.
  return protocol::Span::All;
}

// A board's identifier as one segment of a path.
std::string PathSegment(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum must not be given a negative value and the shift below must stay
  // within kHex.
  for (const unsigned char c : text) {
    if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half first, then low: a slash is 47, 47 >> 4 is 2 and 47 & 15 is 15, so it becomes
      // %2F and cannot split the path.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The rows of a board or of the rows around the player; none from a malformed answer, whose
// names might not be the server's own.
std::optional<std::vector<BoardRow>> Rows(const HttpResponse& response) {
  const auto page = Ok(response) ? protocol::DecodeBoardPage(response.body) : std::nullopt;
  if (!page) return std::nullopt;
  std::vector<BoardRow> rows;
  for (const protocol::BoardEntry& entry : page->entries) {
    // Not marked as the player's yet: MarkMine decides that once the rank is known.
    rows.push_back({entry.rank, entry.name, entry.score, false});
  }
  return rows;
}

}  // namespace

// Trailing slashes are cut from the server address before the stored account's server is compared
// with it, so the same address with and without one counts as the same server. Each request path
// brings its own leading slash.
OnlineGameServices::OnlineGameServices(Setup setup, HttpClient& http, AccountStore& accounts,
                                       LeaderboardStore& store, ServiceCalls& calls,
                                       CompletionQueue& completions, std::ostream& debug)
    : DrawnBoardServices(calls, completions, debug),
      setup_(std::move(setup)),
      http_(http),
      accounts_(accounts),
      store_(store),
      jitter_(setup_.jitterSeed) {
  while (!setup_.server.empty() && setup_.server.back() == '/') setup_.server.pop_back();
  account_ = accounts_.Load();
  // An account of another server is no use here.
  if (account_ && account_->server != setup_.server) account_.reset();
}

std::string OnlineGameServices::PlayerName() const {
  return account_ ? account_->name : std::string(kUnnamedPlayer);
}

void OnlineGameServices::Request(std::string method, const std::string& path, std::string body,
                                 bool signed_, HttpClient::Answer answer) {
  HttpRequest request{std::move(method), setup_.server + path, std::move(body), ""};
  // The token is read at the moment of sending. A signed request without an account goes out with
  // an empty token, which means no bearer token at all.
  if (signed_ && account_) request.token = account_->token;
  http_.Send(std::move(request), std::move(answer));
}

void OnlineGameServices::Authenticate(Completion done) {
  calls_.Record("games.authenticate");
  if (account_) {
    // As a platform's cached sign-in: at once, and checked with the server behind it.
    authenticated_ = true;
    completions_.Post([done = std::move(done)] { done(true); });
    CheckAccount();
    return;
  }
  // Callers that arrive while an account is being made wait for the same answer. The second makes
  // the size 2, so no second request goes out and no second player is created.
  signingIn_.push_back(std::move(done));
  if (signingIn_.size() == 1) CreateAccount();
}

void OnlineGameServices::CreateAccount() {
  Request("POST", "/v1/players", "", false, [this](HttpResponse response) {
    const auto made = Ok(response) ? protocol::DecodeNewPlayer(response.body) : std::nullopt;
    const bool success = made.has_value();
    if (success) {
      account_ = Account{setup_.server, made->playerId, made->token, made->name};
      // A failed save does not undo the sign-in: the account serves until the game ends.
      if (!accounts_.Save(*account_)) Debug("the account could not be kept on this device");
      authenticated_ = true;
      Debug("signed in as " + made->name);
    } else {
      Failed("sign-in", response);
    }
    // The list is emptied before the first callback runs, so one that calls Authenticate again
    // after a failure starts a new request instead of changing the list being walked.
    for (Completion& done : std::exchange(signingIn_, {})) done(success);
  });
}

void OnlineGameServices::CheckAccount() {
  Request("GET", "/v1/players/me", "", true, [this](HttpResponse response) {
    // The account may have been deleted or forgotten while this request was out.
    if (!account_) return;
    if (Refused(response)) {
      ForgetAccount();
      return;
    }
    const auto player = Ok(response) ? protocol::DecodePlayer(response.body) : std::nullopt;
    // Being unreachable or malformed is no refusal: the account and the sign-in stay as they are.
    if (!player) {
      Failed("account check", response);
      return;
    }
    if (player->name != account_->name) {
      account_->name = player->name;
      accounts_.Save(*account_);
    }
  });
}

// Leaves the outbox alone, unlike deleting the account: the reports wait there until Tick finds an
// account again.
void OnlineGameServices::ForgetAccount() {
  Debug("the server no longer knows this account");
  account_.reset();
  accounts_.Remove();
  authenticated_ = false;
  // Board answers still on their way find no page and are dropped.
  pages_.clear();
}

void OnlineGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                     Completion done) {
  calls_.Record("games.reportScore " + std::to_string(score) + " " + leaderboardId);
  // The device's own copy, and the outbox, before anything is sent: a killed game loses nothing.
  store_.Report(leaderboardId, score, setup_.now());
  if (!store_.Queue(leaderboardId, score)) Debug("the report could not be kept for later");
  SendReport(leaderboardId, score, std::move(done));
}

void OnlineGameServices::SendReport(const std::string& leaderboardId, std::int64_t score,
                                    Completion done) {
  // Counts reports in flight; it must fall on every answer, good or bad. Tick flushes only at 0:
  // earlier, it would send outbox rows whose first answer is still due, and a missed decrement
  // would end the retries.
  ++sending_;
  Request("POST", "/v1/boards/" + PathSegment(leaderboardId) + "/scores",
          protocol::Encode(protocol::ScoreReport{score}), true,
          [this, leaderboardId, score, done = std::move(done)](HttpResponse response) {
            --sending_;
            const bool success = Ok(response);
            if (success) {
              store_.Delivered(leaderboardId, score);
              retryDelay_ = kFirstRetrySeconds;
              Debug("reported " + std::to_string(score) + " on " + leaderboardId);
            } else {
              Failed("report", response);
              // Narrower than Refused: a 403 or 404 to a report keeps the account, and the report
              // is tried again.
              if (response.status == 401) ForgetAccount();
              RetryLater();
            }
            // Empty for reports sent from the outbox, where no caller waits.
            if (done) done(success);
          });
}

void OnlineGameServices::Tick(bool reachable) {
  // The network came back: what waits goes now, not at the end of a long backoff.
  if (reachable && !wasReachable_) {
    nextSend_ = 0.0;
    retryDelay_ = kFirstRetrySeconds;
  }
  wasReachable_ = reachable;
  // Without an account nothing is flushed, so reports stay in the outbox until sign-in.
  if (reachable && account_ && sending_ == 0 && setup_.seconds() >= nextSend_) Flush();
}

void OnlineGameServices::Flush() {
  const std::vector<LeaderboardStore::Pending> pending = store_.Outbox();
  // Sent again only if something fails or a new report comes.
  nextSend_ = setup_.seconds() + kLongestRetrySeconds;
  // The answers come through the queue after this loop, so a failure's RetryLater replaces the
  // long wait set above with a shorter one.
  for (const auto& report : pending) SendReport(report.leaderboardId, report.score, nullptr);
}

void OnlineGameServices::RetryLater() {
  // Full delay at most, half of it at least: devices that lost the server together come back
  // spread out.
  const double spread = std::uniform_real_distribution<double>(0.5, 1.0)(jitter_);
  // With a delay of 8 seconds the next try comes 4 to 8 seconds from now, and the delay then
  // doubles to 16, or to kLongestRetrySeconds if that is less.
  nextSend_ = setup_.seconds() + retryDelay_ * spread;
  retryDelay_ = std::min(retryDelay_ * 2.0, kLongestRetrySeconds);
}

void OnlineGameServices::LoadBoard(const std::string& leaderboardId, BoardSpan span) {
  const PageKey key{leaderboardId, span};
  // One counter serves all pages, so a page cleared and asked for again never gets a number that
  // an older request still carries.
  const std::uint64_t generation = ++generation_;
  pages_[key] = Page{};
  pages_[key].generation = generation;
  const std::string board = "/v1/boards/" + PathSegment(leaderboardId);
  const std::string spanQuery = "span=" + std::string(protocol::SpanName(WireSpan(span)));
  // Stale answers (the tab was asked for again meanwhile) are dropped.
  const auto current = [this, key, generation]() -> Page* {
    // Looked up at each answer rather than kept as a pointer: pages_.clear() may have erased the
    // page meanwhile.
    const auto found = pages_.find(key);
    return found != pages_.end() && found->second.generation == generation ? &found->second
                                                                           : nullptr;
  };
  Request("GET", board + "?" + spanQuery + "&limit=" + std::to_string(kBoardRows), "", false,
          [this, current, leaderboardId](HttpResponse response) {
            Page* page = current();
            if (page == nullptr) return;
            auto rows = Rows(response);
            if (!rows) {
              Failed("board", response);
              page->shown.state = BoardPage::State::Unreachable;
              // The best score kept on this device stands in for the list; with none kept,
              // deviceBest is left alone.
              const auto best = store_.Top(leaderboardId, 1);
              if (!best.empty()) page->shown.deviceBest = best.front().score;
              return;
            }
            page->shown.top = std::move(*rows);
            page->shown.state = BoardPage::State::Ready;
            MarkMine(*page);
          });
  // The top list above needs no account, but the rows around the player do.
  if (!account_) return;
  Request("GET", board + "/around/me?" + spanQuery + "&radius=" + std::to_string(kAroundRadius), "",
          true, [this, current](HttpResponse response) {
            Page* page = current();
            if (page == nullptr || !account_) return;
            const auto rows = Rows(response);
            if (!rows) return;  // not ranked yet, or unreachable: the top rows say which
            // Reads the rank from the unfiltered rows: a player inside the top list must be found
            // too, and the loop below drops those ranks.
            for (const BoardRow& row : *rows) {
              if (row.name == account_->name) page->myRank = row.rank;
            }
            page->shown.around.clear();
            for (const BoardRow& row : *rows) {
              // Keeps out what the top list already shows. If kBoardRows were 10, a player ranked
              // 12 with a radius of 2 would bring ranks 10 to 14, and 11 to 14 would stay.
              if (row.rank > kBoardRows) page->shown.around.push_back(row);
            }
            MarkMine(*page);
          });
}

void OnlineGameServices::MarkMine(Page& page) const {
  for (auto* rows : {&page.shown.top, &page.shown.around}) {
    // Sets every row afresh, so an old mark cannot linger; while the rank is unknown, no row is
    // the player's.
    for (BoardRow& row : *rows) row.mine = page.myRank && row.rank == *page.myRank;
  }
  // Rows around the player are shown only below a full top list.
  if (page.shown.state != BoardPage::State::Ready || !page.myRank || *page.myRank <= kBoardRows) {
    page.shown.around.clear();
  }
}

BoardPage OnlineGameServices::Board(const std::string& leaderboardId, BoardSpan span) const {
  const auto found = pages_.find({leaderboardId, span});
  // A page not asked for, or cleared since, reads as a default one. The time to the reset is
  // worked out at each call, so it counts down without a new request.
  BoardPage page = found != pages_.end() ? found->second.shown : BoardPage{};
  const std::int64_t now = setup_.now();
  if (const auto end = SpanEnd(span, now)) page.resetsIn = *end - now;
  return page;
}

void OnlineGameServices::DrawNewName(Completion done) {
  calls_.Record("games.newName");
  if (!account_) {
    Refuse(std::move(done));
    return;
  }
  Request("POST", "/v1/players/me/name", "", true,
          [this, done = std::move(done)](HttpResponse response) {
            const auto player = Ok(response) ? protocol::DecodePlayer(response.body) : std::nullopt;
            // An account deleted while the request was out must not be written back to the store.
            const bool success = player && account_;
            if (success) {
              account_->name = player->name;
              accounts_.Save(*account_);
              // Loaded rows still carry the old name, and answers under way would be searched for
              // the new one, so both are let go.
              pages_.clear();
            } else {
              Failed("new name", response);
            }
            done(success);
          });
}

void OnlineGameServices::DeleteOnlineAccount(Completion done) {
  calls_.Record("games.deleteAccount");
  if (!account_) {
    Refuse(std::move(done));
    return;
  }
  Request("DELETE", "/v1/players/me", "", true,
          [this, done = std::move(done)](HttpResponse response) {
            // Gone already counts as gone.
            const bool success = Ok(response) || Refused(response);
            if (success) {
              account_.reset();
              accounts_.Remove();
              // Otherwise Tick would send the old account's reports under the next one.
              store_.ClearOutbox();
              authenticated_ = false;
              pages_.clear();
              CloseLeaderboard();
            } else {
              Failed("deleting the account", response);
            }
            done(success);
          });
}

// Status 0 has no HTTP code to show, so the client's own reason is used; a 503 to a report reads
// "report: HTTP 503". The text stays until the next failure, as a success does not clear it.
void OnlineGameServices::Failed(const std::string& what, const HttpResponse& response) {
  lastError_ = what + ": " +
               (response.status == 0 ? response.error : "HTTP " + std::to_string(response.status));
  Debug(lastError_);
}

OnlineStatus OnlineGameServices::Status() const {
  return {setup_.server, account_ ? account_->playerId : "", account_ ? account_->name : "",
          static_cast<std::int64_t>(store_.Outbox().size()), lastError_};
}

}  // namespace rollway
