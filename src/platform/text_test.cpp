/*
 * Google Test cases pinning down the edge behaviour of the text helpers, plus a few checks of the
 * maths and collection helpers. Table-driven tests stream each input into the failure message, so
 * a failing row names itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <string>
#include <vector>

#include "platform/collections.h"
#include "platform/maths.h"
#include "platform/text.h"

using namespace platform;

namespace {

TEST(Text, LenientIntegers) {
  struct Case {
    const char* text;
    int value;
  };
  // "0x10" stops at the "x" after one 0, and "-%11" is binary 3 negated. "$FFFFFFFF" and
  // "2147483648" show the 32-bit wrap.
  const Case cases[] = {
      {"42", 42},
      {"  \t-17xyz", -17},
      {"+8", 8},
      {"180.5", 180},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"%1011", 11},
      {"-%11", -3},
      {"%102", 2},
      {"$ff", 255},
      {"$1aG", 26},
      {"$FFFFFFFF", -1},
      {"$", 0},
      {"0x10", 0},
      {"\r\n 7\r", 7},
      {"2147483648", INT32_MIN},  // wraps to 32 bits, never undefined
      {"- 5", 0},
      {"007", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(stringToInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(Text, LenientReals) {
  struct Case {
    const char* text;
    double value;
  };
  // "7,5" gives 7 because a comma ends the number. "$10" gives 0 because only stringToInt knows
  // the "$" prefix.
  const Case cases[] = {
      {"1.5", 1.5}, {"  -0.25", -0.25}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"2.5E-1x", 0.25}, {"1e", 1},
      {"1e+", 1},   {"7,5", 7},         {"", 0},   {"abc", 0},  {".", 0},  {"-.", 0},     {"12abc", 12},     {"$10", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(stringToDouble(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::isinf(stringToDouble("1e999")));
  EXPECT_EQ(stringToDouble("1e-999"), 0.0);
  EXPECT_FLOAT_EQ(stringToFloat("0.1"), 0.1f);
}

TEST(Text, TruncationGoesTowardsZero) {
  EXPECT_EQ(truncateToInt(2.7), 2);
  EXPECT_EQ(truncateToInt(-2.7), -2);
  EXPECT_EQ(truncateToInt(-0.5), 0);
  EXPECT_EQ(truncateToInt(1e12), INT32_MAX);
  EXPECT_EQ(truncateToInt(-1e12), INT32_MIN);
  EXPECT_EQ(truncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(Text, TrimCaseReplaceAndPieces) {
  // The bytes 1 and 31 are below 33, so they are trimmed like spaces.
  EXPECT_EQ(trimText("\t \r\n name \x01\x1F"), "name");
  EXPECT_EQ(trimText(" \xA0x\xA0 "), "\xA0x\xA0") << "codes above 127 are not blanks";
  EXPECT_EQ(trimText("   "), "");
  EXPECT_EQ(upperText("Match3-\xE9"), "MATCH3-\xE9");
  EXPECT_EQ(lowerText("ZephyrWick"), "zephyrwick");
  EXPECT_TRUE(sameTextIgnoringCase("Players/INDEX", "players/index"));
  EXPECT_FALSE(sameTextIgnoringCase("a", "ab"));

  EXPECT_EQ(replaceText("a-b-c", "-", "--"), "a--b--c");
  // Hits never overlap: "aaaa" is matched at 0 and 2 only.
  EXPECT_EQ(replaceText("aaaa", "aa", "b"), "bb");
  EXPECT_EQ(replaceText("abc", "", "x"), "abc");

  EXPECT_EQ(stringSplit("a||b", "|"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(stringSplit("|a|", "|"), (std::vector<std::string>{"", "a", ""}));
  EXPECT_EQ(stringSplit("", "|"), (std::vector<std::string>{""}));
  EXPECT_EQ(stringSplit("1, 2", ", "), (std::vector<std::string>{"1", "2"}));

  EXPECT_EQ(fileNamePart("fx/shapes\\spark.png"), "spark.png");
  EXPECT_EQ(fileNamePart("spark.png"), "spark.png");
  EXPECT_EQ(fileNamePart("shapes/"), "");
}

TEST(Text, PositionsAreOneBased) {
  struct Case {
    int position, count;
    const char* expected;
  };
  // On "abcdef": (7, 1) starts past the last character and (3, 0) asks for nothing, so both give
  // "". For (-3, 10) the end is -3 + 10 - 1 = 6 and the start is raised to 1, so the whole text.
  const Case cases[] = {{1, 2, "ab"}, {2, 3, "bcd"},      {4, -1, "def"}, {5, 10, "ef"},
                        {0, 2, "a"},  {-3, 10, "abcdef"}, {7, 1, ""},     {3, 0, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(midText("abcdef", c.position, c.count), c.expected) << c.position << "," << c.count;
  EXPECT_EQ(leftText("abc", 2), "ab");
  EXPECT_EQ(leftText("abc", 9), "abc");
  EXPECT_EQ(rightText("abc", 2), "bc");
  EXPECT_EQ(rightText("abc", 0), "");
  // hexText always pads to eight digits, so the last two are a fixed-width byte form.
  EXPECT_EQ(rightText(hexText(7), 2), "07");
  EXPECT_EQ(hexText(0xABCDEF12u), "ABCDEF12");
  EXPECT_EQ(findText("a=b=c", "="), 2);
  EXPECT_EQ(findText("a=b=c", "=", 3), 4);
  EXPECT_EQ(findText("a=b=c", "x"), 0);
  // The start 10 lies past the end of "abc", so the result is 0 without a search.
  EXPECT_EQ(findText("abc", "c", 10), 0);
  EXPECT_EQ(stringFromInt(-9000000000LL), "-9000000000");
}

// What a file may hold that a terminal would obey comes out as "\xNN"; well-formed UTF-8 that
// names no control stays as it is.
TEST(Text, PrintableTextEscapesWhatATerminalWouldObey) {
  // Expected texts double the backslash, so "\\x1B" is the four characters the escape writes.
  const std::pair<std::string, std::string> cases[] = {
      {"plain words: 1|2", "plain words: 1|2"},
      {"\x1B[2J\x1B]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"tab\tnew\nline\r", "tab\\x09new\\x0Aline\\x0D"},
      {std::string("nul\0del\x7F", 8), "nul\\x00del\\x7F"},
      {"\xC3\x89lise \xE2\x82\xAC \xF0\x9F\x95\xAF", "\xC3\x89lise \xE2\x82\xAC \xF0\x9F\x95\xAF"},
      {"\xC2\x9B"
       "2J \x9B"
       "2J",
       "\\xC2\\x9B"
       "2J \\x9B"
       "2J"},                                                   // CSI as C1, in UTF-8 or alone
      {"\xE0\x80\x9B \xC0\x9B", "\\xE0\\x80\\x9B \\xC0\\x9B"},  // ESC written overlong
      {"\xC9lise \xE2\x82", "\\xC9lise \\xE2\\x82"},            // Latin-1, a cut character
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(printableText(text), shown) << shown;
}

TEST(Maths, DegreesAndRemainders) {
  EXPECT_NEAR(sinDegrees(90), 1.0, 1e-12);
  EXPECT_NEAR(cosDegrees(180), -1.0, 1e-12);
  EXPECT_NEAR(atan2Degrees(1, 0), 90.0, 1e-12) << "y comes first";
  EXPECT_NEAR(atan2Degrees(0, -1), 180.0, 1e-12);
  // The remainder keeps the dividend's sign: -370 gives -10, not 350.
  EXPECT_DOUBLE_EQ(floatRemainder(-370, 360), -10);
  EXPECT_DOUBLE_EQ(floatRemainder(725, 360), 5);
}

TEST(Collections, StableAscendingSortTakesOneZeroCompareFunctions) {
  struct Row {
    int time;
    char name;
  };
  // "1 when the first row's time is greater, otherwise 0".
  auto compareScore = [](const Row& a, const Row& b) { return a.time > b.time ? 1 : 0; };
  std::vector<Row> rows{{30, 'a'}, {10, 'b'}, {30, 'c'}, {20, 'd'}, {10, 'e'}};
  sortStableAscending(rows, compareScore);
  std::string order;
  for (const Row& r : rows) order += r.name;
  // Times 10 (b, e), 20 (d) and 30 (a, c): tied rows keep their order in `rows`.
  EXPECT_EQ(order, "bedac") << "ascending, equal times in their old order";

  std::list<int> numbers{3, 1, 2};
  // A std::list is sorted in place too, here with a three-way compare.
  sortStableAscending(numbers, [](int a, int b) { return a < b ? -1 : a > b ? 1 : 0; });
  EXPECT_EQ(numbers, (std::list<int>{1, 2, 3}));
}

}  // namespace
