/*
 * Encodes preference maps as text records and decodes them again, then checks that damaged records
 * give up their sound entries and raise the damage flag.
 */
#include <climits>
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "host/storage/PreferencesRecord.h"

namespace rollway {
namespace {

using Values = std::map<std::string, std::int32_t, std::less<>>;

TEST(PreferencesRecordTest, RoundTripsEveryValueAndAwkwardKeys) {
  const Values values = {{"score", 41},
                         {"stars", 0},
                         {"min", INT32_MIN},
                         {"max", INT32_MAX},
                         {"a \"quoted\"\nkey", -7},
                         {"Ball Skin (2)", 1}};
  // Starts as true, so the test passes only if decoding a sound record clears it.
  bool damaged = true;
  EXPECT_EQ(DecodePreferences(EncodePreferences(values), damaged), values);
  EXPECT_FALSE(damaged);
}

TEST(PreferencesRecordTest, AnEmptyStoreIsAnEmptyRecord) {
  bool damaged = true;
  EXPECT_TRUE(DecodePreferences(EncodePreferences({}), damaged).empty());
  EXPECT_FALSE(damaged);
}

TEST(PreferencesRecordTest, KeepsWhatIsSoundAndReportsTheRest) {
  struct Case {
    const char* record;
    Values kept;
  };
  // An unclosed object loses even its readable score, but a wrong value inside a whole object
  // costs just that key. Fractions are not rounded, and 2147483648 and -2147483649, one step
  // outside 32 bits, are dropped while -2147483648 is kept.
  const Case cases[] = {
      {"", {}},
      {"not json", {}},
      {"[1, 2]", {}},
      {"{\"score\": 3", {}},
      {"{\"score\": 3, \"stars\": \"many\"}", {{"score", 3}}},
      {"{\"score\": 2.5, \"stars\": 4}", {{"stars", 4}}},
      {"{\"big\": 2147483648, \"small\": -2147483649, \"ok\": -2147483648}", {{"ok", INT32_MIN}}},
      {"{\"volume\": null, \"ambient\": true, \"wall\": {}}", {}},
  };
  for (const Case& c : cases) {
    bool damaged = false;
    EXPECT_EQ(DecodePreferences(c.record, damaged), c.kept) << c.record;
    EXPECT_TRUE(damaged) << c.record;
  }
}

}  // namespace
}  // namespace rollway
