/*
 * Puts the help text together from sections of two-column rows. The rows for options and script
 * commands are built from the tables declared in the included headers, so a new entry there shows
 * up here by itself, while the usage forms and the key list are written out by hand. UsageText
 * then lays out each section with its own column width.
 */
#include "app/Usage.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "app/runner/HeadlessOptions.h"
#include "app/runner/Script.h"
#include "app/window/WindowedOptions.h"

namespace rollway {
namespace {

using Row = std::pair<std::string, std::string>;  // what to type, what it does

struct Section {
  std::string title;
  std::vector<Row> rows;
};

// Works for either option table, as long as its entries have a name, a value and a help text.
template <class Options>
std::vector<Row> OptionRows(std::span<const CommandLineOption<Options>> table) {
  std::vector<Row> rows;
  for (const auto& option : table) {
    std::string typed(option.name);
    // An option with an empty value is shown by its name alone.
    if (!option.value.empty()) typed += " " + std::string(option.value);
    rows.emplace_back(typed, option.help);
  }
  return rows;
}

// A command with alternative forms ("touch began X Y | moved DX DY") gets a line per form.
std::vector<Row> ScriptRows() {
  std::vector<Row> rows;
  for (const ScriptCommandInfo& command : ScriptCommandTable()) {
    std::string_view usage = command.usage;
    // Cuts one form off the front per turn. "touch began X Y | moved DX DY" gives "touch began X
    // Y" first and then "touch moved DX DY": the later forms lack the command's name, so it is put
    // back. An empty usage gives no row.
    for (bool first = true; !usage.empty(); first = false) {
      const auto bar = usage.find(" | ");
      const std::string_view form = usage.substr(0, bar);
      rows.emplace_back((first ? "" : std::string(command.name) + " ") + std::string(form),
                        command.help);
      // The 3 skips " | "; without another bar the rest becomes empty and the loop ends.
      usage = bar == std::string_view::npos ? std::string_view() : usage.substr(bar + 3);
    }
  }
  return rows;
}

// This is text only and binds no keys, so it has to be kept in line with the input handling by
// hand.
const std::vector<Row> kControls = {
    {"arrows, A D, d-pad, stick", "steer"},
    {"Space, W, Up, gamepad A", "jump; on a menu, Space and A press Play"},
    {"Enter", "Play (\"Save Me\" after a game over)"},
    {"Esc, P, gamepad Start", "pause, or Play from a menu (Start also \"Save Me\")"},
    {"R, gamepad X", "Restart, on a menu that shows it"},
    {"M, gamepad Y", "the sound switch, on a menu"},
    {"S", "Share, on the pause or game-over menu"},
    {"L", "the leaderboard, on a menu"},
    {"gamepad B, Esc", "close the store or leaderboard screen"},
    {"F11, Alt+Enter", "fullscreen on or off"},
    {"F12", "screenshot into the data folder"},
    {"Ctrl+Q", "quit"},
};

}  // namespace

std::string UsageText() {
  const std::vector<Section> sections = {
      {"Usage",
       {{"rollway [OPTION...]", "play in a window"},
        {"rollway --headless [OPTION...]", "play with no window, driven by a script"},
        {"rollway --help", "print this help and exit"}}},
      {"Window options", OptionRows(WindowedOptionTable())},
      {"Headless options", OptionRows(HeadlessOptionTable())},
      {"Script commands (one a line, # starts a comment)", ScriptRows()},
      {"Keys in the window", kControls},
  };
  std::string text;
  for (const Section& section : sections) {
    // Measured per section, so a long option does not push the key list to the right. Sizes are in
    // bytes, so the first column lines up only with plain ASCII.
    std::size_t column = 0;
    for (const Row& row : section.rows) column = std::max(column, row.first.size());
    if (!text.empty()) text += '\n';
    text += section.title + ":\n";
    for (const auto& [typed, does] : section.rows) {
      // The widest key entry has 25 characters, so "Ctrl+Q" with 6 is followed by 25 - 6 + 2 = 21
      // spaces; the widest itself still gets 2.
      text += "  " + typed + std::string(column - typed.size() + 2, ' ') + does + '\n';
    }
  }
  return text;
}

}  // namespace rollway
