#include "ui/text_cutter.h"

#include <gtest/gtest.h>

#include "ui/bitmap_font.h"
#include "ui/number_format.h"

namespace ui {
namespace {

// Every letter is 8 px wide in the file (advance 10); Spacing 0.5 makes it 5 at scale 1. The
// wrapper's space is spaceSize x scale = 16.
BitmapFont cutterFont() {
  std::string description = "[text]\nblocksize=8\n[charset]\n";
  for (char c = 'a'; c <= 'z'; ++c) description += std::string(1, c) + "=0,0,8\n";
  description += "!=0,0,8\n";
  BitmapFont font;
  font.loadFromMemory(platform::Pixmap(64, 8, 0u), description, "cutter.ini");
  font.Spacing = 0.5f;
  return font;
}

struct Expected {
  std::string txt;
  float width;
};

void expectLines(const std::vector<tTextLine>& lines, const std::vector<Expected>& expected) {
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(lines[i].txt, expected[i].txt);
    EXPECT_FLOAT_EQ(lines[i].Width, expected[i].width);
  }
}

TEST(TextCutter, WrapsGreedily) {
  const BitmapFont font = cutterFont();
  struct Case {
    std::string text;
    int maxWidth;
    float scale;
    std::vector<Expected> lines;
  };
  const std::vector<Case> cases = {
      // All words fit: one trimmed line, words plus one space per gap.
      {"ab cd", 100, 1, {{"ab cd", 10 + 16 + 10}}},
      // Scale applies to glyphs and gaps alike.
      {"ab cd", 100, 2, {{"ab cd", 20 + 32 + 20}}},
      // A "%" word ends the line untrimmed and adds an empty line.
      {"well done! % try again", 200, 1, {{"well done! ", 20 + 16 + 25 + 16}, {"", 0}, {"try again", 15 + 16 + 25}}},
      // "ab cd" needs exactly 36: a word that reaches maxWidth wraps.
      {"ab cd", 36, 1, {{"ab", 10}, {"cd", 10}}},
      {"ab cd", 37, 1, {{"ab cd", 36}}},
      // Two spaces: the empty word between them stays inside the line.
      {"ab  cd", 100, 1, {{"ab  cd", 10 + 16 + 0 + 16 + 10}}},
      {"", 100, 1, {{"", 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.maxWidth));
    expectLines(tTextCutter::chopText(c.text, c.maxWidth, c.scale, font), c.lines);
  }
}

TEST(TextCutter, AWordWiderThanTheWidthStandsAlone) {
  const BitmapFont font = cutterFont();
  // "abcdefghij" is 50 wide: wider than the whole line.
  expectLines(tTextCutter::chopText("ab abcdefghij cd", 30, 1, font), {{"ab", 10}, {"abcdefghij", 50}, {"cd", 10}});
  expectLines(tTextCutter::chopText("abcdefghij", 50, 1, font), {{"abcdefghij", 50}});
  for (int maxWidth : {0, -10}) {
    SCOPED_TRACE(maxWidth);
    expectLines(tTextCutter::chopText("ab cd", maxWidth, 1, font), {{"ab", 10}, {"cd", 10}});
    expectLines(tTextCutter::chopText("% ab", maxWidth, 1, font), {{"", 0}, {"", 0}, {"", 0}, {"ab", 10}});
  }
}

// Text that must stay inside its box breaks a word wider than the line (a long file name): after
// its last "/" that leaves a fitting piece, else where the characters reach the width.
TEST(TextCutter, InsideItsBoxALongWordIsBrokenIntoPiecesThatFit) {
  const BitmapFont font = cutterFont();
  struct Case {
    std::string text;
    int maxWidth;
    std::vector<Expected> lines;
  };
  const std::vector<Case> cases = {
      {"ab abcdefghij cd", 30, {{"ab", 10}, {"abcde", 25}, {"fghij", 25}, {"cd", 10}}},
      {"abcdefghij", 50, {{"abcdefghi", 45}, {"j", 5}}},
      // The font has no "/" glyph: it takes no width.
      {"see ab/cd/efghij/k now", 40, {{"see", 15}, {"ab/cd/", 20}, {"efghij/k", 35}, {"now", 15}}},
      {"ab cd", 100, {{"ab cd", 36}}},
      {"ab cd", 0, {{"ab", 10}, {"cd", 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + std::to_string(c.maxWidth));
    const std::vector<tTextLine> lines = tTextCutter::chopTextInside(c.text, c.maxWidth, 1, font);
    expectLines(lines, c.lines);
    for (const tTextLine& line : lines) {
      if (c.maxWidth > 0) {
        EXPECT_LT(line.Width, static_cast<float>(c.maxWidth)) << line.txt;
      }
    }
  }
}

TEST(TextCutter, RemoveSpacesCorrectsTheWidth) {
  tTextLine line{" \t ab \n", 100};
  tTextCutter::removeSpaces(line, 4);
  EXPECT_EQ(line.txt, "ab");
  EXPECT_FLOAT_EQ(line.Width, 100 - 5 * 4);
}

TEST(FormatThousands, InsertsACommaEveryThreeDigits) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0"},          {123, "123"},           {999, "999"},
      {1000, "1,000"},   {1234567, "1,234,567"}, {1000000, "1,000,000"},
      {-1000, "-1,000"}, {-12, "-12"},           {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(formatThousands(value), text) << value;
}

}  // namespace
}  // namespace ui
