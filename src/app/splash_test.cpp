#include "app/splash.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "services/globals.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/harness_script.h"
#include "platform/pixmap.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "platform/zip_writer.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Runs in the build folder, where the content pack lies; each test gets a splash archive of its own.
class SplashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(fs::path(QH_BUILD_DIR) / "data.bnk")) GTEST_SKIP() << "no content pack";
    before_ = fs::current_path();
    fs::current_path(QH_BUILD_DIR);
    platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
    dir_ = fs::temp_directory_path() / ("qh-splash-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!before_.empty()) fs::current_path(before_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // An archive of pictures splash<n>.jpg of the given sizes (0: no such entry).
  std::string archive(const std::vector<std::pair<int, int>>& sizes) {
    const std::string path = (dir_ / ("s" + std::to_string(count_++) + ".bin")).string();
    platform::ZipWriter zip(path);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      if (sizes[i].first == 0) continue;
      platform::Pixmap picture(sizes[i].first, sizes[i].second, 0xFF2050A0u);
      zip.addEntry("splash" + std::to_string(i + 1) + ".jpg", platform::encodePixmapPng(picture));
    }
    EXPECT_TRUE(zip.finish());
    return path;
  }

  fs::path before_;
  fs::path dir_;
  int count_ = 0;
};

TEST_F(SplashTest, PicturesOfTheArchiveThenLogoAndBlack) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> sizes;  // empty: no archive at all
    std::size_t pictures;
  } cases[] = {
      {"no archive", {}, 2},
      {"pictures 1 and 3", {{1024, 768}, {0, 0}, {1024, 768}}, 3},
      {"two pictures", {{1024, 768}, {1024, 768}}, 4},
      {"a first picture of 800 x 600", {{800, 600}, {1024, 768}}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tSplash splash(c.sizes.empty() ? (dir_ / "missing.bin").string() : archive(c.sizes));
    ASSERT_EQ(splash.IMG.size(), c.pictures);
    for (const tSplashImage& picture : splash.IMG) {
      EXPECT_EQ(picture.canFade, 1);
      EXPECT_EQ(picture.alpha, 0.0f);
    }
    // The logo and the black picture come from the pack, at full background size.
    EXPECT_EQ(splash.IMG[c.pictures - 2].IMG->width, 1024);
    EXPECT_EQ(splash.IMG.back().IMG->numFrames, 48);
  }
  // The pack's own splash archive, found beside the program.
  tSplash packed;
  ASSERT_EQ(packed.IMG.size(), 3u);
  EXPECT_EQ(packed.IMG.front().IMG->width, tSplash::pictureWidth);
  EXPECT_EQ(packed.IMG.front().IMG->Height, tSplash::pictureHeight);
}

// A whole run through the harness (virtual clock, scripted clicks, shots): its frame count, the
// frame shot as "logo" when the script asks for one, and the last frame.
struct SplashRun {
  int frames = 0;
  platform::Pixmap logo;
  platform::Pixmap last;
};

SplashRun play(const std::string& archivePath, const std::string& script, const fs::path& shotsDir) {
  std::string error;
  auto actions = platform::parseHarnessScript(script, &error);
  EXPECT_TRUE(actions) << error;
  platform::HarnessOptions options;
  if (actions) options.script = *actions;
  options.shotsDir = shotsDir.string();
  SplashRun run;
  {
    platform::Harness harness(options);
    EXPECT_TRUE(platform::openDisplay(800, 600));
    tSplash splash(archivePath);
    splash.Play();
    run.frames = harness.frame();
    run.last = platform::captureFrame();
    platform::closeDisplay();
  }
  if (auto logo = platform::loadPixmap((shotsDir / "logo.png").string())) run.logo = *logo;
  return run;
}

int litPixels(const platform::Pixmap& frame) {
  int lit = 0;
  for (int y = 0; y < frame.height(); y += 4)
    for (int x = 0; x < frame.width(); x += 4) lit += (frame.pixel(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
  return lit;
}

TEST_F(SplashTest, PlaysTheLogoThenEndsOnBlack) {
  const std::string none = (dir_ / "missing.bin").string();
  // 125 frames of black, 50 steps of fade-in, 5 s (313 frames) of logo, 50 steps to black.
  SplashRun plain = play(none, "185 shot logo\n", dir_);
  EXPECT_GT(plain.frames, 125 + 50 + 300 + 50);
  EXPECT_LT(plain.frames, 125 + 52 + 320 + 52);
  EXPECT_GT(litPixels(plain.logo), 500);
  EXPECT_EQ(litPixels(plain.last), 0);

  // A click during the logo's fade-in changes nothing; one while it is shown moves on at once.
  SplashRun skipped = play(none, "140 click 400 300\n200 click 400 300\n", dir_);
  EXPECT_GE(skipped.frames, 200 + 50);
  EXPECT_LT(skipped.frames, 200 + 56);
  EXPECT_EQ(litPixels(skipped.last), 0);
}

}  // namespace
}  // namespace app
