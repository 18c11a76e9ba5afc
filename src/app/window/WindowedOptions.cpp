/*
 * Binds each option to the field it fills, then parses by handing that table to the generic
 * ParseCommandLine and passing the resulting server value through ServerAddress.
 */
#include "app/window/WindowedOptions.h"

#include "app/runner/ServerAddress.h"

namespace rollway {
namespace {

// The setters name their member at compile time, so a new option needs a field in WindowedOptions
// and a row here, placed where the usage text should list it.
const WindowedOption kOptions[] = {
    {"--data-dir", "DIR", "keep progress, screenshots and the window's place in DIR",
     SetPath<&WindowedOptions::dataDir>},
    {"--log", "FILE", "write the debug log to FILE", SetPath<&WindowedOptions::log>},
    {"--frame-log", "FILE", "write one timed line per frame to FILE",
     SetPath<&WindowedOptions::frameLog>},
    {"--server", "URL", "play online on rollway-server at URL (also ROLLWAY_SERVER)",
     SetPath<&WindowedOptions::server>},
    {"--show-fps", "", "show the frame rate and the CPU time per frame in the title",
     SetFlag<&WindowedOptions::showFps>},
    {"--verbose", "", "the service layers' debug lines on stderr",
     SetFlag<&WindowedOptions::verbose>},
};

}  // namespace

std::span<const WindowedOption> WindowedOptionTable() { return kOptions; }

WindowedOptions ParseWindowedOptions(std::span<const std::string> args) {
  WindowedOptions options = ParseCommandLine(WindowedOptionTable(), args);
  // Runs even when --server was not given, so an absent address is settled here too.
  options.server = ServerAddress(options.server);
  return options;
}

}  // namespace rollway
