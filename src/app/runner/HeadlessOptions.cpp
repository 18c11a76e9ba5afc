/*
 * Turns the arguments after --headless into a HeadlessOptions. Each table row pairs a name and
 * help text with a setter that stores the value, some after checking it; ParseCommandLine finds
 * the row for each argument and runs its setter in command-line order. What depends on more than
 * one option, and the server address, is settled once all arguments are read. A refused value
 * leaves as a UsageError, which RunHeadless reports with status 2.
 */
#include "app/runner/HeadlessOptions.h"

#include "app/runner/NumberParsing.h"
#include "app/runner/ServerAddress.h"
#include "app/runner/UsageError.h"

namespace rollway {
namespace {

// Both limits are themselves allowed. Text that is no whole number and a number out of range give
// the same message, which states the range.
std::int64_t RequireInteger(std::string_view option, const std::string& value, std::int64_t min,
                            std::int64_t max) {
  const auto parsed = ParseInteger(value);
  if (!parsed || *parsed < min || *parsed > max) {
    throw UsageError("option " + std::string(option) + ": " + Quoted(value) +
                     " is not a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
  }
  return *parsed;
}

// "WxH", each side a whole number of pixels that a GL surface can have.
void SetSize(HeadlessOptions& options, const std::string& value) {
  constexpr std::int64_t kMin = 16;
  constexpr std::int64_t kMax = 8192;
  // Splits at the first 'x': "720x1280" gives 720 and 1280. With no 'x' both sides stay empty, and
  // "1x2x3" fails because "2x3" is no whole number.
  const auto x = value.find('x');
  const auto width = x == std::string::npos ? std::nullopt : ParseInteger(value.substr(0, x));
  const auto height = x == std::string::npos ? std::nullopt : ParseInteger(value.substr(x + 1));
  if (!width || !height || *width < kMin || *width > kMax || *height < kMin || *height > kMax) {
    throw UsageError("option --size: " + Quoted(value) +
                     " is not WIDTHxHEIGHT in pixels, each from " + std::to_string(kMin) + " to " +
                     std::to_string(kMax));
  }
  // The range check above comes first, so neither cast can lose digits.
  options.width = static_cast<int>(*width);
  options.height = static_cast<int>(*height);
}

const HeadlessOption kOptions[] = {
    {"--script", "FILE", "commands to play, one a line (at most 1 MiB)",
     SetPath<&HeadlessOptions::script>},
    {"--frames", "N", "stop after N frames (default: at the script's end)",
     [](HeadlessOptions& o, const std::string& v) {
       // Zero frames is accepted, and differs from leaving the option out, which keeps `frames`
       // empty.
       o.frames = RequireInteger("--frames", v, 0, kMaxRunFrames);
     }},
    {"--dt", "SECONDS", "real duration of a frame (default 1/60)",
     [](HeadlessOptions& o, const std::string& v) {
       const auto dt = ParseFloat(v);
       // ParseFloat has already refused infinities and NaN, so these two comparisons are enough to
       // bound the value.
       if (!dt || *dt <= 0.0f || *dt > 1.0f) {
         throw UsageError("option --dt: " + Quoted(v) +
                          " is not a frame time above 0 and up to 1 s");
       }
       o.dt = *dt;
     }},
    {"--seed", "N", "seed of the game's random numbers (default 1)",
     [](HeadlessOptions& o, const std::string& v) {
       // The upper limit keeps the cast exact: 4294967295 passes, while 4294967296 is refused
       // instead of wrapping to 0.
       o.seed = static_cast<std::uint32_t>(RequireInteger("--seed", v, 0, UINT32_MAX));
     }},
    {"--data-dir", "DIR", "the game's data folder", SetPath<&HeadlessOptions::dataDir>},
    {"--log", "FILE", "write the debug log to FILE", SetPath<&HeadlessOptions::log>},
    {"--summary", "FILE", "write the end state as JSON to FILE",
     SetPath<&HeadlessOptions::summary>},
    {"--frame-log", "FILE", "write one timed line per frame to FILE",
     SetPath<&HeadlessOptions::frameLog>},
    {"--size", "WxH", "the screen in pixels, for layout, touches and captures (default 720x1280)",
     SetSize},
    {"--offline", "", "the network is not reachable", SetFlag<&HeadlessOptions::offline>},
    {"--running", "", "start as after a restart, with time running",
     SetFlag<&HeadlessOptions::running>},
    {"--sound", "", "play sound through the sound device, in real time",
     SetFlag<&HeadlessOptions::sound>},
    {"--autoplay", "", "a bot plays the run", SetFlag<&HeadlessOptions::autoplay>},
    {"--continue", "", "with --autoplay: press \"Save Me\" 60 frames after every game over",
     SetFlag<&HeadlessOptions::continueAfterGameOver>},
    {"--signin", "fail|succeed", "how the local game services answer a sign-in (default succeed)",
     [](HeadlessOptions& o, const std::string& v) {
       // Matched exactly, so "Fail" is refused too.
       if (v != "fail" && v != "succeed") {
         throw UsageError("option --signin: " + Quoted(v) + " is neither fail nor succeed");
       }
       o.signInFails = v == "fail";
     }},
    {"--server", "URL", "play online on rollway-server at URL (also ROLLWAY_SERVER)",
     SetPath<&HeadlessOptions::server>},
    {"--verbose", "", "the service layers' debug lines on stderr",
     SetFlag<&HeadlessOptions::verbose>},
    {"--analytics-status", "NAME",
     "the analytics dependency status (default Available, the only usable one)",
     [](HeadlessOptions& o, const std::string& v) { o.analyticsStatus = v; }},
};

}  // namespace

// The span views a static array, so it stays valid after the call.
std::span<const HeadlessOption> HeadlessOptionTable() { return kOptions; }

HeadlessOptions ParseHeadlessOptions(std::span<const std::string> args) {
  HeadlessOptions options = ParseCommandLine(HeadlessOptionTable(), args);
  // Checked after the whole line is read, so --continue may stand before --autoplay.
  if (options.continueAfterGameOver && !options.autoplay) {
    throw UsageError("option --continue needs --autoplay");
  }
  // Runs even when --server is absent, with an empty optional as its argument.
  options.server = ServerAddress(options.server);
  return options;
}

}  // namespace rollway
