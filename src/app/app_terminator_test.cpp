#include "app/app_terminator.h"

#include <gtest/gtest.h>

#include <functional>

#include "services/screens.h"
#include "platform/events.h"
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
  s.hold(app::ScreenKind::Level, gears);
  EXPECT_EQ(terminateAnswer(PAGE_GEARS), A::Pause);
  EXPECT_EQ(terminateAnswer(PAGE_MATCHTHREE), A::Nothing);
  for (std::uint8_t decided : {app::LEVEL_COMPLETE, app::LEVEL_FAILED, app::LEVEL_ABORTED}) {
    gears->levelStatus = decided;
    EXPECT_EQ(terminateAnswer(PAGE_GEARS), A::Refuse) << int(decided);
  }

  auto mirrors = std::make_shared<FakeLevel>(PAGE_MIRRORS);
  s.hold(app::ScreenKind::Level, mirrors);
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

// While the title screen runs, Esc keeps the answer of the page with the input (the error sound on
// the quit and player pages, nothing on the message and adventure-mode pages); the window's own
// close request on those pages leaves the game.
TEST_F(QuitHandlingGui, OnTitlePagesEscKeepsItsAnswerAndTheWindowsCloseLeaves) {
  int closed = 0;
  gui().onWindowClose = [&] { ++closed; };
  struct Case {
    int page;
    std::vector<GuiSound> sounds;
  };
  const std::vector<GuiSound> error{GuiSound::Error};
  for (const Case& c : {Case{PAGE_QUIT, error}, Case{PAGE_NEWPLAYER, error}, Case{PAGE_CHOOSEPLAYER, error},
                        Case{PAGE_DELETEPLAYER, error}, Case{PAGE_WALLPAPERSET, {}}, Case{PAGE_ADVENTUREMODE, {}}}) {
    SCOPED_TRACE(c.page);
    gui().menupage[c.page].show(true, true, false, true);
    sound->played.clear();
    request(c.page);
    EXPECT_EQ(gui().CURRENTPAGE, c.page);
    EXPECT_EQ(sound->played, c.sounds);
    EXPECT_EQ(closed, 0);

    platform::postEvent(platform::EventId::AppTerminate, true);
    platform::pollEvent();
    terminator_->Update(c.page);
    EXPECT_EQ(closed, 1);
    closed = 0;
  }
  // A title page asks, whichever way the request came.
  gui().menupage[PAGE_TITLE].show(true, true, false, true);
  platform::postEvent(platform::EventId::AppTerminate, true);
  platform::pollEvent();
  terminator_->Update(PAGE_TITLE);
  EXPECT_EQ(gui().CURRENTPAGE, PAGE_QUIT);
  EXPECT_EQ(closed, 0);
}

