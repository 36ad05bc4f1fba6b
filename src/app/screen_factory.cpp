#include "app/screen_factory.h"

#include "adventure/cut_scene.h"
#include "adventure/overview_map.h"
#include "adventure/story_show.h"
#include "adventure/trophy_room.h"
#include "app/splash.h"
#include "app/title_screen.h"
#include "games/matchthree/match_three.h"
#include "games/puzzles/curse/curse_game.h"
#include "games/puzzles/gears/gears_game.h"
#include "games/puzzles/jigsaw/jigsaw.h"
#include "games/puzzles/mirrors/mirrors.h"
#include "games/puzzles/pairs/pairs_game.h"
#include "games/puzzles/solitaire/solitaire_game.h"
#include "games/puzzles/tubes/tubes.h"
#include "games/puzzles/zodiac/zodiac_tiles.h"

namespace app {

std::shared_ptr<tScreen> GameScreenFactory::create(const ScreenRequest& request) {
  switch (request.kind) {
    case ScreenKind::Splash:
      return std::make_shared<tSplash>();
    case ScreenKind::FrontEnd:
      return std::make_shared<ui::tFrontEnd>(request.lastOutcome);
    case ScreenKind::MatchThree:
      return std::make_shared<games::tMatchThree>();
    case ScreenKind::GearsGame:
      return std::make_shared<games::tGearsGame>();
    case ScreenKind::Pairs:
      return std::make_shared<games::tPairsGame>();
    case ScreenKind::Solitaire:
      return std::make_shared<games::tSolitaireGame>();
    case ScreenKind::Tubes:
      return std::make_shared<tubes::tTubes>();
    case ScreenKind::Jigsaw:
      return std::make_shared<games::tJigsaw>();
    case ScreenKind::CutScene:
      return adventure::tcutScene::Init(request.sceneFile);
    case ScreenKind::Zodiac:
      return std::make_shared<games::tZodiacTiles>();
    case ScreenKind::Curse:
      return std::make_shared<games::tCurseGame>();
    case ScreenKind::TrophyRoom:
      return std::make_shared<adventure::tTrophyRoom>();
    case ScreenKind::OverviewMap:
      return std::make_shared<adventure::tOverviewMap>();
    case ScreenKind::Intro:
      return std::make_shared<adventure::tIntro>();
    case ScreenKind::Ending:
      return std::make_shared<adventure::tEnding>();
    case ScreenKind::Mirrors:
      return std::make_shared<games::tMirrors>();
    default:
      return nullptr;
  }
}

}  // namespace app
