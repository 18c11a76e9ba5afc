/*
 * Turns the command line into a ServerOptions in one pass over the arguments. Each option but
 * --help takes the argument after it as its value, and numbers, board ids and HOST:PORT are
 * checked on the spot, with std::invalid_argument for the first one refused. A repeated option
 * replaces its earlier value, except --cors-origin, which adds to a list. What depends on two
 * options together is checked after the loop.
 */
#include "server/ServerOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace rollway::server {
namespace {

// A score shares its 53-bit sorted-set number with the time it was made (see ScoreOrder.h).
constexpr std::int64_t kLargestMaxScore = (std::int64_t{1} << 21) - 1;

// The whole text must be the number: "", "10x" and " 10" are refused, as is a value too large for
// the type. The range tests are written negated so that a NaN, which fails every comparison, is
// refused as well.
template <typename Number>
Number ParseNumber(std::string_view option, std::string_view text, Number min, Number max) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value >= min) ||
      !(value <= max)) {
    throw std::invalid_argument(std::string(option) + ": expected a number from " +
                                std::to_string(min) + " to " + std::to_string(max) + ", got \"" +
                                std::string(text) + "\"");
  }
  return value;
}

// Spelled-out ranges keep the answer independent of the locale, and uppercase letters are refused.
bool IsBoardId(std::string_view id) {
  return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

const char* ServerOptions::Usage() {
  return R"(Usage: rollway-server [options]
The online leaderboard service: accounts and daily, weekly and all-time boards on Redis.

  --listen HOST:PORT         where to serve HTTP (default 127.0.0.1:8420; port 0 picks one)
  --redis URL                redis://HOST:PORT (default redis://127.0.0.1:6379) or
                             redis-cluster://H1:P1,H2:P2,...
  --boards ID,...            the boards that exist (default rollway_best_scores)
  --max-score N              the highest score a report may carry (default 1000000)
  --admin-token-file FILE    the token that may hide players (without it, no one may)
  --min-replica-acks N       acknowledge a report only once N replicas have it (default 0)
  --tls-cert FILE --tls-key FILE
                             serve HTTPS with this certificate and key
  --cors-origin ORIGIN       a web page origin that may call the API (repeatable)
  --report-rate PER_S,BURST  reports per player and second, and at once (default 1,5)
  --account-rate PER_MIN     accounts per client address and minute (default 10)
  --help                     this text
)";
}

ServerOptions ServerOptions::Parse(const std::vector<std::string>& arguments) {
  ServerOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // This comes before the test for a value because --help takes none. Parsing goes on
    // afterwards, so a bad option later on the line still throws.
    if (option == "--help") {
      options.help = true;
      continue;
    }
    if (i + 1 >= arguments.size()) {
      throw std::invalid_argument(option.starts_with("--") ? option + ": needs a value"
                                                           : "unknown argument \"" + option + "\"");
    }
    // Moving the index here consumes the value, so it is not read as an option even when it begins
    // with "--".
    const std::string& value = arguments[++i];
    if (option == "--listen") {
      // The last colon splits, so a host may hold colons itself: "::1:8420" gives "::1" and 8420.
      // An empty host is refused.
      const size_t colon = value.rfind(':');
      if (colon == std::string::npos || colon == 0) {
        throw std::invalid_argument("--listen: expected HOST:PORT, got \"" + value + "\"");
      }
      options.listenHost = value.substr(0, colon);
      options.listenPort =
          ParseNumber<int>(option, std::string_view(value).substr(colon + 1), 0, 65535);
    } else if (option == "--redis") {
      options.redis = value;
    } else if (option == "--boards") {
      // The default board goes first, so the list given replaces it instead of adding to it.
      options.boards.clear();
      std::string_view rest = value;
      while (true) {
        const size_t comma = rest.find(',');
        // Without a comma the length is npos and the id is all that remains. "a,b" gives "a" and
        // then "b"; "a," gives "a" and then an empty id, which is refused.
        const std::string_view id = rest.substr(0, comma);
        if (!IsBoardId(id)) {
          throw std::invalid_argument("--boards: \"" + std::string(id) +
                                      "\" is not a board id (a-z, 0-9, _ and -)");
        }
        options.boards.emplace_back(id);
        if (comma == std::string_view::npos) {
          break;
        }
        rest = rest.substr(comma + 1);
      }
    } else if (option == "--max-score") {
      // The bound keeps an encoded score exact in a double: (2^21 - 1) * 2^32 plus a time part of
      // at most 2^32 - 1 is 2^53 - 1.
      options.maxScore = ParseNumber<std::int64_t>(option, value, 0, kLargestMaxScore);
    } else if (option == "--admin-token-file") {
      options.adminTokenFile = value;
    } else if (option == "--min-replica-acks") {
      options.minReplicaAcks = ParseNumber<int>(option, value, 0, 16);
    } else if (option == "--tls-cert") {
      options.tlsCert = value;
    } else if (option == "--tls-key") {
      options.tlsKey = value;
    } else if (option == "--cors-origin") {
      options.corsOrigins.push_back(value);
    } else if (option == "--report-rate") {
      const size_t comma = value.find(',');
      if (comma == std::string::npos) {
        throw std::invalid_argument("--report-rate: expected PER_S,BURST, got \"" + value + "\"");
      }
      // "0.5,10" means one report every two seconds on average and ten at once. A second comma
      // would land in the burst text and be refused there.
      options.reportRate.perSecond =
          ParseNumber<double>(option, std::string_view(value).substr(0, comma), 0.001, 1e9);
      options.reportRate.burst =
          ParseNumber<int>(option, std::string_view(value).substr(comma + 1), 1, 1000000000);
    } else if (option == "--account-rate") {
      options.accountsPerMinute = ParseNumber<double>(option, value, 0.001, 1e9);
    } else {
      throw std::invalid_argument("unknown option \"" + option + "\"");
    }
  }
  // Only here are both known, since either may come first on the line.
  if (options.tlsCert.has_value() != options.tlsKey.has_value()) {
    throw std::invalid_argument("--tls-cert and --tls-key go together");
  }
  return options;
}

}  // namespace rollway::server
