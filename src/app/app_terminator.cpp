#include "app/app_terminator.h"

#include <memory>

#include "services/screens.h"
#include "platform/events.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "level/pauser.h"

namespace ui {
namespace {

TerminateAnswer whilePlaying(bool undecided) { return undecided ? TerminateAnswer::Pause : TerminateAnswer::Refuse; }

// The running level or its active stage when it plays on that HUD page.
std::shared_ptr<app::tLevelScreen> levelOfPage(const app::RunningScreens& s, int page) {
  const std::shared_ptr<app::tLevelScreen> level = s.runningLevel();
  if (!level) return nullptr;
  if (auto stage = level->activeStage(); stage && stage->hudPage() == page) return stage;
  return level->hudPage() == page ? level : nullptr;
}

}  // namespace

TerminateAnswer terminateAnswer(int page) {
  const app::RunningScreens& s = app::runningScreens();
  switch (page) {
    case PAGE_INTRO:
      return s.intro && s.intro->RETURN_TO_MAP == 0 ? TerminateAnswer::EndProgram : TerminateAnswer::Nothing;
    case PAGE_MAP:
      return s.overviewMap ? whilePlaying(s.overviewMap->nodeClicked < 0) : TerminateAnswer::Nothing;
    case PAGE_TIMETRIAL:
      return s.trophyRoom ? whilePlaying(s.trophyRoom->nodeClicked < 0) : TerminateAnswer::Nothing;
    case PAGE_CUTSCENE:
      return s.cutScene ? whilePlaying(s.cutScene->levelStatus == app::LEVEL_PLAYING) : TerminateAnswer::Nothing;
    case PAGE_TITLE:
    case PAGE_OPTIONS:
    case PAGE_PLAYADVENTURE:
    case PAGE_RESTARTADVENTURE:
    case PAGE_CREDITS:
    case PAGE_GAMEMODE:
    case PAGE_EXTRAS:
      return TerminateAnswer::QuitPage;
    case PAGE_QUIT:
    case PAGE_NEWPLAYER:
    case PAGE_CHOOSEPLAYER:
    case PAGE_DELETEPLAYER:
    case PAGE_PAUSED:
      return TerminateAnswer::Refuse;
    default:
      break;
  }
  // A level's HUD page: the level played on it answers.
  auto level = levelOfPage(s, page);
  return level ? whilePlaying(level->levelStatus == app::LEVEL_PLAYING) : TerminateAnswer::Nothing;
}

int tAppTerminator::Update(int page) {
  const bool requested = platform::currentEvent() == platform::EventId::AppTerminate;
  if (!requested && !platform::windowCloseWaiting()) return 0;
  TerminateAnswer answer = terminateAnswer(page);
  if (!requested) {
    // A close request kept from a screen that could not act on it: the title screen asks, any
    // other screen pauses as soon as it can.
    if (gui_.onWindowClose) answer = TerminateAnswer::QuitPage;
    if (answer != TerminateAnswer::Pause && answer != TerminateAnswer::QuitPage) return 0;
    platform::setWindowCloseWaiting(false);
    act(answer);
    return 0;
  }
  const bool fromWindow = platform::currentEventFromWindow();
  // A window must close: while the title screen runs (it sets onWindowClose), the window's own
  // close request on a page that would refuse or drop it leaves the game. Esc there keeps its answer.
  if ((answer == TerminateAnswer::Refuse || answer == TerminateAnswer::Nothing) && gui_.onWindowClose && fromWindow) {
    platform::setWindowCloseWaiting(false);
    gui_.onWindowClose();
    return 0;
  }
  // The window's request waits for a screen that can act on it, unless the pause page already shows
  // or a player page of the title holds the input.
  const bool refusedForGood = page == PAGE_PAUSED || page == PAGE_QUIT || page == PAGE_NEWPLAYER ||
                              page == PAGE_CHOOSEPLAYER || page == PAGE_DELETEPLAYER;
  const bool kept = answer == TerminateAnswer::Nothing || (answer == TerminateAnswer::Refuse && !refusedForGood);
  if (fromWindow && !kept) platform::setWindowCloseWaiting(false);
  act(answer);
  return 0;
}

void tAppTerminator::act(TerminateAnswer answer) {
  switch (answer) {
    case TerminateAnswer::Nothing:
      break;
    case TerminateAnswer::EndProgram:
      if (endProgram) {
        endProgram();
      } else {
        throw ProgramEndRequested();
      }
      break;
    case TerminateAnswer::Pause:
      gui_.playSound(GuiSound::Click, 1, 1);
      if (pause) {
        pause();
      } else {
        pauser().pause();
      }
      break;
    case TerminateAnswer::QuitPage:
      gui_.playSound(GuiSound::Click, 1, 1);
      if (tMenuPage* quit = gui_.page(PAGE_QUIT)) quit->show(true, true, true, false);
      break;
    case TerminateAnswer::Refuse:
      gui_.playSound(GuiSound::Error, 1, 1);
      break;
  }
}

void installAppTerminator(tGUI& gui) {
  auto terminator = std::make_shared<tAppTerminator>(gui);
  gui.appTerminator = [terminator](int page) { terminator->Update(page); };
}

}  // namespace ui
