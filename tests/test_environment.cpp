// Every test starts from the platform's default switches: the image and drawing state are global,
// and a test that runs the game leaves them as the last screen set them; tests of many suites share
// a process. Frames are drawn on demand
// (carried out only when their pixels are read; docs/testing.md).
#include <gtest/gtest.h>

#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "services/notices.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/image.h"
#include "platform/kept_reads.h"
#include "platform/memory.h"
#include "platform/music.h"
#include "platform/zip_archive.h"

namespace {

class ResetPlatformState : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    platform::setDrawState(platform::DrawState{});
    platform::setAutoCentreHandle(false);
    platform::setMaskColor(0, 0, 0);
    platform::clearHitLayers(0);
    platform::useVirtualClock(false);
    platform::setWriteInterruption(std::nullopt);
    app::clearNotices();
    platform::setDrawOnDemand(true);
    // Archives read afresh: an entry a test read with a wrong password stays marked damaged.
    platform::closeCachedArchives();
  }
};

// The level kinds' rows, registered as start-up registers them, for the tests that make pages,
// banks and help boxes without it.
class RegisterLevelKinds : public testing::Environment {
  void SetUp() override { games::registerLevelKinds(); }
};

const bool installed = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ResetPlatformState);
  testing::AddGlobalTestEnvironment(new RegisterLevelKinds);
  // No test plays music through the machine's audio device.
  platform::setMusicSilent(true);
  // The game and its levels start hundreds of times in one process, reading the build's own pack
  // each time: what is read and decoded from it is kept for the process (platform/kept_reads.h).
  platform::keepArchiveReads(QH_BUILD_DIR "/data.bnk");
  // Nor are the pages freed between those starts handed back, to be faulted in again.
  platform::setReleasingFreedMemory(false);
  return true;
}();

}  // namespace
