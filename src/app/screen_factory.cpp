/*
 * Builds a screen for a request according to its kind: most screens are made directly, the front
 * end gets the last outcome, and a cut-scene is loaded from its scene file.
 */
#include "app/screen_factory.h"

#include "adventure/cut_scene.h"
#include "adventure/overview_map.h"
#include "adventure/story_show.h"
#include "adventure/trophy_room.h"
#include "app/splash.h"
#include "app/title_screen.h"
#include "games/level_kinds.h"

namespace app {

std::shared_ptr<tScreen> GameScreenFactory::create(const ScreenRequest& request) {
  switch (request.kind) {
    case ScreenKind::Splash:
      return std::make_shared<tSplash>();
    case ScreenKind::FrontEnd:
      return std::make_shared<ui::tFrontEnd>(request.lastOutcome);
    case ScreenKind::CutScene:
      return adventure::tcutScene::Init(request.sceneFile);
    case ScreenKind::TrophyRoom:
      return std::make_shared<adventure::tTrophyRoom>();
    case ScreenKind::OverviewMap:
      return std::make_shared<adventure::tOverviewMap>();
    case ScreenKind::Intro:
      return std::make_shared<adventure::tIntro>();
    case ScreenKind::Ending:
      return std::make_shared<adventure::tEnding>();
    // Level screens come from the level-kind registry; an unknown keyword, or a kind with no level
    // constructor, gives null.
    case ScreenKind::Level: {
      const games::LevelKind* kind = games::levelKindOf(request.levelKind);
      if (!kind || !kind->level) return nullptr;
      return kind->level();
    }
  }
  // Any kind without a case above also gives null.
  return nullptr;
}

}  // namespace app
