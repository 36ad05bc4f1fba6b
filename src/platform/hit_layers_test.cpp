#include <gtest/gtest.h>

#include "platform/display.h"
#include "platform/hit_test.h"

namespace platform {
namespace {

using Tags = std::vector<HitTag>;

// Probes as the game's pointer picking does: a 2 x 2 rectangle at scale 1.
Tags probe(float x, float y, std::uint32_t mask) { return hitTestRect(x, y, 2, 2, mask, 0); }

class HitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clearHitLayers(0);
    setDrawState(DrawState{});
  }
  void TearDown() override {
    clearHitLayers(0);
    setDrawState(DrawState{});
  }
};

// 64 x 64, alpha 200, with a fully transparent 16 x 16 hole in the middle and the 8 leftmost
// columns at alpha 127 (below the threshold).
ImagePtr holedFrame() {
  Pixmap p(64, 64, 0xC8FFFFFFu);
  for (int y = 24; y < 40; ++y)
    for (int x = 24; x < 40; ++x) p.setPixel(x, y, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 8; ++x) p.setPixel(x, y, 0x7FFFFFFFu);
  return imageFromPixmap(p, ImageFlags::Filtered);
}

TEST_F(HitTest, RotatedScaledFrameIsHitOnlyWhereItsPixelsAreSolid) {
  ImagePtr img = holedFrame();
  midHandleImage(img);
  setDrawRotation(45);
  setDrawScale(0.5f, 0.5f);
  hitTestImage(img, 400, 300, 0, 0, 1, 7);
  setDrawState(DrawState{});
  struct Case {
    float x, y;
    bool hit;
    const char* where;
  };
  const Case cases[] = {
      {399, 299, false, "the hole at the centre"},
      {406, 306, true, "solid ring, rotated down-right of the centre"},
      {393, 306, true, "solid ring, rotated down-left"},
      {419, 279, false, "inside the bounding box, outside the turned frame"},
      {386, 286, false, "the faint (alpha 127) band, rotated up-left"},
      {409, 309, true, "just inside the lower-right edge"},
      {430, 300, false, "beyond the frame"},
  };
  for (const Case& c : cases) EXPECT_EQ(probe(c.x, c.y, 1), c.hit ? Tags{7} : Tags{}) << c.where;
}

TEST_F(HitTest, WindowControlsAtQuarterScaleWithATopRightHandle) {
  ImagePtr controls = imageFromPixmap(Pixmap(64, 64, 0xFFFFFFFFu), ImageFlags::Filtered);
  setImageHandle(controls, 64, 0);
  setBlendMode(BlendMode::Solid);
  setDrawScale(0.25f, 0.25f);
  constexpr std::uint32_t kBit31 = 0x80000000u;
  hitTestImage(controls, 800, 0, 0, 0, kBit31, 1);  // "X"
  hitTestImage(controls, 784, 0, 0, 0, kBit31, 2);  // "_"
  setDrawScale(1, 1);
  EXPECT_EQ(probe(790, 5, kBit31), Tags{1});
  EXPECT_EQ(probe(770, 14, kBit31), Tags{2});
  EXPECT_EQ(probe(783, 5, kBit31), (Tags{1, 2}));  // straddles both; registration order
  EXPECT_EQ(probe(790, 17, kBit31), Tags{});
  EXPECT_EQ(probe(790, 5, 1), Tags{});  // other layers are not searched
}

TEST_F(HitTest, RectanglesScaleTheirSizeButNotTheirCorner) {
  setDrawScale(2, 3);
  hitTestRect(100, 100, 10, 10, 0, 1, 5);  // covers 100..120 x 100..130
  setDrawScale(-1, 1);
  hitTestRect(100, 200, 10, 10, 0, 1, 6);  // mirrored: 90..100
  setDrawScale(1, 1);
  EXPECT_EQ(probe(118, 128, 1), Tags{5});
  EXPECT_EQ(probe(120, 100, 1), Tags{});  // edges are exclusive
  EXPECT_EQ(probe(98, 105, 1), Tags{});
  EXPECT_EQ(probe(91, 205, 1), Tags{6});
}

