#include "app/main_sequence.h"

#include <cstdio>
#include <string>

#include "games/level_kinds.h"
#include "services/notices.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "platform/fatal.h"

namespace app {
namespace {

// Keeps a screen in its global while it runs and empties the global however the run ends.
class HeldScreen {
 public:
  HeldScreen(ScreenKind kind, const std::shared_ptr<tScreen>& screen) : kind_(kind) {
    runningScreens().hold(kind, screen);
  }
  ~HeldScreen() { runningScreens().release(kind_); }
  HeldScreen(const HeldScreen&) = delete;
  HeldScreen& operator=(const HeldScreen&) = delete;

 private:
  ScreenKind kind_;
};

void reportMissing(ScreenKind kind, const char* consequence) {
  const std::string name(screenName(kind));
  platform::printError("Quillhaven: Glimmerlore: %s %s not available; %s.", name.c_str(),
                       kind == ScreenKind::Splash ? "are" : "is", consequence);
}

// Runs one screen as main runs every screen: the maximise box is off while it is created and
// loaded and back on while it plays; the screen's global holds it until Play returns. Nothing when
// the factory has no such screen.
std::optional<int> runScreen(ScreenFactory& factory, SequenceServices& services, const ScreenRequest& request,
                             bool windowBoxes = true) {
  if (windowBoxes) services.disableMaximizeBox();
  std::shared_ptr<tScreen> screen = factory.create(request);
  if (!screen) {
    if (windowBoxes) services.enableMinMaxBoxes();
    return std::nullopt;
  }
  HeldScreen held(request.kind, screen);
  screen->initialise();
  // Loaded: what the screens before freed and this one did not take up again goes back to the
  // system (earlier, the load would only fault fresh pages in again).
  platform::releaseFreedMemory();
  if (windowBoxes) services.enableMinMaxBoxes();
  return screen->Play();
}

ScreenRequest request(ScreenKind kind) {
  ScreenRequest r;
  r.kind = kind;
  return r;
}

// The level screen of a level-table kind keyword ("GEARS"), or nothing for a kind the game does
// not know.
std::optional<ScreenRequest> levelRequest(const std::string& keyword) {
  const games::LevelKind* kind = games::levelKindOf(keyword);
  if (!kind || !kind->level) return std::nullopt;
  ScreenRequest r;
  r.kind = ScreenKind::Level;
  r.levelKind = keyword;
  return r;
}

std::optional<ScreenRequest> levelRequest(const std::optional<LevelEntry>& entry) {
  return entry ? levelRequest(platform::upperText(entry->levelType)) : std::nullopt;
}

ScreenRequest sceneRequest(const std::string& fileName) {
  ScreenRequest r;
  r.kind = ScreenKind::CutScene;
  r.sceneFile = fileName;
  return r;
}

// The ending after the last level or on request; the game goes on without it when the factory has none.
void runEnding(ScreenFactory& factory, SequenceServices& services) {
  if (!runScreen(factory, services, request(ScreenKind::Ending))) reportMissing(ScreenKind::Ending, "it is skipped");
}

// Why a level of the table cannot be played, on the standard error stream and to the player.
void tellUnplayableLevel(int levelNumber, const std::optional<LevelEntry>& entry) {
  const std::string why =
      entry ? "leveldata/types.bin gives it the kind \"" + entry->levelType + "\", which the game does not know"
            : std::string("leveldata/types.bin does not list it");
  platform::printError("Quillhaven: Glimmerlore: level %d cannot be played: %s.", levelNumber, why.c_str());
  tellPlayer("Level Not Played", "Level " + std::to_string(levelNumber) + " cannot be played: " + why + ".");
}

// Where the inner loop goes next.
enum class Next { Repeat, TitleScreen, Stop };

struct SequenceState {
  int lastOutcome = 0;
  bool adventureCompleted = false;
  std::optional<ScreenKind> missing;
};

Next stop(SequenceState& state, ScreenKind kind) {
  reportMissing(kind, "the game ends here");
  state.missing = kind;
  return Next::Stop;
}

Next adventurePass(ScreenFactory& factory, SequenceServices& services, SequenceState& state) {
  if (!services.playerHasSavedGame() && services.playerLevel() == 1) {
    if (!runScreen(factory, services, sceneRequest("0.scene")))
      reportMissing(ScreenKind::CutScene, "the prologue is skipped");
  }

  const std::optional<int> chosen = runScreen(factory, services, request(ScreenKind::OverviewMap));
  if (!chosen) return stop(state, ScreenKind::OverviewMap);
  if (*chosen == RESULT_BACK) {
    state.lastOutcome = LEVEL_ABORTED;
    return Next::TitleScreen;
  }

  services.hideAllPages();
  services.resetFrameTimer();
  const int levelNumber = services.levelNumber();
  const std::optional<LevelEntry> entry = services.levelEntry(levelNumber);
  const std::optional<ScreenRequest> level = levelRequest(entry);
  services.mouseFlush();
  services.clearHitLayers();
  if (!level) {
    // A level missing from the table or of an unknown kind is a data error: no level runs, nothing
    // of the player's progress changes, and the player is told on the map they come back to.
    tellUnplayableLevel(levelNumber, entry);
    return Next::Repeat;
  }

  const std::string levelKey = std::to_string(levelNumber);
  if (services.sceneIndexContains(levelNumber) && !services.hasSceneBeenCompleted(levelNumber)) {
    const std::optional<int> sceneResult = runScreen(factory, services, sceneRequest(levelKey + ".scene"));
    if (!sceneResult) {
      reportMissing(ScreenKind::CutScene, "the level's scene is skipped");
    } else if (*sceneResult == SCENE_NOT_LOADED) {
      // The damaged scene was named on the standard error stream; the level is played without it.
    } else if (*sceneResult == LEVEL_ABORTED) {
      state.lastOutcome = LEVEL_ABORTED;
      return Next::TitleScreen;
    } else {
      services.markSceneCompleted(levelNumber);
      services.savePlayer();
    }
  }

  const std::optional<int> played = runScreen(factory, services, *level);
  if (!played) return stop(state, ScreenKind::Level);
  const int outcome = *played;

  const bool decided = outcome == LEVEL_COMPLETE || outcome == LEVEL_FAILED;
  if (decided) services.setPlayerHasSavedGame(true);
  if (outcome == LEVEL_COMPLETE) {
    // The map offers only the player's current level, so it is the level just played.
    if (const std::optional<LevelEntry> won = services.levelEntry(services.playerLevel()); won && won->rewardItem > 0) {
      services.addInventoryItem(won->rewardItem, 1);
    }
    services.setPlayerLevel(services.playerLevel() + 1);
    if (services.playerLevel() > LEVEL_COUNT) {
      services.setPlayerLevel(LEVEL_COUNT);
      runEnding(factory, services);
      state.adventureCompleted = true;
    }
  }
  if (decided) {
    if (state.adventureCompleted) {
      services.setPlayerHasSavedGame(false);
      services.setPlayerCanGetExtras(true);
      services.resetSceneMap();
    }
    services.savePlayer();
    if (state.adventureCompleted) {
      state.adventureCompleted = false;
      services.showPage(PAGE_TITLE);
      services.clearHitLayers();
      state.lastOutcome = outcome;
      return Next::TitleScreen;
    }
  } else if (outcome == LEVEL_ABORTED) {
    services.clearHitLayers();
    state.lastOutcome = LEVEL_ABORTED;
    return Next::TitleScreen;
  }
  services.clearHitLayers();
  return Next::Repeat;
}

Next timeTrialPass(ScreenFactory& factory, SequenceServices& services, SequenceState& state) {
  const std::optional<int> chosen = runScreen(factory, services, request(ScreenKind::TrophyRoom));
  if (!chosen) return stop(state, ScreenKind::TrophyRoom);
  if (*chosen == RESULT_BACK) {
    state.lastOutcome = LEVEL_ABORTED;
    return Next::TitleScreen;
  }
  if (*chosen <= 0) return Next::Repeat;

  services.hideAllPages();
  services.resetFrameTimer();
  services.mouseFlush();
  services.clearHitLayers();
  const std::optional<int> played =
      runScreen(factory, services, *levelRequest(std::string(games::timeTrialKind().keyword)));
  if (!played) return stop(state, ScreenKind::Level);
  if (*played != LEVEL_COMPLETE) return Next::Repeat;
  recordTimeTrialWin(services);
  return Next::Repeat;
}

}  // namespace

void recordTimeTrialWin(SequenceServices& services) {
  services.addPlayerTime();
  if (services.lastCasualLevelPlayed() == services.highestCasualLevel()) {
    const int position = services.playerTimePosition();
    if (position >= 1 && position <= UNLOCK_RANK && services.highestCasualLevel() < CASUAL_LEVEL_COUNT) {
      services.setHighestCasualLevel(services.highestCasualLevel() + 1);
      services.setLevelWasUnlocked(true);
    }
  }
  services.savePlayer();
}

std::optional<int> playScene(ScreenFactory& factory, SequenceServices& services, const std::string& fileName) {
  return runScreen(factory, services, sceneRequest(fileName));
}

std::optional<int> playLevel(ScreenFactory& factory, SequenceServices& services, int levelNumber) {
  const std::optional<LevelEntry> entry = services.levelEntry(levelNumber);
  const std::optional<ScreenRequest> level = levelRequest(entry);
  if (!level) {
    tellUnplayableLevel(levelNumber, entry);
    return std::nullopt;
  }
  services.hideAllPages();
  services.resetFrameTimer();
  services.mouseFlush();
  services.clearHitLayers();
  const std::optional<int> played = runScreen(factory, services, *level);
  if (!played) reportMissing(ScreenKind::Level, "the level cannot be played");
  services.clearHitLayers();
  return played;
}

void playOpening(ScreenFactory& factory, SequenceServices& services, bool playSplash, bool playIntro) {
  if (services.fullScreen()) services.hideMousePointer();
  services.disableMaximizeBox();
  if (playSplash) {
    std::shared_ptr<tScreen> splash = factory.create(request(ScreenKind::Splash));
    if (splash) {
      HeldScreen held(ScreenKind::Splash, splash);
      splash->Play();
    } else {
      reportMissing(ScreenKind::Splash, "they are skipped");
    }
  }
  services.enableMinMaxBoxes();
  if (!services.fullScreen()) services.hideMousePointer();
  if (playIntro && services.showIntro()) {
    if (!runScreen(factory, services, request(ScreenKind::Intro), false)) {
      reportMissing(ScreenKind::Intro, "it is skipped");
    }
  }
}

SequenceEnd runMainSequence(ScreenFactory& factory, SequenceServices& services) {
  SequenceState state;
  for (;;) {
    services.resetDrawOrigin();
    ScreenRequest title = request(ScreenKind::FrontEnd);
    title.lastOutcome = state.lastOutcome;
    const std::optional<int> mode = runScreen(factory, services, title);
    if (!mode) {
      stop(state, ScreenKind::FrontEnd);
      return {0, state.missing};
    }
    const int gameMode = *mode;
    if (gameMode == GAMEMODE_EXIT) return {0, std::nullopt};

    Next next = Next::Repeat;
    while (next == Next::Repeat) {
      if (gameMode == REPLAY_ENDING) {
        runEnding(factory, services);
        services.showPage(PAGE_EXTRAS);
        services.clearHitLayers();
        // The next title screen opens on the extras page the replay was started from.
        state.lastOutcome = 0;
        next = Next::TitleScreen;
        break;
      }
      services.resetDrawOrigin();
      if (gameMode == GAMEMODE_ADVENTURE) {
        next = adventurePass(factory, services, state);
      } else if (gameMode == GAMEMODE_CASUAL) {
        next = timeTrialPass(factory, services, state);
      } else {
        next = Next::TitleScreen;
      }
    }
    if (next == Next::Stop) return {0, state.missing};
  }
}

}  // namespace app
