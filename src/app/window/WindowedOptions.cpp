#include "app/window/WindowedOptions.h"

namespace rollway {
namespace {

const WindowedOption kOptions[] = {
    {"--data-dir", "DIR", "keep progress, screenshots and the window's place in DIR",
     SetPath<&WindowedOptions::dataDir>},
    {"--log", "FILE", "write the debug log to FILE", SetPath<&WindowedOptions::log>},
    {"--frame-log", "FILE", "write one timed line per frame to FILE",
     SetPath<&WindowedOptions::frameLog>},
    {"--show-fps", "", "show the frame rate and the CPU time per frame in the title",
     SetFlag<&WindowedOptions::showFps>},
};

}  // namespace

std::span<const WindowedOption> WindowedOptionTable() { return kOptions; }

WindowedOptions ParseWindowedOptions(std::span<const std::string> args) {
  return ParseCommandLine(WindowedOptionTable(), args);
}

}  // namespace rollway
