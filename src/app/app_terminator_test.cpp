#include "app/app_terminator.h"

#include <gtest/gtest.h>

#include "services/screens.h"
#include "ui/gui_test_support.h"
#include "ui/menu_pages.h"
#include "level/pauser.h"

namespace ui {
namespace {

using A = TerminateAnswer;

template <typename Base>
class Fake : public Base {
 public:
  int Play() override { return 0; }
  void updateLogic() override {}
  void drawScreen() override {}
  bool loopDone() const override { return true; }
};

// A level playing on HUD page `page`.
class FakeLevel : public Fake<app::tLevelScreen> {
 public:
  explicit FakeLevel(int page) : page_(page) {}
  void abortGame() override {}
  int hudPage() const override { return page_; }
  std::shared_ptr<app::tLevelScreen> activeStage() override { return stage; }
  std::shared_ptr<app::tLevelScreen> stage;

 private:
  int page_;
};

class FakeScene : public Fake<app::tCutSceneScreen> {
 public:
  void abortGame() override {}
};

class QuitHandling : public ::testing::Test {
 protected:
  void SetUp() override { app::runningScreens() = app::RunningScreens{}; }
  void TearDown() override { app::runningScreens() = app::RunningScreens{}; }
};

TEST_F(QuitHandling, AnswerFollowsTheInputPageAndTheRunningScreen) {
  app::RunningScreens& s = app::runningScreens();
  // Nothing runs: only the title screen's own pages answer.
  for (int page : {PAGE_TITLE, PAGE_OPTIONS, PAGE_PLAYADVENTURE, PAGE_RESTARTADVENTURE, PAGE_CREDITS, PAGE_GAMEMODE,
                   PAGE_EXTRAS}) {
    EXPECT_EQ(terminateAnswer(page), A::QuitPage) << page;
  }
  for (int page : {PAGE_QUIT, PAGE_NEWPLAYER, PAGE_CHOOSEPLAYER, PAGE_DELETEPLAYER, PAGE_PAUSED}) {
    EXPECT_EQ(terminateAnswer(page), A::Refuse) << page;
  }
  for (int page : {PAGE_ADVENTUREMODE, PAGE_SCENESKIP, PAGE_WALLPAPERSET, PAGE_INTRO, PAGE_MAP, PAGE_TIMETRIAL,
                   PAGE_MATCHTHREE, PAGE_MIRRORS, PAGE_CUTSCENE, PAGE_AMULETS, 0, 13, 149, -1, 150}) {
    EXPECT_EQ(terminateAnswer(page), A::Nothing) << page;
  }

  auto intro = std::make_shared<Fake<app::tIntroScreen>>();
  s.intro = intro;
  EXPECT_EQ(terminateAnswer(PAGE_INTRO), A::EndProgram);
  intro->RETURN_TO_MAP = 1;  // already leaving
  EXPECT_EQ(terminateAnswer(PAGE_INTRO), A::Nothing);

  auto map = std::make_shared<Fake<app::tLevelSelectScreen>>();
  s.overviewMap = map;
  EXPECT_EQ(terminateAnswer(PAGE_MAP), A::Pause);
  map->nodeClicked = 4;
  EXPECT_EQ(terminateAnswer(PAGE_MAP), A::Refuse);
  EXPECT_EQ(terminateAnswer(PAGE_TIMETRIAL), A::Nothing);  // the trophy room's page, but no trophy room

  auto room = std::make_shared<Fake<app::tTrophyRoomScreen>>();
  s.trophyRoom = room;
  EXPECT_EQ(terminateAnswer(PAGE_TIMETRIAL), A::Pause);
  room->nodeClicked = 0;
  EXPECT_EQ(terminateAnswer(PAGE_TIMETRIAL), A::Refuse);

  // A HUD page answers only for the level kind it belongs to.
  auto gears = std::make_shared<FakeLevel>(PAGE_GEARS);
  s.hold(app::ScreenKind::GearsGame, gears);
  EXPECT_EQ(terminateAnswer(PAGE_GEARS), A::Pause);
  EXPECT_EQ(terminateAnswer(PAGE_MATCHTHREE), A::Nothing);
  for (std::uint8_t decided : {app::LEVEL_COMPLETE, app::LEVEL_FAILED, app::LEVEL_ABORTED}) {
    gears->levelStatus = decided;
    EXPECT_EQ(terminateAnswer(PAGE_GEARS), A::Refuse) << int(decided);
  }

  auto mirrors = std::make_shared<FakeLevel>(PAGE_MIRRORS);
  s.hold(app::ScreenKind::Mirrors, mirrors);
  EXPECT_EQ(terminateAnswer(PAGE_MIRRORS), A::Pause);
  EXPECT_EQ(terminateAnswer(PAGE_AMULETS), A::Nothing);  // no amulet stage yet
  auto stage = std::make_shared<FakeLevel>(PAGE_AMULETS);
  mirrors->stage = stage;
  EXPECT_EQ(terminateAnswer(PAGE_AMULETS), A::Pause);
  stage->levelStatus = app::LEVEL_COMPLETE;
  EXPECT_EQ(terminateAnswer(PAGE_AMULETS), A::Refuse);

  auto scene = std::make_shared<FakeScene>();
  s.cutScene = scene;
  EXPECT_EQ(terminateAnswer(PAGE_CUTSCENE), A::Pause);
  scene->levelStatus = app::LEVEL_ABORTED;
  EXPECT_EQ(terminateAnswer(PAGE_CUTSCENE), A::Refuse);
}

class QuitHandlingGui : public testing_support::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    if (IsSkipped()) return;
    app::runningScreens() = app::RunningScreens{};
    terminator_ = std::make_unique<tAppTerminator>(gui());
    terminator_->endProgram = [this] { ++ended_; };
  }
  void TearDown() override {
    app::runningScreens() = app::RunningScreens{};
    GuiFixture::TearDown();
  }
  // One request answered on `page`.
  void request(int page) {
    platform::postEvent(platform::EventId::AppTerminate);
    platform::pollEvent();
    terminator_->Update(page);
  }

