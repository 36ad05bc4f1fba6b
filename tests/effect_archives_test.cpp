// Damaged effect archives when a screen opens during play: one that cannot be read (missing, cut
// short, its end overwritten) sends the player back with a message naming it; any other damage is a
// notice, and the level plays on without that archive's effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "games/level_frame.h"
#include "games/level_run_test_support.h"
#include "games/level_solver.h"
#include "particles/effect_loader.h"
#include "platform/zip_writer.h"
#include "services/notices.h"
#include "services/player_profiles.h"

namespace {

namespace fs = std::filesystem;

// An archive holding only this DATA.XML.
void writeDataXml(const fs::path& path, const std::string& xml) {
  platform::ZipWriter zip(path.string());
  ASSERT_TRUE(zip.addEntry("DATA.XML", xml));
  ASSERT_TRUE(zip.finish());
}

struct Damage {
  const char* name;
  const char* archive;                       // under fx/
  std::function<void(const fs::path&)> do_;  // to the copy of the archive
  bool readable;                             // the level still opens
  const char* said;                          // on the standard error stream
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

void cutShort(const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }
void overwriteEnd(const fs::path& p) {
  const auto size = fs::file_size(p);
  std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(size / 2));
  f << std::string(size - size / 2, '\0');
}

const Damage kDamages[] = {
    {"Missing", "infoscroll.fx", [](const fs::path& p) { fs::remove(p); }, false,
     "level 8 cannot be played: Error loading effects file! fx/infoscroll.fx or its DATA.XML cannot be read"},
    {"CutShort", "infoscroll.fx", cutShort, false, "Error loading effects file! fx/infoscroll.fx"},
    {"EndOverwritten", "infoscroll.fx", overwriteEnd, false, "Error loading effects file! fx/infoscroll.fx"},
    {"NotXml", "infoscroll.fx", [](const fs::path& p) { writeDataXml(p, "<EFFECTS><SHAPES>"); }, true,
     "Not a valid effects library: \"fx/infoscroll.fx\""},
    {"WrongRoot", "infoscroll.fx", [](const fs::path& p) { writeDataXml(p, "<LIBRARY/>"); }, true,
     "Not a valid effects file: \"fx/infoscroll.fx\""},
    {"ShapeMissing", "infoscroll.fx",
     [](const fs::path& p) {
       writeDataXml(p, "<EFFECTS><SHAPES><IMAGE URL=\"star.png\" FRAMES=\"1\" INDEX=\"0\"/></SHAPES></EFFECTS>");
     },
     true, "Problems loading the shapes for the effects library \"fx/infoscroll.fx\": star.png (missing)"},
    {"LayerOutOfRange", "infoscroll.fx",
     [](const fs::path& p) {
       writeDataXml(p, "<EFFECTS><EFFECT NAME=\"scrollstars\"><PARTICLE NAME=\"a\" LAYER=\"12\"/></EFFECT></EFFECTS>");
     },
     true, "layer 12"},
    // An emitter without a shape is kept: its particles draw nothing, and no notice is given.
    {"EmitterWithoutShape", "infoscroll.fx",
     [](const fs::path& p) {
       writeDataXml(p,
                    "<EFFECTS><EFFECT NAME=\"scrollstars\"><AMOUNT FRAME=\"0\" VALUE=\"50\"/><LIFE FRAME=\"0\" "
                    "VALUE=\"500\"/><PARTICLE NAME=\"a\"><AMOUNT FRAME=\"0\" VALUE=\"50\"/><LIFE FRAME=\"0\" "
                    "VALUE=\"500\"/></PARTICLE></EFFECT></EFFECTS>");
     },
     true, ""},
};

// The game reads its archives from a copy of the pack's fx folder.
class EffectArchiveCopies : public games::testing_support::LevelRunTest {
 protected:
  void SetUp() override {
    LevelRunTest::SetUp();
    if (IsSkipped()) return;
    folder_ = fs::path(root_.str()) / "fx";
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(fs::path(QH_BUILD_DIR) / "fx")) {
      fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    particles::setEffectArchiveFolder(folder_.string());
  }
  void TearDown() override {
    particles::setEffectArchiveFolder("");
    LevelRunTest::TearDown();
  }
  fs::path folder_;
};

class EffectArchives : public EffectArchiveCopies, public testing::WithParamInterface<Damage> {};

// Level 8, rune pairs: its only archive is the level-end scroll's, which every level reads.
TEST_P(EffectArchives, ALevelOpensOnlyWhenItsArchivesCanBeRead) {
  const Damage& d = GetParam();
  d.do_(folder_ / d.archive);
  auto solver = games::makeLevelSolver("PAIRS");
  int wonAt = -1;
  onFrame = [&](int frame) {
    const auto level = app::runningScreens().runningLevel();
    if (!level) return;
    if (level->levelStatus == app::LEVEL_PLAYING) {
      solver->onFrame();
    } else if (level->levelStatus == app::LEVEL_COMPLETE) {
      // Past the scroll's jingle, a click leaves.
      if (wonAt < 0) wonAt = frame;
      const bool down = frame > wonAt + 400 && frame % 20 == 0;
      platform::injectMouseMove(300, 300);
      platform::injectMouseButton(platform::MouseButton::Left, down);
    }
  };
  app::GameScreenFactory factory;
  testing::internal::CaptureStderr();
  // A level that cannot be opened shows its message for about five seconds.
  const std::optional<int> outcome = play(factory, 8, 12000);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(outcome, d.readable ? app::LEVEL_COMPLETE : games::LEVEL_NOT_LOADED) << err;
  if (*d.said != 0) {
    EXPECT_NE(err.find(d.said), std::string::npos) << err;
  }
  if (d.readable) {
    EXPECT_EQ(err.find("cannot be played"), std::string::npos) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(Damaged, EffectArchives, testing::ValuesIn(kDamages),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A kind's own archive is checked with the scroll's: the match-three level needs the potion shelf's.
TEST_F(EffectArchiveCopies, AKindsOwnArchiveIsCheckedWhenItsLevelOpens) {
  fs::remove(folder_ / "potionshelf.fx");
  app::GameScreenFactory factory;
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(factory, 1, 3000), games::LEVEL_NOT_LOADED);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("level 1 cannot be played: Error loading effects file! fx/potionshelf.fx"), std::string::npos)
      << err;
}

// The other screens opened during play: the world map and the trophy room go back to the title
// screen, a level's scene is left out (its level is played without it); each tells the player why.
struct ScreenArchive {
  const char* archive;
  app::ScreenKind kind;
  int result;
};

void PrintTo(const ScreenArchive& s, std::ostream* out) { *out << s.archive; }

class ScreenArchives : public EffectArchiveCopies, public testing::WithParamInterface<ScreenArchive> {};

TEST_P(ScreenArchives, AScreenWhoseArchiveCannotBeReadGoesBackAndSaysWhy) {
  const ScreenArchive& s = GetParam();
  platform::HarnessOptions options;
  options.maxFrames = 2000;
  platform::Harness harness(options);
  games::testing_support::StartedGame game(headlessRun());
  ASSERT_TRUE(app::playerProfiles().addPlayer("Reader"));
  app::clearNotices();
  fs::remove(folder_ / s.archive);
  app::ScreenRequest request;
  request.kind = s.kind;
  request.sceneFile = "6.scene";
  const std::shared_ptr<app::tScreen> screen = game.factory.create(request);
  ASSERT_TRUE(screen);
  app::runningScreens().hold(s.kind, screen);
  testing::internal::CaptureStderr();
  screen->initialise();
  const int result = screen->Play();
  const std::string err = testing::internal::GetCapturedStderr();
  app::runningScreens().release(s.kind);
  EXPECT_EQ(result, s.result) << err;
  const std::string named = std::string("Error loading effects file! fx/") + s.archive;
  EXPECT_NE(err.find(named), std::string::npos) << err;
  const std::optional<app::tNotice> notice = app::takeNotice();
  ASSERT_TRUE(notice);
  EXPECT_NE(notice->text.find(named), std::string::npos) << notice->text;
}

INSTANTIATE_TEST_SUITE_P(DuringPlay, ScreenArchives,
                         testing::Values(ScreenArchive{"gamemap.fx", app::ScreenKind::OverviewMap, app::RESULT_BACK},
                                         ScreenArchive{"trophyroom.fx", app::ScreenKind::TrophyRoom, app::RESULT_BACK},
                                         ScreenArchive{"cutscene.fx", app::ScreenKind::CutScene,
                                                       app::SCENE_NOT_LOADED}),
                         [](const testing::TestParamInfo<ScreenArchive>& info) {
                           std::string name = info.param.archive;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
