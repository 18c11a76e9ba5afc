/*
 * With no buffer set, every character streamed reaches overflow, which gathers a line and sends it
 * to the browser's console at its newline.
 */
#include "app/web/ConsoleDebug.h"

#include <emscripten/emscripten.h>

namespace rollway {
namespace {

// clang-format off
EM_JS(void, ConsoleDebugLine, (const char* line), {
  console.debug(UTF8ToString(line));
});
// clang-format on

}  // namespace

ConsoleDebug::Lines::int_type ConsoleDebug::Lines::overflow(int_type c) {
  // Returning eof would signal failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  if (traits_type::to_char_type(c) == '\n') {
    ConsoleDebugLine(line_.c_str());
    line_.clear();
  } else {
    line_ += traits_type::to_char_type(c);
  }
  return c;
}

}  // namespace rollway