  std::unique_ptr<tAppTerminator> terminator_;
  int ended_ = 0;
};

TEST_F(QuitHandlingGui, RequestsAreAnsweredWithSoundsPagesAndTheProgramsEnd) {
  gui().menupage[PAGE_TITLE].show(true, true, false, true);
  // Other events are not requests.
  platform::postEvent(platform::EventId::AppSuspend);
  platform::pollEvent();
  terminator_->Update(PAGE_TITLE);
  EXPECT_TRUE(sound->played.empty());

  request(PAGE_TITLE);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
  EXPECT_EQ(sound->played, (std::vector<GuiSound>{GuiSound::Click, GuiSound::ChangePage}));

  sound->played.clear();
  request(PAGE_QUIT);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
  EXPECT_EQ(sound->played, std::vector<GuiSound>{GuiSound::Error});

  sound->played.clear();
  request(PAGE_WALLPAPERSET);
  EXPECT_TRUE(sound->played.empty());

  auto intro = std::make_shared<Fake<app::tIntroScreen>>();
  app::runningScreens().intro = intro;
  request(PAGE_INTRO);
  EXPECT_EQ(ended_, 1);
  EXPECT_TRUE(sound->played.empty());
}

// While the title screen runs, no page keeps the player in: Esc on a page that would refuse or drop
// the request asks to quit, Esc on the quit page and the window's close request leave.
TEST_F(QuitHandlingGui, EveryTitlePageLetsThePlayerLeave) {
  int closed = 0;
  gui().onWindowClose = [&] { ++closed; };
  for (int page : {PAGE_NEWPLAYER, PAGE_CHOOSEPLAYER, PAGE_DELETEPLAYER, PAGE_WALLPAPERSET, PAGE_ADVENTUREMODE}) {
    gui().menupage[page].show(true, true, false, true);
    request(page);
    EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT) << page;
    EXPECT_EQ(closed, 0) << page;
    request(PAGE_QUIT);
    EXPECT_EQ(closed, 1) << page;
    closed = 0;

    gui().menupage[page].show(true, true, false, true);
    platform::postEvent(platform::EventId::AppTerminate, true);
    platform::pollEvent();
    terminator_->Update(page);
    EXPECT_EQ(closed, 1) << page;
    closed = 0;
  }
  // Pages that ask already keep asking.
  gui().menupage[PAGE_TITLE].show(true, true, false, true);
  request(PAGE_TITLE);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
  EXPECT_EQ(closed, 0);
}

TEST_F(QuitHandlingGui, InstalledOnTheGuiItAnswersOncePerRequest) {
  installAppTerminator(gui());
  gui().menupage[PAGE_OPTIONS].show(true, true, false, true);
  platform::postEvent(platform::EventId::AppTerminate);
  platform::pollEvent();
  gui().update();
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
  sound->played.clear();
  // The next step takes no new event: nothing more happens.
  platform::pollEvent();
  gui().update();
  EXPECT_TRUE(sound->played.empty());
}

}  // namespace
}  // namespace ui
