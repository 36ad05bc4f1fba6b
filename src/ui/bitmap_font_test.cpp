#include "ui/bitmap_font.h"

#include <gtest/gtest.h>

#include "platform/display.h"

namespace ui {
namespace {

// One description covering the parser's traps: lines before any section, upper-case headers and
// keys, a key under the wrong section, glyph lines for "," and "=", a line without "=", and a
// duplicated glyph (the later wins).
constexpr std::string_view kDescription =
    "width=999\r\n"
    "[GLOBAL]\r\n"
    "Width=512\r\n"
    "HEIGHT = 256\r\n"
    "[Text]\r\n"
    "Width=77\r\n"
    "blocksize=32\r\n"
    "[charset]\r\n"
    "A=0,0,10\r\n"
    "A=64,0,20\r\n"
    "B=128,0,18\r\n"
    ",=10,20,7\r\n"
    "==0,0,9\r\n"
    "no equals here\r\n"
    "x=abc,,\r\n";

BitmapFont makeFont(float spacing = 1.0f) {
  BitmapFont font;
  platform::Pixmap picture(512, 256, 0u);
  picture.setPixel(64, 0, 0xFF112233u);  // top-left pixel of the second "A" cell
  font.loadFromMemory(std::move(picture), kDescription, "test.ini");
  font.Spacing = spacing;
  return font;
}

TEST(BitmapFont, ParsesTheDescription) {
  BitmapFont font = makeFont();
  EXPECT_EQ(font.bitmapWidth, 512);
  EXPECT_EQ(font.bitmapHeight, 256);
  EXPECT_EQ(font.blockSize, 32);

  struct Case {
    char32_t code;
    int x, y, advance;
  };
  for (Case c : {Case{U'A', 64, 0, 22}, Case{U'B', 128, 0, 20}, Case{U',', 10, 20, 9}, Case{U'=', 0, 0, 11},
                 Case{U'x', 0, 0, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.code));
    ASSERT_TRUE(font.hasGlyph(c.code));
    EXPECT_EQ(font.glyph(c.code)->x, c.x);
    EXPECT_EQ(font.glyph(c.code)->y, c.y);
    EXPECT_EQ(font.glyph(c.code)->width, c.advance);
  }
  EXPECT_FALSE(font.hasGlyph(U'n'));
  // The later "A" line won: its cell starts at (64, 0).
  platform::ImagePtr a = font.glyphImage(U'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 64);
  EXPECT_EQ(a->height(), 32);
  EXPECT_EQ(a->framePixels(0).pixel(0, 0), 0xFF112233u);
  EXPECT_FLOAT_EQ(a->handleX(), 32 - 20 * 0.5f);  // the glyph's left edge, at mid-height
  EXPECT_FLOAT_EQ(a->handleY(), 16);
}

TEST(BitmapFont, MeasuresWithSpacingAndIgnoresUnknownCharacters) {
  BitmapFont font = makeFont(0.85f);
  EXPECT_NEAR(font.StringWidth("A B"), (22 + 16 + 20) * 0.85f, 1e-4);
  EXPECT_FLOAT_EQ(font.StringWidth("AqB"), font.StringWidth("AB"));
  // Bytes above 127 are codes 128..255 (no glyph here); codes above 255 have no slot at all.
  EXPECT_FLOAT_EQ(font.StringWidth("A\xE9\xFF"
                                   "B"),
                  font.StringWidth("AB"));
  EXPECT_TRUE(font.layoutText("\xC5\x81", 0, 1, 0).empty());
  ASSERT_TRUE(font.hasGlyph(0x141 & 0xFF));  // 'A': a wrapped index would find it
  for (char32_t code : {char32_t{0x100}, char32_t{0x141}, char32_t{0x10FFFF}}) {
    EXPECT_FALSE(font.hasGlyph(code));
    EXPECT_EQ(font.glyph(code), nullptr);
    EXPECT_FLOAT_EQ(font.advance(code), 0);
  }
}

TEST(BitmapFont, AlignsOnTheScaledWidth) {
  BitmapFont font = makeFont(0.85f);
  const float natural = font.StringWidth("A B");
  auto left = font.layoutText("A B", 100, 2, 0);
  auto centred = font.layoutText("A B", 100, 2, 1);
  auto right = font.layoutText("A B", 100, 2, 2);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_FLOAT_EQ(left[0].x, 100);
  EXPECT_NEAR(left[1].x, 100 + (22 + 16) * 0.85f * 2, 1e-3);
  EXPECT_NEAR(centred[0].x, 100 - natural, 1e-3);  // half of twice the natural width
  EXPECT_NEAR(right[0].x, 100 - 2 * natural, 1e-3);
  EXPECT_FLOAT_EQ(font.StringWidth("A B"), natural);  // measuring ignores the draw scale
}

TEST(BitmapFont, WithoutDescriptionOnlySpacesAdvance) {
  BitmapFont font;
  font.loadFromMemory(platform::Pixmap(64, 64, 0u), "", "empty.ini");
  font.Spacing = 0.8f;
  EXPECT_FLOAT_EQ(font.StringWidth("A B"), 16 * 0.8f);
  EXPECT_TRUE(font.layoutText("A B", 0, 1, 0).empty());
}

TEST(BitmapFont, BlockSizeOutOfRangeLeavesNoGlyphs) {
  BitmapFont font;
  font.loadFromMemory(platform::Pixmap(64, 64, 0u), "[text]\nblocksize=0\n[charset]\nA=0,0,5\n", "bad.ini");
  EXPECT_FALSE(font.hasGlyph(U'A'));
}

// Corners and widths at the ends of the int range cut empty cells and keep the widest advance.
TEST(BitmapFont, GlyphsAtTheIntLimitsCutEmptyCells) {
  BitmapFont font;
  font.loadFromMemory(platform::Pixmap(64, 64, 0xffffffffu),
                      "[text]\nblocksize=8\n[charset]\nA=2147483647,2147483647,2147483647\nB=-2147483648,0,3\n",
                      "limits.ini");
  ASSERT_TRUE(font.hasGlyph(U'A'));
  EXPECT_EQ(font.glyph(U'A')->width, 2147483647);
  for (char32_t code : {U'A', U'B'}) {
    const platform::Pixmap& cell = font.glyphImage(code)->framePixels(0);
    EXPECT_EQ(cell.pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(cell.pixel(63, 7) >> 24, 0u);
  }
}

// A red "A" 10 px wide, drawn centred in its 64 x 8 cell: the pen position is its left edge at
// mid-height, and the horizontal scale moves the pen.
TEST(BitmapFont, DrawsGlyphsAtThePenPosition) {
  platform::setHeadless(true);
  platform::setVirtualCanvasSize(800, 600);
  ASSERT_TRUE(platform::openDisplay(800, 600));
  platform::setDrawState(platform::DrawState{});
  platform::setClipRect(0, 0, 800, 600);
  platform::setClearColor(0, 0, 0);
  platform::Pixmap picture(64, 8, 0u);
  for (int y = 0; y < 8; ++y)
    for (int x = 27; x < 37; ++x) picture.setPixel(x, y, 0xFFFF0000u);
  BitmapFont font;
  font.loadFromMemory(std::move(picture), "[text]\nblocksize=8\n[charset]\nA=0,0,10\n", "draw.ini");

  auto isRed = [](std::uint32_t argb) { return ((argb >> 16) & 255) > 200 && ((argb >> 8) & 255) < 60; };
  struct Case {
    float x, scale;
    int align;
    std::vector<std::pair<int, int>> red, clear;
  };
  const std::vector<Case> cases = {
      {100, 1, 0, {{101, 50}, {108, 47}, {108, 52}}, {{97, 50}, {112, 50}, {104, 44}}},
      {200, 1, 2, {{189, 50}, {196, 50}}, {{185, 50}, {201, 50}}},  // ends at 200 - 12 + 10
      {100, 2, 0, {{102, 50}, {117, 43}, {117, 56}}, {{97, 50}, {123, 50}, {110, 40}}},
      {300, 2, 1, {{290, 50}, {305, 50}}, {{285, 50}, {310, 50}}},  // 24 wide, centred on 300
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " scale " << c.scale << " align " << c.align);
    platform::clearScreen();
    platform::setDrawScale(c.scale, c.scale);
    font.text("A", c.x, 50, c.align);
    platform::setDrawScale(1, 1);
    platform::presentFrame(0);
    const platform::Pixmap frame = platform::captureFrame();
    for (auto [x, y] : c.red) EXPECT_TRUE(isRed(frame.pixel(x, y))) << x << "," << y;
    for (auto [x, y] : c.clear) EXPECT_FALSE(isRed(frame.pixel(x, y))) << x << "," << y;
  }
  platform::closeDisplay();
}

TEST(BitmapFontDeathTest, MissingPictureIsFatal) {
  BitmapFont font;
  EXPECT_EXIT(font.Font_LoadImage("/nonexistent/fonts/gothfont.png"), testing::ExitedWithCode(255),
              "Font picture missing or unreadable: /nonexistent/fonts/gothfont.png");
}

}  // namespace
}  // namespace ui
