#include "level/electric.h"

#include <gtest/gtest.h>

#include "level/level_parameters.h"
#include "platform/harness.h"
#include "ui/fader.h"
#include "ui/mouse_pointer_test_support.h"

namespace level {
namespace {

TEST(ElectricSparks, MoveInWholeUnitsAndFadeInFiftySteps) {
  tElectricSparks sparks;
  sparks.add(100, 100, 0, 0.9f);  // below one unit a step: never moves
  tElectricSpark left;
  left.x = 100;
  left.y = 100;
  left.xSpeed = -0.1f;  // truncated toward zero: one unit left each step
  sparks.List.push_back(left);
  sparks.add(100, 100, 90, 2.5f);
  sparks.Update();
  ASSERT_EQ(sparks.List.size(), 3u);
  EXPECT_EQ(sparks.List[0].x, 100);
  EXPECT_EQ(sparks.List[1].x, 99);
  EXPECT_EQ(sparks.List[2].y, 102);
  for (int i = 2; i <= 50; ++i) sparks.Update();
  EXPECT_EQ(sparks.List[0].x, 100);
  EXPECT_EQ(sparks.List[1].x, 50);
  // Fifty steps of 0.02 in single precision leave a hair above 0; the next step removes them.
  ASSERT_EQ(sparks.List.size(), 3u);
  EXPECT_LT(sparks.List[0].alpha, 1e-5f);
  sparks.Update();
  EXPECT_TRUE(sparks.List.empty());
}

class ElectricTest : public ui::testing_support::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    if (IsSkipped()) return;
    fader->setFadeValue(1);
    electric = tElectric::Init(10, fader);
  }
  std::shared_ptr<ui::tScreenFader> fader = std::make_shared<ui::tScreenFader>();
  std::shared_ptr<tElectric> electric;
};

TEST_F(ElectricTest, ArcsAreCutIntoSquashedSegmentsWithinTheStrip) {
  ASSERT_TRUE(electric->image);
  EXPECT_EQ(platform::imageFrameCount(electric->image), 33);
  EXPECT_TRUE(electric->glow);
  EXPECT_TRUE(electric->sparks->img);

  electric->add(1, 50, 50, 50, 50);  // length 0: one segment squeezed to nothing
  electric->add(2, 200, 100, 100, 100);
  electric->add(3, 2000, 1500, 0, 0);  // longer than the strip covers
  ASSERT_EQ(electric->List.size(), 3u);
  EXPECT_EQ(electric->List[0].imgCount, 1);
  EXPECT_EQ(electric->List[0].shrink, 0);
  EXPECT_EQ(electric->List[1].imgCount, 4);
  EXPECT_FLOAT_EQ(electric->List[1].shrink, 0.78125f);
  EXPECT_FLOAT_EQ(electric->List[1].angle, 0);  // from (100, 100) toward (200, 100)
  for (const tElectricArc& arc : electric->List) {
    EXPECT_GE(arc.firstImg, 0);
    EXPECT_LE(arc.firstImg + arc.imgCount, 33);
  }
  EXPECT_NEAR(electric->List[2].shrink * electric->List[2].imgCount * 32, 2500, 1);

  electric->removeArcs(3);
  EXPECT_EQ(electric->List.size(), 2u);
}

TEST_F(ElectricTest, ArcsGrowToFullSizeThenThrowEightSparks) {
  electric->add(7, 300, 200, 100, 200);
  // Five steps of 0.2 in single precision land on exactly 1, which does not exceed 1: the sixth
  // step makes the arc full size.
  for (int i = 1; i <= 5; ++i) {
    electric->Update();
    EXPECT_EQ(electric->List[0].isFullSize, 0) << i;
  }
  EXPECT_TRUE(electric->sparks->List.empty());
  EXPECT_EQ(electric->List[0].scale, 1);
  electric->Update();
  EXPECT_EQ(electric->List[0].isFullSize, 1);
  EXPECT_EQ(electric->List[0].scale, 1);
  EXPECT_EQ(electric->sparks->List.size(), 8u);
  electric->Update();
  EXPECT_EQ(electric->sparks->List.size(), 8u);  // once only
}

TEST_F(ElectricTest, ArcIsDrawnInTheLevelsColour) {
  platform::Harness harness(platform::HarnessOptions{});
  ASSERT_TRUE(platform::openDisplay(800, 600));
  auto saved = levelParameters;
  levelParameters = std::make_shared<tLevelParameters>();
  levelParameters->electric = {80, 160, 255};
  electric->glowScale = 1;
  electric->add(1, 500, 300, 200, 300);
  for (int i = 0; i < 6; ++i) electric->Update();
  platform::setClearColor(0, 0, 0);
  platform::clearScreen();
  electric->Draw();
  platform::presentFrame(0);
  levelParameters = saved;

  auto lit = [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0; };
  int litAlong = 0;
  for (int x = 210; x < 490; x += 10) {
    bool any = false;
    for (int y = 290; y <= 310; ++y) any = any || lit(shotPixel(x, y));
    litAlong += any ? 1 : 0;
  }
  EXPECT_GE(litAlong, 26);
  EXPECT_FALSE(lit(shotPixel(350, 100)));
  // Tinted: blue strongest, red weakest, at the bright core of the start glow.
  const std::uint32_t core = shotPixel(200, 300);
  EXPECT_GT(core & 0xFF, (core >> 16) & 0xFF);
  platform::closeDisplay();
}

}  // namespace
}  // namespace level
