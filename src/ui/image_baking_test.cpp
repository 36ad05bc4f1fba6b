/*
 * Checks the pixel packing helpers, the compositing rule against hand-worked pixels, and clipping
 * on every side of the target. It also checks handle placement and scaling in `drawImageToPixmap`,
 * and that a missing image ends the program. Each case is traced by name or coordinates so a
 * failure points at its input.
 */
#include "ui/image_baking.h"

#include <gtest/gtest.h>

#include "platform/image.h"

namespace ui {
namespace {

TEST(ImageBaking, PixelComponents) {
  EXPECT_EQ(makeARGB(255, 1, 2, 3), 0xFF010203u);
  EXPECT_EQ(argbAlpha(0x11223344u), 0x11);
  EXPECT_EQ(argbRed(0x11223344u), 0x22);
  EXPECT_EQ(argbGreen(0x11223344u), 0x33);
  EXPECT_EQ(argbBlue(0x11223344u), 0x44);
}

TEST(ImageBaking, CompositingRule) {
  struct Case {
    const char* name;
    std::uint32_t source, target;
    float alphaFactor, colourFactor;
    std::uint32_t expected;
  };
  // Half over half: outA = 256, and red = 200 × 128 / 256 + (128 / 256) × (100 × 128 / 256) = 100
  // + 25 = 125; alpha is stored as min(256, 255). Vanishing: sA 0.5 truncates to outA 0, so the
  // target stays. Colour factor 3: 128 × 3 = 384 is clamped to 255.
  const Case cases[] = {
      {"opaque over opaque replaces", 0xFFFF0000u, 0xFF0000FFu, 1, 1, 0xFFFF0000u},
      {"transparent source leaves the target", 0x00FFFFFFu, 0x80123456u, 1, 1, 0x80123456u},
      {"translucent over transparent keeps itself", makeARGB(128, 200, 0, 0), 0x00000000u, 1, 1,
       makeARGB(128, 200, 0, 0)},
      // outA = 383: red = trunc(200 * 128 / 383 + (255 / 383) * (100 * 255 / 383)) = 111.
      {"translucent over opaque squares the target's weight", makeARGB(128, 200, 0, 0), makeARGB(255, 100, 0, 0), 1, 1,
       makeARGB(255, 111, 0, 0)},
      // 0.5 x source + 0.25 x target.
      {"half over half", makeARGB(128, 200, 0, 0), makeARGB(128, 100, 0, 0), 1, 1, makeARGB(255, 125, 0, 0)},
      {"a vanishing source over a transparent target changes nothing", makeARGB(1, 9, 9, 9), 0x00ABCDEFu, 0.5f, 1,
       0x00ABCDEFu},
      {"a colour factor above 1 stays within its channel", 0xFF808080u, 0xFF000000u, 1, 3, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bakePixel(c.source, c.target, c.alphaFactor, c.colourFactor), c.expected);
  }
}

TEST(ImageBaking, PaintsOnlyInsideTheTargetOnEverySide) {
  platform::Pixmap source(3, 3, 0xFFFF0000u);
  // Origins (-2, -2) and (2, 2) clip two sides each, (-2, 2) clips the left and bottom, and (-5,
  // 0) misses the target entirely.
  for (const auto& [x, y] : {std::pair{-2, -2}, std::pair{2, 2}, std::pair{-2, 2}, std::pair{-5, 0}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    platform::Pixmap target(4, 4, 0xFF0000FFu);
    bakePixmap(source, target, x, y, 1, 1);
    for (int ty = 0; ty < 4; ++ty) {
      for (int tx = 0; tx < 4; ++tx) {
        // `covered` is where a 3 x 3 source at (x, y) lands. Opaque over opaque replaces, so only
        // those pixels turn red.
        const bool covered = tx >= x && tx < x + 3 && ty >= y && ty < y + 3;
        EXPECT_EQ(target.pixel(tx, ty), covered ? 0xFFFF0000u : 0xFF0000FFu) << tx << "," << ty;
      }
    }
  }
}

TEST(ImageBaking, DrawImageToPixmapPlacesTheHandleAndScales) {
  auto image = platform::imageFromPixmap(platform::Pixmap(2, 2, 0xFF00FF00u), platform::ImageFlags::None);
  platform::setImageHandle(image, 1, 1);
  platform::Pixmap target(6, 6, 0);
  // Handle (1, 1) drawn at (1, 1) puts the corner at (0, 0), covering (0, 0) to (1, 1) only.
  drawImageToPixmap(image, 0, 1, target, 1, 1, 1, 1);
  EXPECT_EQ(target.pixel(0, 0), 0xFF00FF00u);
  EXPECT_EQ(target.pixel(1, 1), 0xFF00FF00u);
  EXPECT_EQ(target.pixel(2, 2), 0u);

  platform::Pixmap scaled(6, 6, 0);
  // Scaled to 4 x 4 with handle (2, 2) and drawn at (4, 4), the corner is (2, 2). The cover runs
  // from 2 to 5 and is clipped at the edge.
  drawImageToPixmap(image, 0, 2, scaled, 4, 4, 1, 1);  // 4 x 4, handle (2, 2) after scaling
  EXPECT_EQ(scaled.pixel(1, 1), 0u);
  EXPECT_EQ(scaled.pixel(2, 2), 0xFF00FF00u);
  EXPECT_EQ(scaled.pixel(5, 5), 0xFF00FF00u);
}

TEST(ImageBakingDeathTest, MissingImageEndsTheProgram) {
  platform::Pixmap target(2, 2, 0);
  // The death test expects exit code 255 and the message on the error output.
  EXPECT_EXIT(drawImageToPixmap(nullptr, 0, 1, target, 0, 0, 1, 1), testing::ExitedWithCode(255), "image doesnt exist");
}

}  // namespace
}  // namespace ui
