#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "particles/anim_image.h"

namespace particles {
namespace {

TEST(SpriteSheet, FramesAreCutRowByRow) {
  struct Case {
    const char* name;
    int pictureW, pictureH;
    int frameW, frameH, first, count;
    bool cut;
    int probe;  // a frame whose corner is checked
    float sx, sy, u1, v1;
  } cases[] = {
      {"eight a row", 256, 64, 32, 32, 0, 16, true, 9, 32, 32, 0.25f, 1},
      {"first row", 256, 64, 32, 32, 0, 16, true, 0, 0, 0, 0.125f, 0.5f},
      // Frames before the first one keep zeros.
      {"from frame 2", 128, 32, 32, 32, 2, 4, true, 1, 0, 0, 0, 0},
      {"after the first", 128, 32, 32, 32, 2, 4, true, 3, 96, 0, 1, 1},
      {"most frames", 128, 32, 1, 1, 0, kMaxSheetFrames, true, kMaxSheetFrames - 1, 127, 31, 1, 1},
      {"too many frames", 128, 64, 1, 1, 0, kMaxSheetFrames + 1, false, 0, 0, 0, 0, 0},
      {"too few pixels", 64, 64, 32, 32, 0, 5, false, 0, 0, 0, 0, 0},
      // Pixels enough for nine 32 x 32 frames, but the second row runs past the bottom.
      {"rows overflow", 200, 50, 32, 32, 0, 9, false, 0, 0, 0, 0, 0},
      {"narrower than a frame", 16, 256, 32, 32, 0, 1, false, 0, 0, 0, 0, 0},
      {"no frames", 64, 64, 32, 32, 0, 0, false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto sheet =
        TAnimImage::Load(platform::Pixmap(c.pictureW, c.pictureH, 0xFFFFFFFF), c.frameW, c.frameH, c.first, c.count);
    ASSERT_EQ(sheet != nullptr, c.cut) << c.name;
    if (!sheet) continue;
    EXPECT_EQ(sheet->frames, c.count) << c.name;
    auto i = static_cast<std::size_t>(c.probe);
    EXPECT_FLOAT_EQ(sheet->sx[i], c.sx) << c.name;
    EXPECT_FLOAT_EQ(sheet->sy[i], c.sy) << c.name;
    EXPECT_FLOAT_EQ(sheet->u1[i], c.u1) << c.name;
    EXPECT_FLOAT_EQ(sheet->v1[i], c.v1) << c.name;
  }
}

TEST(SpriteSheet, RadiusReachesTheFarthestVisiblePixel) {
  struct Case {
    const char* name;
    int frames;
    std::vector<std::pair<int, int>> opaque;  // sheet pixels made visible
    float radius;
  } cases[] = {
      {"transparent", 1, {}, 0},
      {"top-left corner", 1, {{0, 0}}, std::sqrt(512.0f)},
      {"centre", 1, {{16, 16}}, 0},
      // Measured within each frame: the second frame's pixel (40, 20) is (8, 20) from its own corner.
      {"second frame", 2, {{40, 20}}, std::sqrt(64.0f + 16.0f)},
  };
  for (const Case& c : cases) {
    platform::Pixmap picture(32 * c.frames, 32, 0);
    for (auto [x, y] : c.opaque) picture.setPixel(x, y, 0xFF000000);
    auto sheet = LoadSprite(picture, 32, 32, c.frames);
    ASSERT_TRUE(sheet) << c.name;
    EXPECT_NEAR(sheet->Max_Radius, c.radius, 1e-4) << c.name;
  }
  // A frame width of 0 makes the whole picture one frame.
  auto whole = LoadSprite(platform::Pixmap(100, 10, 0xFFFFFFFF), 0, 0, 1);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->width, 100);
  EXPECT_EQ(whole->height, 10);
}

}  // namespace
}  // namespace particles
