#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "app/runner/UsageError.h"
#include "platform/TextForm.h"

namespace rollway {

// One command-line option of a mode. `value` names the option's value ("" for a flag); `set`
// gets the value (empty for a flag) and throws UsageError when it is unusable.
template <class Options>
struct CommandLineOption {
  std::string_view name;
  std::string_view value;
  std::string_view help;
  std::function<void(Options&, const std::string&)> set;
};

template <class T>
struct OptionsOf;
template <class Options, class Field>
struct OptionsOf<Field Options::*> {
  using Type = Options;
};

// Setters for the common rows: a path (or any text) stored as given, a flag switched on.
template <auto Member>
void SetPath(typename OptionsOf<decltype(Member)>::Type& options, const std::string& value) {
  options.*Member = value;
}
template <auto Member>
void SetFlag(typename OptionsOf<decltype(Member)>::Type& options, const std::string&) {
  options.*Member = true;
}

inline std::string Quoted(const std::string& text) { return "'" + Printable(text) + "'"; }

// Reads `args` by the table. Throws UsageError naming the bad option; an option given twice is
// an error, and an unknown one points to the usage.
template <class Options>
Options ParseCommandLine(std::span<const CommandLineOption<Options>> table,
                         std::span<const std::string> args) {
  Options options;
  std::set<std::string_view> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto option = std::ranges::find(table, arg, &CommandLineOption<Options>::name);
    if (option == table.end()) {
      throw UsageError("unknown option " + Quoted(arg) + " (rollway --help lists them)");
    }
    if (!seen.insert(option->name).second) throw UsageError("option " + arg + " is given twice");
    std::string value;
    if (!option->value.empty()) {
      if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
      value = args[++i];
      if (value.empty()) throw UsageError("option " + arg + " needs a non-empty value");
    }
    option->set(options, value);
  }
  return options;
}

}  // namespace rollway
