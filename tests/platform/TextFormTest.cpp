/*
 * Pins down the exact text made from numbers, vectors, colours and raw bytes, and checks a few
 * maths helpers and the random generator. The text tests are tables of an input and its expected
 * string, compared character by character. The random test runs two generators with one seed side
 * by side, so it covers both the ranges and the repeatability.
 */
#include <gtest/gtest.h>

#include "platform/MathUtil.h"
#include "platform/Random.h"
#include "platform/TextForm.h"

namespace rollway {
namespace {

TEST(TextFormTest, FloatsUseTheShortestExactForm) {
  // Negative zero loses its sign, and a large value such as 1e20 takes the exponent form.
  const std::pair<float, const char*> cases[] = {
      {10.0f, "10"}, {0.1f, "0.1"}, {-2.5f, "-2.5"}, {0.0f, "0"}, {1e20f, "1e+20"}, {-0.0f, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(ToText(value), text);
}

TEST(TextFormTest, OtherValues) {
  EXPECT_EQ(ToText(Vector3{-1.0f, 0.5f, 10.0f}), "(-1, 0.5, 10)");
  // The longest floats and a negative zero, in one line.
  EXPECT_EQ(ToText(Vector3{-0.0f, -1.17549435e-38f, -3.40282347e+38f}),
            "(0, -1.1754944e-38, -3.4028235e+38)");
  EXPECT_EQ(ToText(Color{1.0f, 0.5f, 0.0f, 1.0f}), "RGBA(1, 0.5, 0, 1)");
  EXPECT_EQ(ToText(true), "true");
  EXPECT_EQ(ToText(std::int32_t{-7}), "-7");
  EXPECT_EQ(ToText(static_cast<const Component*>(nullptr)), "null");
}

TEST(TextFormTest, ShortNumbersKeepSixDigitsThenTruncateToOneDecimal) {
  // Decimals are cut, not rounded: 1'999'999 gives 1.9M, not 2.0M. The lowest value is written as
  // a subtraction because 2'147'483'648 does not fit a 32-bit int.
  const struct {
    std::int32_t value;
    const char* text;
  } cases[] = {{0, "0"},
               {999'999, "999999"},
               {1'000'000, "1.0M"},
               {1'999'999, "1.9M"},
               {999'999'999, "999.9M"},
               {2'147'483'647, "2.1B"},
               {-2'147'483'647 - 1, "-2.1B"}};
  for (const auto& c : cases) EXPECT_EQ(ToShortText(c.value), c.text) << c.value;
}

TEST(TextFormTest, BytesThatAreNotUtf8AreEscapedAndTheRestKept) {
  using namespace std::string_literals;
  struct Case {
    std::string text, utf8, printable;
  };
  // The literal after \xff is split because b is a hex digit and would be read as part of the
  // escape. The s suffix keeps the bytes after the NUL.
  const Case cases[] = {
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb2"},
      {"a\xff"
       "b",
       "a\\xff"
       "b",
       "a\\xff"
       "b"},
      {"\xc0\xaf", "\\xc0\\xaf", "\\xc0\\xaf"},                              // overlong slash
      {"\xed\xa0\x80", "\\xed\\xa0\\x80", "\\xed\\xa0\\x80"},                // lone surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80", "\\xf4\\x90\\x80\\x80"},  // above U+10FFFF
      {"cut \xe2\x82", "cut \\xe2\\x82", "cut \\xe2\\x82"},                  // sequence cut short
      {"nul\0end\n"s, "nul\0end\n"s, "nul\\x00end\\x0a"},                    // never cut at a NUL
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeInvalidUtf8(c.text), c.utf8) << c.printable;
    EXPECT_EQ(Printable(c.text), c.printable);
  }
}

TEST(MathTest, ApproximateZeroUsesTheSquaredTolerance) {
  // The squared lengths are 1e-12 here and 4e-10 below, so the tolerance must lie between them.
  EXPECT_TRUE(IsApproximatelyZero({0.000001f, 0.0f, 0.0f}));
  EXPECT_FALSE(IsApproximatelyZero({0.00002f, 0.0f, 0.0f}));
  EXPECT_EQ(Lerp(Vector3{0, 0, 0}, Vector3{2, 0, 0}, 1.5f), (Vector3{2, 0, 0})) << "t clamps";
}

TEST(RandomTest, DrawsStayInRangeAndRepeatForTheSameSeed) {
  Random a(7), b(7);
  for (int i = 0; i < 10000; ++i) {
    // Both generators must make the same draws in the same order, or their sequences drift apart.
    // The integer range leaves out its upper bound, while the float ranges below may reach theirs.
    const std::int32_t n = a.Range(3);
    EXPECT_EQ(n, b.Range(3));
    ASSERT_GE(n, 0);
    ASSERT_LT(n, 3);
    const float v = a.Value();
    EXPECT_EQ(v, b.Value());
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = a.Range(-2.0f, 5.0f);
    EXPECT_EQ(r, b.Range(-2.0f, 5.0f));
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 5.0f);
  }
}

}  // namespace
}  // namespace rollway
