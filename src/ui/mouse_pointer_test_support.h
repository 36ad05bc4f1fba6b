#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game_stats.h"
#include "app/globals.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/input.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"

namespace ui::testing_support {

// Runs a test in the build folder, where this build's content pack (data.bnk, fx/) lies, with the
// archive password set, fresh settings and an empty event queue; skips when there is no pack.
class PackFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string build = QH_BUILD_DIR;
    if (!std::filesystem::exists(build + "/data.bnk")) GTEST_SKIP() << "no content pack in " << build;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(build);
    platform::setArchivePassword(app::dataArchiveName, platform::dataArchivePassword());
    app::gameStats = app::tGameStats();
    platform::pollSystem();
    platform::flushEvents();
  }
  void TearDown() override {
    platform::setDrawOrigin(0, 0);
    platform::flushEvents();
    app::gameStats = app::tGameStats();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }

  // A pixel of the last presented frame, 0xRRGGBB.
  static std::uint32_t shotPixel(int x, int y) { return platform::captureFrame().pixel(x, y) & 0xFFFFFFu; }

 private:
  std::filesystem::path previous_;
};

}  // namespace ui::testing_support
