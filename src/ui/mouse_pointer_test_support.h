#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "services/game_stats.h"
#include "services/globals.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/image.h"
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
    drawState_ = platform::getDrawState();
    autoCentre_ = platform::autoCentreHandle();
  }
  // Leaves the shared state as later tests expect it: drawing state, the handle switch, the
  // window's focus, no queued events or input.
  void TearDown() override {
    platform::setDrawState(drawState_);
    platform::setAutoCentreHandle(autoCentre_);
    platform::setClearColor(0, 0, 0);
    if (!platform::windowHasFocus()) platform::injectWindowEvent(platform::WindowEventKind::FocusGained);
    platform::pollSystem();
    platform::flushEvents();
    platform::flushKeys();
    platform::flushMouse();
    app::gameStats = app::tGameStats();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }

  // A pixel of the last presented frame, 0xRRGGBB.
  static std::uint32_t shotPixel(int x, int y) { return platform::captureFrame().pixel(x, y) & 0xFFFFFFu; }

 private:
  std::filesystem::path previous_;
  platform::DrawState drawState_;
  bool autoCentre_ = false;
};

}  // namespace ui::testing_support