TEST_F(HitTest, LayersMasksAndClearing) {
  hitTestRect(0, 0, 10, 10, 0, 1 | 4, 1);
  hitTestRect(0, 0, 10, 10, 0, 4, 2);
  hitTestRect(0, 0, 10, 10, 0, 0x80000000u, 3);
  // Testing and registering at once: the new shape does not find itself; write mask 0 keeps nothing.
  EXPECT_EQ(hitTestRect(5, 5, 2, 2, 0xFFFFFFFFu, 8, 4), (Tags{1, 2, 3}));
  EXPECT_EQ(probe(5, 5, 8), Tags{4});
  EXPECT_EQ(probe(5, 5, 1), Tags{1});

  clearHitLayers(4);  // shape 1 stays in layer 1
  EXPECT_EQ(probe(5, 5, 4 | 1), Tags{1});
  clearHitLayers(0);  // every layer, bit 31 included
  EXPECT_EQ(probe(5, 5, 0xFFFFFFFFu), Tags{});
}

TEST_F(HitTest, ImagesAgainstImagesAndNoneImages) {
  // A thin ray, 4 x 1 pixels stretched 256 times along its length and turned 90 degrees, hits
  // every tile in its path.
  ImagePtr ray = imageFromPixmap(Pixmap(4, 1, 0xFFFFFFFFu), ImageFlags::None);
  ImagePtr tile = imageFromPixmap(Pixmap(32, 32, 0xFFFFFFFFu), ImageFlags::None);
  midHandleImage(tile);
  for (int k = 0; k < 4; ++k) hitTestImage(tile, 100, 100 + 100.0f * k, 0, 0, 64, 10 + k);
  hitTestImage(tile, 200, 100, 0, 0, 64, 20);
  setDrawRotation(90);
  setDrawScale(80, 1);
  EXPECT_EQ(hitTestImage(ray, 100, 150, 0, 64, 0), (Tags{11, 12, 13}));
  setDrawState(DrawState{});
  EXPECT_EQ(hitTestImage(nullptr, 100, 100, 0, 64, 64, 99), Tags{});
  EXPECT_EQ(hitTestImage(tile, 100, 100, 1, 64, 64, 99), Tags{});  // no frame 1
  EXPECT_EQ(probe(99, 99, 64), Tags{10});
}

// The forms logic uses: a shape at a given scale, unturned, and a probe, both in screen units
// whatever scale and rotation the draw state holds, which they leave as it was.
TEST_F(HitTest, ScaledImagesAndProbesKeepToScreenUnitsWhateverTheDrawState) {
  ImagePtr tile = imageFromPixmap(Pixmap(64, 64, 0xFFFFFFFFu), ImageFlags::None);
  midHandleImage(tile);
  setDrawRotation(45);
  setDrawScale(3, 3);
  hitTestImageScaled(tile, 100, 100, 0, 0.5f, 0, 1, 7);  // 84..116 both ways
  setDrawScale(0, 0);
  EXPECT_EQ(probeRect(114, 114, 1), Tags{7});  // the corner: not shrunk away
  EXPECT_EQ(probeRect(116, 100, 1), Tags{});   // past the edge: neither turned nor grown
  EXPECT_EQ(probeRect(100, 116, 1), Tags{});
  EXPECT_EQ(hitTestImageScaled(nullptr, 100, 100, 0, 1, 1, 1), Tags{});
  EXPECT_EQ(hitTestImageScaled(tile, 100, 100, 1, 1, 1, 1), Tags{});  // no frame 1
  EXPECT_EQ(getDrawState().rotation, 45);
  EXPECT_EQ(getDrawState().scaleX, 0);
}

}  // namespace
}  // namespace platform
