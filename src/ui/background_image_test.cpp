/*
 * Checks tile counts and stretched placement for pictures with and without partial tiles, then
 * draws on a headless 800 x 600 display to check blending by fader alpha and that pictures without
 * tiles draw nothing.
 */
#include "ui/background_image.h"

#include <gtest/gtest.h>

#include "platform/display.h"

namespace ui {
namespace {

TEST(BackgroundImage, TilesCoverTheWholeMultiplesOf128) {
  struct Case {
    int width, height;
    int across, down;
    int lastTile;
    tBackgroundImage::TileRect last;  // where the last tile lands on 800 x 600
  };
  // In the 1000 x 700 case the last tile, 34, sits at column 34 % 7 = 6 and row 34 / 7 = 4, each
  // tile 800/1000 x 128 = 102.4 wide and 600/700 x 128 high.
  const Case cases[] = {
      {1024, 768, 8, 6, 47, {700, 500, 100, 100}},
      // The right 104 and bottom 60 pixels belong to no tile.
      {1000, 700, 7, 5, 34, {6 * 102.4, 4 * 600.0 / 700 * 128, 102.4, 600.0 / 700 * 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    auto background = tBackgroundImage::loadBKGFromExistingPixmap(platform::Pixmap(c.width, c.height, 0xFF000000u),
                                                                  platform::ImageFlags::None);
    EXPECT_EQ(background->framesWidth, c.across);
    EXPECT_EQ(background->framesHeight, c.down);
    EXPECT_EQ(background->numFrames, c.lastTile + 1);
    EXPECT_EQ(platform::imageFrameCount(background->img), c.lastTile + 1);
    const auto tile = background->tileRect(c.lastTile, 0, 0, 800, 600);
    EXPECT_DOUBLE_EQ(tile.x, c.last.x);
    EXPECT_DOUBLE_EQ(tile.y, c.last.y);
    EXPECT_DOUBLE_EQ(tile.w, c.last.w);
    EXPECT_DOUBLE_EQ(tile.h, c.last.h);
  }
}

TEST(BackgroundImage, DrawsSolidAtFullAlphaAndBlendsBelowIt) {
  platform::setHeadless(true);
  ASSERT_TRUE(platform::openDisplay(800, 600));
  auto background =
      tBackgroundImage::loadBKGFromExistingPixmap(platform::Pixmap(256, 256, 0x80FF0000u), platform::ImageFlags::None);
  auto missing = tBackgroundImage::loadBKG("zip::data.bnk//graphics/backgrounds/none.jpg");
  auto tooSmall =
      tBackgroundImage::loadBKGFromExistingPixmap(platform::Pixmap(100, 100, 0xFFFFFFFFu), platform::ImageFlags::None);
  struct Case {
    float alpha;
    int red;
  };
  // At alpha 1 draw uses solid mode, so the picture's translucent pixels cover fully and red reads
  // 255; just below 1 it alpha-blends over the cleared screen and red comes out near half, about
  // 128.
  for (const Case& c : {Case{1.0f, 255}, Case{0.999f, 128}}) {
    SCOPED_TRACE(c.alpha);
    background->fader->setFadeValue(c.alpha);
    platform::clearScreen();
    background->draw();
    missing->draw();  // pictures that could not be made draw nothing
    // A 100 x 100 picture has no whole tile, so it draws nothing; had it drawn, its white would
    // raise the green and blue checked below.
    tooSmall->draw();
    platform::presentFrame(0);
    const std::uint32_t pixel = platform::captureFrame().pixel(400, 300);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 255), c.red, 2);
    EXPECT_EQ(pixel & 0xFFFF, 0u);
  }
  EXPECT_EQ(missing->img, nullptr);
  EXPECT_EQ(tooSmall->numFrames, 0);
  platform::closeDisplay();
}

}  // namespace
}  // namespace ui