// The window's close request arriving while no screen can act on it (the level-end scroll, a map or
// trophy room leaving for a level, a screen change with the next screen not running yet) is kept
// through the change's flush of events and acted on by the next screen: its pause page, or the
// quit page on the title screen. Once acted on it is gone.
TEST_F(QuitHandlingGui, ACloseDuringAScreenChangeIsActedOnByTheNextScreen) {
  int paused = 0;
  terminator_->pause = [&] { ++paused; };
  auto gears = std::make_shared<FakeLevel>(PAGE_GEARS);
  auto matchThree = std::make_shared<FakeLevel>(PAGE_MATCHTHREE);
  auto solitaire = std::make_shared<FakeLevel>(PAGE_SOLITAIRE);
  auto map = std::make_shared<Fake<app::tLevelSelectScreen>>();
  auto room = std::make_shared<Fake<app::tTrophyRoomScreen>>();
  auto scene = std::make_shared<FakeScene>();
  enum class Then { Pause, QuitPage };
  struct Case {
    const char* change;
    std::function<void()> from;  // the screens while the request arrives
    int fromPage;
    std::function<void()> to;  // the next screen
    int toPage;
    Then then;
  };
  app::RunningScreens& s = app::runningScreens();
  const Case cases[] = {
      {"a won level's scroll to the map", [&] { s.level = gears, gears->levelStatus = app::LEVEL_COMPLETE; },
       PAGE_GEARS, [&] { s.level = nullptr, s.overviewMap = map, map->nodeClicked = -1; }, PAGE_MAP, Then::Pause},
      {"a lost level's scroll to the map", [&] { s.level = gears, gears->levelStatus = app::LEVEL_FAILED; }, PAGE_GEARS,
       [&] { s.level = nullptr, s.overviewMap = map, map->nodeClicked = -1; }, PAGE_MAP, Then::Pause},
      {"the map leaving for a level", [&] { s.overviewMap = map, map->nodeClicked = 3; }, PAGE_MAP,
       [&] { s.overviewMap = nullptr, s.level = matchThree, matchThree->levelStatus = app::LEVEL_PLAYING; },
       PAGE_MATCHTHREE, Then::Pause},
      {"the map leaving for a scene", [&] { s.overviewMap = map, map->nodeClicked = 3; }, PAGE_MAP,
       [&] { s.overviewMap = nullptr, s.cutScene = scene, scene->levelStatus = app::LEVEL_PLAYING; }, PAGE_CUTSCENE,
       Then::Pause},
      {"the trophy room leaving for a level", [&] { s.trophyRoom = room, room->nodeClicked = 0; }, PAGE_TIMETRIAL,
       [&] { s.trophyRoom = nullptr, s.level = matchThree, matchThree->levelStatus = app::LEVEL_PLAYING; },
       PAGE_MATCHTHREE, Then::Pause},
      {"a scene ending into its level", [&] { s.cutScene = scene, scene->levelStatus = app::LEVEL_COMPLETE; },
       PAGE_CUTSCENE, [&] { s.cutScene = nullptr, s.level = solitaire, solitaire->levelStatus = app::LEVEL_PLAYING; },
       PAGE_SOLITAIRE, Then::Pause},
      {"a page whose screen has gone, then the map", [] {}, PAGE_ZODIAC,
       [&] { s.overviewMap = map, map->nodeClicked = -1; }, PAGE_MAP, Then::Pause},
      {"the map leaving for the title screen", [&] { s.overviewMap = map, map->nodeClicked = 2; }, PAGE_MAP,
       [&] { s.overviewMap = nullptr, gui().onWindowClose = [] {}; }, PAGE_TITLE, Then::QuitPage},
      {"the map leaving for the title's player page", [&] { s.overviewMap = map, map->nodeClicked = 2; }, PAGE_MAP,
       [&] { s.overviewMap = nullptr, gui().onWindowClose = [] {}; }, PAGE_CHOOSEPLAYER, Then::QuitPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    s = app::RunningScreens{};
    gui().onWindowClose = nullptr;
    paused = 0;
    gui().menupage[PAGE_TITLE].show(true, true, false, true);
    c.from();
    platform::postEvent(platform::EventId::AppTerminate, true);
    platform::pollEvent();
    terminator_->Update(c.fromPage);
    platform::pollEvent();
    terminator_->Update(c.fromPage);
    EXPECT_EQ(paused, 0);
    EXPECT_NE(gui().CURRENTPAGE, PAGE_QUIT);
    platform::flushEvents();  // the screen change
    c.to();
    gui().menupage[c.toPage].show(true, true, false, true);
    for (int step = 0; step < 3; ++step) {
      platform::pollEvent();
      terminator_->Update(c.toPage);
    }
    EXPECT_EQ(paused, c.then == Then::Pause ? 1 : 0);
    EXPECT_EQ(gui().CURRENTPAGE == PAGE_QUIT, c.then == Then::QuitPage);
    EXPECT_FALSE(platform::windowCloseWaiting());
  }
  // Esc is no close request of the window's: refused on the scroll, it is not kept.
  s = app::RunningScreens{};
  gui().onWindowClose = nullptr;
  paused = 0;
  s.level = gears;
  gears->levelStatus = app::LEVEL_COMPLETE;
  request(PAGE_GEARS);
  s.level = nullptr;
  s.overviewMap = map;
  map->nodeClicked = -1;
  platform::pollEvent();
  terminator_->Update(PAGE_MAP);
  EXPECT_EQ(paused, 0);
  // Nor is one the pause page already answers.
  platform::postEvent(platform::EventId::AppTerminate, true);
  platform::pollEvent();
  terminator_->Update(PAGE_PAUSED);
  EXPECT_FALSE(platform::windowCloseWaiting());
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
