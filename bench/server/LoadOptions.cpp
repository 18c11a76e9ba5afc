/*
 * Reads the load benchmark's own options out of the command line and closes the gaps they leave in
 * argv. Bad input of the kinds checked here ends in std::invalid_argument, whose text main prints.
 */
#include "server/LoadOptions.h"

#include <stdexcept>
#include <string_view>

namespace rollway::bench {
namespace {

// "a,b" gives "a" and "b"; empty text gives one empty part, not none.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // On the last part `comma` is npos, so the length is large enough for substr to run to the
    // end.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

int Positive(const std::string& name, const std::string& text) {
  size_t end = 0;
  int value = 0;
  try {
    value = std::stoi(text, &end);
  } catch (const std::exception&) {
    end = 0;
  }
  // stoi stops at the first non-digit: "12x" leaves `end` at 2 of 3 and is refused. Empty text
  // passes the length test but fails on the value 0.
  if (end != text.size() || value <= 0) throw std::invalid_argument(name + " needs a number > 0");
  return value;
}

}  // namespace

LoadOptions LoadOptions::Parse(int& argc, char** argv) {
  LoadOptions options;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    const bool ours = name == "--url" || name == "--redis" || name == "--boards" ||
                      name == "--clients" || name == "--seconds" || name == "--players" ||
                      name == "--reports-per-read";
    if (!ours) {
      // `kept` never passes `i`, so no unread argument is overwritten. With `--clients 8 --other`,
      // `--other` moves from 3 to 1 and argc becomes 2.
      argv[kept++] = argv[i];
      continue;
    }
    if (i + 1 == argc) throw std::invalid_argument(std::string(name) + " needs a value");
    const std::string value = argv[++i];
    if (name == "--url") options.urls = SplitCommas(value);
    if (name == "--redis") options.redis = value;
    if (name == "--boards") options.boards = SplitCommas(value);
    if (name == "--clients") options.clients = Positive("--clients", value);
    if (name == "--seconds") options.seconds = Positive("--seconds", value);
    if (name == "--players") options.playersPerClient = Positive("--players", value);
    if (name == "--reports-per-read")
      options.reportsPerRead = Positive("--reports-per-read", value);
  }
  argc = kept;
  if (options.urls.empty() || options.redis.empty()) {
    throw std::invalid_argument(
        "usage: LoadBench --url http://HOST:PORT[,URL...] --redis redis://HOST:PORT "
        "[--clients N] [--seconds S] [--boards ID,...] [--players PER_CLIENT] "
        "[--reports-per-read K]");
  }
  return options;
}

}  // namespace rollway::bench
