/*
 * Names the screen kinds, maps level keywords to kinds, keeps one process-wide slot per kind for
 * the running screen, and decides which kinds the factory builds. hold stores a screen in its
 * kind's slot, and runningLevel reads back whichever level slot is filled. builds and create must
 * agree: builds answers true for exactly the kinds create makes, and create gives null for every
 * other kind. builds also decides which game modes the title screen offers, through modeAvailable.
 */
#include "app/screens.h"

#include <array>
#include <utility>

#include "adventure/cut_scene.h"
#include "adventure/trophy_room.h"
#include "adventure/overview_map.h"
#include "adventure/story_show.h"
#include "app/main_sequence.h"
#include "app/splash.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tubes.h"

#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "ui/title_screen.h"

namespace app {
namespace {

// dynamic_pointer_cast leaves the slot empty when the screen is null or not a T, so a screen of
// the wrong type clears the slot instead of failing.
template <typename T>
void holdAs(std::shared_ptr<T>& global, const std::shared_ptr<tScreen>& screen) {
  global = std::dynamic_pointer_cast<T>(screen);
}

}  // namespace

std::string_view screenName(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::Splash: return "the splash screens";
    case ScreenKind::Intro: return "the story intro";
    case ScreenKind::FrontEnd: return "the title screen";
    case ScreenKind::OverviewMap: return "the world map";
    case ScreenKind::TrophyRoom: return "the trophy room";
    case ScreenKind::CutScene: return "the cut-scene";
    case ScreenKind::Ending: return "the story ending";
    case ScreenKind::MatchThree: return "the match-three level";
    case ScreenKind::GearsGame: return "the gears level";
    case ScreenKind::Tubes: return "the alchemy tubes level";
    case ScreenKind::Jigsaw: return "the picture puzzle level";
    case ScreenKind::Solitaire: return "the peg solitaire level";
    case ScreenKind::Pairs: return "the rune pairs level";
    case ScreenKind::Curse: return "the curse level";
    case ScreenKind::Zodiac: return "the zodiac tiles level";
    case ScreenKind::Mirrors: return "the mirror level";
  }
  // Reached for any kind without a case above.
  return "a screen";
}

// The match is exact and case-sensitive, so callers must upper-case first: "GEARS" gives
// GearsGame, but "Gears" gives nullopt.
std::optional<ScreenKind> levelScreenKind(std::string_view keyword) {
  static constexpr std::array<std::pair<std::string_view, ScreenKind>, 9> kKinds{{
      {"MATCHTHREE", ScreenKind::MatchThree},
      {"GEARS", ScreenKind::GearsGame},
      {"TUBES", ScreenKind::Tubes},
      {"JIGSAW", ScreenKind::Jigsaw},
      {"SOLITAIRE", ScreenKind::Solitaire},
      {"PAIRS", ScreenKind::Pairs},
      {"CURSE", ScreenKind::Curse},
      {"ZODIAC", ScreenKind::Zodiac},
      {"MIRROR", ScreenKind::Mirrors},
  }};
  for (const auto& [name, kind] : kKinds) {
    if (name == keyword) return kind;
  }
  return std::nullopt;
}

// The Splash, FrontEnd and Ending slots take the screen as a plain tScreen. Every other slot keeps
// it only if the cast to its own type succeeds. Passing null clears the slot.
void RunningScreens::hold(ScreenKind kind, const std::shared_ptr<tScreen>& screen) {
  switch (kind) {
    case ScreenKind::Splash: splash = screen; break;
    case ScreenKind::Intro: holdAs(intro, screen); break;
    case ScreenKind::FrontEnd: frontEnd = screen; break;
    case ScreenKind::OverviewMap: holdAs(overviewMap, screen); break;
    case ScreenKind::TrophyRoom: holdAs(trophyRoom, screen); break;
    case ScreenKind::CutScene: holdAs(cutScene, screen); break;
    case ScreenKind::Ending: ending = screen; break;
    case ScreenKind::MatchThree: holdAs(matchThree, screen); break;
    case ScreenKind::GearsGame: holdAs(gearsGame, screen); break;
    case ScreenKind::Tubes: holdAs(tubes, screen); break;
    case ScreenKind::Jigsaw: holdAs(jigsaw, screen); break;
    case ScreenKind::Solitaire: holdAs(solitaire, screen); break;
    case ScreenKind::Pairs: holdAs(pairs, screen); break;
    case ScreenKind::Curse: holdAs(curse, screen); break;
    case ScreenKind::Zodiac: holdAs(zodiac, screen); break;
    case ScreenKind::Mirrors: holdAs(mirrors, screen); break;
  }
}

