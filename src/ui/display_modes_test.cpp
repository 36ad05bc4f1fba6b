/*
 * Tests the mode list with a fake source: classification, removal of duplicates, sorting and
 * window filtering, adoption of a single offered mode, the platform's desktop size, and
 * changeGraphicsMode's fallback through a replaced opener. The list fixture resets app::gameStats
 * before and after each test because the code under test reads and writes that global.
 */
#include "ui/display_modes.h"

#include <gtest/gtest.h>

#include <vector>

#include "services/game_stats.h"
#include "platform/harness.h"
#include "ui/mouse_pointer.h"
#include "ui/mouse_pointer_test_support.h"

namespace ui {
namespace {

DisplayModeSource fakeSource(std::vector<platform::DisplayMode> modes, int desktopW, int desktopH) {
  DisplayModeSource s;
  // Each lambda holds its own copy of the modes, so the source stays valid after the caller's
  // vector is gone. The index is not checked; getResolutions asks only for 0 to count - 1.
  s.count = [modes] { return static_cast<int>(modes.size()); };
  s.mode = [modes](int i) { return modes[static_cast<std::size_t>(i)]; };
  s.desktopSize = [=] { return std::pair<int, int>{desktopW, desktopH}; };
  return s;
}

struct ModeListTest : ::testing::Test {
  void SetUp() override { app::gameStats = app::tGameStats(); }
  void TearDown() override { app::gameStats = app::tGameStats(); }
};

TEST_F(ModeListTest, ClassifiesDedupesSortsAndFiltersForTheWindowMode) {
  tDisplayModes modes;
  modes.setSource(fakeSource({{1280, 1024, 32, 60},
                              {800, 600, 32, 60},
                              {800, 600, 16, 75},  // the same size again
                              {1366, 768, 32, 60},
                              {320, 240, 32, 60},  // too small
                              {1280, 800, 32, 60},
                              {1024, 768, 32, 60},
                              {720, 480, 32, 60},
                              {1280, 720, 32, 60},
                              {1280, 960, 32, 60},
                              {640, 480, 32, 60}},
                             1024, 768));
  modes.getResolutions();

  struct Expected {
    int w, h, type;
  };
  // Ascending by pixel count: 720 x 480 (345,600) follows 640 x 480 (307,200), and 1366 x 768
  // (1,049,088) precedes 1280 x 960 (1,228,800). 800 x 600 appears once.
  const std::vector<Expected> sorted{{640, 480, 1},  {720, 480, 0},  {800, 600, 1},  {1024, 768, 1}, {1280, 720, 2},
                                     {1280, 800, 2}, {1366, 768, 2}, {1280, 960, 1}, {1280, 1024, 1}};
  ASSERT_EQ(modes.resList.size(), sorted.size());
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_EQ(modes.resList[i].width, sorted[i].w) << i;
    EXPECT_EQ(modes.resList[i].height, sorted[i].h) << i;
    EXPECT_EQ(modes.resList[i].graphicsType, sorted[i].type) << sorted[i].w << "x" << sorted[i].h;
  }

  app::gameStats.display.fullScreen = 1;
  modes.filterResList();
  EXPECT_EQ(modes.resArray.size(), sorted.size());
  // With several modes offered, the match is found by the record's width and height, and the
  // record is not changed.
  EXPECT_EQ(modes.findResInList()->width, 800);  // the record's own size

  // A window on a 1024 x 768 desktop: 4:3 and 5:4 sizes strictly smaller than it.
  app::gameStats.display.fullScreen = 0;
  modes.filterResList();
  // 1024 x 768 equals the desktop and is dropped; 720 x 480 is type 0 and so is not offered as a
  // window.
  ASSERT_EQ(modes.resArray.size(), 2u);
  EXPECT_EQ(modes.resArray[0].width, 640);
  EXPECT_EQ(modes.resArray[1].width, 800);
  EXPECT_EQ(modes.resListFiltered.size(), 2u);
}

// The desktop's size is its current mode, which the options compare window sizes with.
TEST_F(ModeListTest, PlatformSourceTakesTheDesktopsCurrentMode) {
  const platform::DisplayMode desktop = platform::desktopDisplayMode();
  ASSERT_GT(desktop.width, 0);
  EXPECT_EQ(platformDisplayModeSource().desktopSize(), (std::pair<int, int>{desktop.width, desktop.height}));
}

TEST_F(ModeListTest, ASingleOfferedModeIsAdoptedAndNoneLeavesTheRecord) {
  tDisplayModes modes;
  // On an 800 x 600 desktop only 640 x 480 is a 4:3 size strictly smaller, so it is the single
  // offered mode.
  modes.setSource(fakeSource({{640, 480, 32, 60}, {800, 600, 32, 60}}, 800, 600));
  modes.getResolutions();
  app::gameStats.display.fullScreen = 0;
  modes.filterResList();
  auto only = modes.findResInList();
  ASSERT_TRUE(only);
  EXPECT_EQ(only->width, 640);
  EXPECT_EQ(app::gameStats.display.width, 640);
  EXPECT_EQ(app::gameStats.display.height, 480);
  EXPECT_EQ(app::gameStats.display.depth, 0);

  tDisplayModes none;
  // 320 x 200 is below 640 x 480, so the list is empty; the record keeps the 640 adopted above,
  // since gameStats is reset only between tests.
  none.setSource(fakeSource({{320, 200, 8, 60}}, 320, 200));
  none.getResolutions();
  none.filterResList();
  EXPECT_TRUE(none.resList.empty());
  EXPECT_FALSE(none.findResInList());
  EXPECT_EQ(app::gameStats.display.width, 640);
}

// A graphics-mode change with the run's pointer, which it tells the new window's size.
class ModeChange : public testing_support::PackFolderTest {
 protected:
  void SetUp() override {
    PackFolderTest::SetUp();
    if (!IsSkipped()) pointer_.own(std::make_unique<tMousePointer>());
  }
  void TearDown() override {
    pointer_.reset();
    PackFolderTest::TearDown();
  }
  app::RunObjectOwner<tMousePointer> pointer_{mousePointer};
};

TEST_F(ModeChange, AModeThatCannotOpenFallsBackToAWindowWithAMessage) {
  platform::Harness harness(platform::HarnessOptions{});
  std::vector<int> depthsTried;
  // The opener records each depth tried and refuses depth 32, so the full-screen attempt fails and
  // only the window fallback can open.
  setDisplayOpener([&](int w, int h, int depth) {
    depthsTried.push_back(depth);
    return depth == 0 && platform::openDisplay(w, h, depth);
  });
  app::gameStats.display.fullScreen = 1;
  testing::internal::CaptureStderr();
  changeGraphicsMode();
  const std::string message = testing::internal::GetCapturedStderr();
  // Restored before the assertions, so later tests open through the platform even if one fails.
  setDisplayOpener(nullptr);

  // Exactly two attempts are made: full screen, then the 800 x 600 window.
  EXPECT_EQ(depthsTried, (std::vector<int>{32, 0}));
  EXPECT_NE(message.find("cannot be opened"), std::string::npos) << message;
  EXPECT_TRUE(platform::displayOpen());
  EXPECT_EQ(platform::displayDepth(), 0);
  EXPECT_EQ(app::gameStats.display.fullScreen, 0);  // the settings say what is on screen
  EXPECT_EQ(app::gameStats.display.depth, 0);
  EXPECT_EQ(app::gameStats.display.width, 800);
  EXPECT_EQ(platform::virtualWidth(), 800);
  EXPECT_EQ(platform::virtualHeight(), 600);
  platform::closeDisplay();
}

}  // namespace
}  // namespace ui
