/*
 * Turns the map of integers into one line of JSON and back. Decoding never gives up on the whole
 * record for one bad entry: it keeps what fits and reports the rest through the flag.
 */
#include "host/storage/PreferencesRecord.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace rollway {

std::string EncodePreferences(const std::map<std::string, std::int32_t, std::less<>>& values) {
  nlohmann::json record = nlohmann::json::object();
  for (const auto& [key, value] : values) record[key] = value;
  // With the replace handler a key that is not valid UTF-8 gets U+FFFD for its bad bytes; by
  // default dump would throw.
  return record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::map<std::string, std::int32_t, std::less<>> DecodePreferences(std::string_view record,
                                                                   bool& damaged) {
  damaged = false;
  std::map<std::string, std::int32_t, std::less<>> values;
  const nlohmann::json parsed = nlohmann::json::parse(record, nullptr, /*allow_exceptions=*/false);
  // Text that fails to parse comes back as a discarded value, which is no object either, so this
  // one test covers both.
  if (!parsed.is_object()) {
    damaged = true;
    return values;
  }
  for (const auto& [key, value] : parsed.items()) {
    // 2147483648 is one past the maximum and is dropped; so is 1.0, which JSON holds as a float.
    if (!value.is_number_integer() || value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      damaged = true;
      continue;
    }
    values.emplace(key, value.get<std::int32_t>());
  }
  return values;
}

}  // namespace rollway