// Checks the level slots in this fixed order and returns the first one that is set. If two were
// held, the match-three one would win. Gives null when none is set.
std::shared_ptr<tLevelScreen> RunningScreens::runningLevel() const {
  for (const auto* level : {&matchThree, &gearsGame, &tubes, &jigsaw, &solitaire, &pairs, &curse, &zodiac, &mirrors}) {
    if (*level) return *level;
  }
  return nullptr;
}

// A function-local static, built on the first call and shared by every caller for the rest of the
// process.
RunningScreens& runningScreens() {
  static RunningScreens screens;
  return screens;
}

// Any kind not listed answers false.
bool GameScreenFactory::builds(ScreenKind kind) {
  // Each screen joins here and in create as it is built.
  switch (kind) {
    case ScreenKind::Splash:
    case ScreenKind::FrontEnd:
    case ScreenKind::MatchThree:
    case ScreenKind::Pairs: return true;
    case ScreenKind::Solitaire: return true;
    case ScreenKind::Tubes: return true;
    case ScreenKind::GearsGame: return true;
    case ScreenKind::Jigsaw: return true;
    case ScreenKind::CutScene: return true;
    case ScreenKind::Zodiac: return true;
    case ScreenKind::Curse: return true;
    case ScreenKind::TrophyRoom: return true;
    case ScreenKind::OverviewMap: return true;
    case ScreenKind::Intro:
    case ScreenKind::Ending: return true;
    case ScreenKind::Mirrors: return true;
    default: return false;
  }
}

std::shared_ptr<tScreen> GameScreenFactory::create(const ScreenRequest& request) {
  switch (request.kind) {
    case ScreenKind::Splash: return std::make_shared<tSplash>();
    case ScreenKind::FrontEnd: {
      auto title = std::make_shared<ui::tFrontEnd>(request.lastOutcome);
      // A mode starts only when the first screen it leads to is built.
      title->modeAvailable = [](int mode) {
        return builds(mode == GAMEMODE_CASUAL ? ScreenKind::TrophyRoom : ScreenKind::OverviewMap);
      };
      return title;
    }
    case ScreenKind::MatchThree: return std::make_shared<games::tMatchThree>();
    case ScreenKind::GearsGame: return std::make_shared<games::tGearsGame>();
    case ScreenKind::Pairs: return std::make_shared<games::tPairsGame>();
    case ScreenKind::Solitaire: return std::make_shared<games::tSolitaireGame>();
    case ScreenKind::Tubes: return std::make_shared<tubes::tTubes>();
    case ScreenKind::Jigsaw: return std::make_shared<games::tJigsaw>();
    // A cut-scene is made through its Init from the request's scene file, not with make_shared.
    case ScreenKind::CutScene: return adventure::tcutScene::Init(request.sceneFile);
    case ScreenKind::Zodiac: return std::make_shared<games::tZodiacTiles>();
    case ScreenKind::Curse: return std::make_shared<games::tCurseGame>();
    case ScreenKind::TrophyRoom: return std::make_shared<adventure::tTrophyRoom>();
    case ScreenKind::OverviewMap: return std::make_shared<adventure::tOverviewMap>();
    case ScreenKind::Intro: return std::make_shared<adventure::tIntro>();
    case ScreenKind::Ending: return std::make_shared<adventure::tEnding>();
    case ScreenKind::Mirrors: return std::make_shared<games::tMirrors>();
    // Every kind that builds rejects ends here with null.
    default: return nullptr;
  }
}

}  // namespace app
