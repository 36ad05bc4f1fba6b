// The level table and level files of the content pack, read the way the game reads them.
#include <gtest/gtest.h>

#include "services/globals.h"
#include "games/level_frame.h"
#include "games/level_kinds.h"
#include "services/screens.h"
#include "level/level_parameters.h"
#include "level/level_types.h"
#include "level_pack_fixture.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/zip_archive.h"

namespace level {
namespace {

using LevelPack = LevelPackTest;

// The table must hold exactly 73 levels keyed 1 to 73. Each needs a matching id, a name, and a
// type whose upper-cased keyword names a known level kind. Level 73 must be MIRROR.
TEST_F(LevelPack, TableHasEveryAdventureLevelOfAKnownKind) {
  EXPECT_EQ(levelTypes().List.size(), 73u);
  for (int n = 1; n <= 73; ++n) {
    const tLevelInfo* info = levelTypes().ValueForKey(n);
    ASSERT_NE(info, nullptr) << "level " << n;
    EXPECT_EQ(info->id, n);
    EXPECT_FALSE(info->name.empty()) << n;
    EXPECT_TRUE(games::levelKindOf(platform::upperText(info->levelType))) << n << " " << info->levelType;
  }
  EXPECT_EQ(levelTypes().ValueForKey(73)->levelType, "MIRROR");
}

TEST_F(LevelPack, LevelFilesReadWithTheirKindAndNameTheirMusic) {
  // Level 1's file must carry the table's name, a positive candle time, and one more match-three
  // item than _m3numberoftiles.
  auto first = tLevelParameters::Create(1);
  EXPECT_EQ(first->general.levelName, levelTypes().ValueForKey(1)->name);
  EXPECT_GT(first->candleTimer.candleTime, 0);
  EXPECT_EQ(first->matchThree._m3numberoftiles + 1, static_cast<int>(first->matchThree.items.size()));
  EXPECT_GT(first->matchThree.items.size(), 2u);

  int files = 0;
  for (int n = 1; n <= 73; ++n) {
    const std::string entry = "leveldata/level" + std::to_string(n) + ".bin";
    // A level with no file in data.bnk must still build, with the default 800-wide game frame.
    if (!platform::archiveHasEntry("data.bnk", entry)) {
      // No file: the defaults, with the table's name.
      auto p = tLevelParameters::Create(n);
      EXPECT_EQ(p->gameFrame.Width, 800);
      EXPECT_EQ(p->general.levelName, levelTypes().ValueForKey(n)->name);
      continue;
    }
    ++files;
    // A level with a file must name music that loads from the music folder, and must name a
    // background.
    auto p = tLevelParameters::Create(n);
    SCOPED_TRACE(entry);
    ASSERT_FALSE(p->general.musicFile.empty());
    EXPECT_TRUE(platform::loadFileIntoMemory(std::string(app::assetPrefix) + "music/" + p->general.musicFile));
    EXPECT_FALSE(p->general.backgroundfile.empty());
    // Every kind with a candle names its time (the tubes have none).
    const std::string& kind = levelTypes().ValueForKey(n)->levelType;
    for (const games::LevelKind* k : games::kLevelKinds) {
      if (k->keyword == kind && k->candle) {
        EXPECT_GT(p->candleTimer.candleTime, 0);
      }
    }
  }
  // At least three levels must come from files, so the file branch is really exercised.
  EXPECT_GE(files, 3);
}

}  // namespace
}  // namespace level
