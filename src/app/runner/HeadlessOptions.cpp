#include "app/runner/HeadlessOptions.h"

#include <functional>
#include <map>

#include "app/runner/NumberParsing.h"
#include "app/runner/UsageError.h"

namespace rollway {
namespace {

using Setter = std::function<void(HeadlessOptions&, const std::string&)>;

std::int64_t RequireInteger(const std::string& option, const std::string& value, std::int64_t min,
                            std::int64_t max) {
  const auto parsed = ParseInteger(value);
  if (!parsed || *parsed < min || *parsed > max) {
    throw UsageError("option " + option + ": '" + value + "' is not a whole number from " +
                     std::to_string(min) + " to " + std::to_string(max));
  }
  return *parsed;
}

const std::map<std::string, Setter>& ValueOptions() {
  static const std::map<std::string, Setter> options = {
      {"--script", [](HeadlessOptions& o, const std::string& v) { o.script = v; }},
      {"--frames",
       [](HeadlessOptions& o, const std::string& v) {
         o.frames = RequireInteger("--frames", v, 0, 100'000'000);
       }},
      {"--dt",
       [](HeadlessOptions& o, const std::string& v) {
         const auto dt = ParseFloat(v);
         if (!dt || *dt <= 0.0f || *dt > 1.0f) {
           throw UsageError("option --dt: '" + v + "' is not a frame time above 0 and up to 1 s");
         }
         o.dt = *dt;
       }},
      {"--seed",
       [](HeadlessOptions& o, const std::string& v) {
         o.seed = static_cast<std::uint32_t>(RequireInteger("--seed", v, 0, UINT32_MAX));
       }},
      {"--data-dir", [](HeadlessOptions& o, const std::string& v) { o.dataDir = v; }},
      {"--log", [](HeadlessOptions& o, const std::string& v) { o.log = v; }},
      {"--summary", [](HeadlessOptions& o, const std::string& v) { o.summary = v; }},
      {"--frame-log", [](HeadlessOptions& o, const std::string& v) { o.frameLog = v; }},
  };
  return options;
}

}  // namespace

HeadlessOptions ParseHeadlessOptions(std::span<const std::string> args) {
  HeadlessOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--offline") {
      options.offline = true;
    } else if (arg == "--running") {
      options.running = true;
    } else if (arg == "--sound") {
      options.sound = true;
    } else if (arg == "--autoplay") {
      options.autoplay = true;
    } else if (auto found = ValueOptions().find(arg); found != ValueOptions().end()) {
      if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
      const std::string& value = args[++i];
      if (value.empty()) throw UsageError("option " + arg + " needs a non-empty value");
      found->second(options, value);
    } else {
      throw UsageError("unknown option '" + arg + "'");
    }
  }
  return options;
}

}  // namespace rollway
