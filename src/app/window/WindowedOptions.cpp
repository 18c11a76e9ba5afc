#include "app/window/WindowedOptions.h"

#include <algorithm>
#include <vector>

#include "app/runner/UsageError.h"

namespace rollway {

std::span<const WindowedOption> WindowedOptionTable() {
  static const std::vector<WindowedOption> table = {
      {"--data-dir", "DIR", "keep progress, screenshots and the window's place in DIR",
       [](WindowedOptions& o, const std::string& v) { o.dataDir = v; }},
      {"--log", "FILE", "write every debug-log line to FILE",
       [](WindowedOptions& o, const std::string& v) { o.log = v; }},
      {"--frame-log", "FILE", "write one line per frame to FILE: frame, wall and CPU microseconds",
       [](WindowedOptions& o, const std::string& v) { o.frameLog = v; }},
      {"--show-fps", "", "show the frame rate and the CPU time per frame in the title",
       [](WindowedOptions& o, const std::string&) { o.showFps = true; }},
  };
  return table;
}

WindowedOptions ParseWindowedOptions(std::span<const std::string> args) {
  WindowedOptions options;
  const auto table = WindowedOptionTable();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto found =
        std::ranges::find_if(table, [&](const WindowedOption& o) { return o.name == args[i]; });
    if (found == table.end()) {
      throw UsageError("unknown option '" + args[i] + "' (rollway --help lists them)");
    }
    std::string value;
    if (!found->value.empty()) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        throw UsageError("option " + args[i] + " needs a value (" + std::string(found->value) +
                         ")");
      }
      value = args[++i];
    }
    found->set(options, value);
  }
  return options;
}

}  // namespace rollway
