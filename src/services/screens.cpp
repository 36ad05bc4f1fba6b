/*
 * Gives each ScreenKind a name for messages and keeps one shared slot per kind, through which the
 * running screen is found. hold narrows a screen to its slot's type as it stores it, held hands it
 * back as a plain tScreen, and kindOf searches the slots through held. playedStage prefers the
 * running level's active stage over the level itself. All of it works on the single registry that
 * runningScreens builds on first use.
 */
#include "services/screens.h"

#include <memory>

namespace app {
namespace {

template <typename T>
void holdAs(std::shared_ptr<T>& global, const std::shared_ptr<tScreen>& screen) {
  // dynamic_pointer_cast gives an empty pointer when the screen is not a T, so a screen of the
  // wrong type empties the slot instead of being stored; a null screen, as release passes, empties
  // it too.
  global = std::dynamic_pointer_cast<T>(screen);
}

}  // namespace

std::string_view screenName(ScreenKind kind) {
  switch (kind) {
    case ScreenKind::Splash:
      return "the splash screens";
    case ScreenKind::Intro:
      return "the story intro";
    case ScreenKind::FrontEnd:
      return "the title screen";
    case ScreenKind::OverviewMap:
      return "the world map";
    case ScreenKind::TrophyRoom:
      return "the trophy room";
    case ScreenKind::CutScene:
      return "the cut-scene";
    case ScreenKind::Ending:
      return "the story ending";
    case ScreenKind::Level:
      return "the level";
  }
  // Reached only for a value outside the enumerators, such as an integer cast to ScreenKind.
  return "a screen";
}

void RunningScreens::hold(ScreenKind kind, const std::shared_ptr<tScreen>& screen) {
  switch (kind) {
    case ScreenKind::Splash:
      splash = screen;
      break;
    case ScreenKind::Intro:
      holdAs(intro, screen);
      break;
    case ScreenKind::FrontEnd:
      frontEnd = screen;
      break;
    case ScreenKind::OverviewMap:
      holdAs(overviewMap, screen);
      break;
    case ScreenKind::TrophyRoom:
      holdAs(trophyRoom, screen);
      break;
    case ScreenKind::CutScene:
      holdAs(cutScene, screen);
      break;
    case ScreenKind::Ending:
      ending = screen;
      break;
    case ScreenKind::Level:
      holdAs(level, screen);
      break;
  }
}

std::shared_ptr<tScreen> RunningScreens::held(ScreenKind kind) const {
  switch (kind) {
    case ScreenKind::Splash:
      return splash;
    case ScreenKind::Intro:
      return intro;
    case ScreenKind::FrontEnd:
      return frontEnd;
    case ScreenKind::OverviewMap:
      return overviewMap;
    case ScreenKind::TrophyRoom:
      return trophyRoom;
    case ScreenKind::CutScene:
      return cutScene;
    case ScreenKind::Ending:
      return ending;
    case ScreenKind::Level:
      return level;
  }
  return nullptr;
}

std::optional<ScreenKind> RunningScreens::kindOf(const tScreen* screen) const {
  if (!screen) return std::nullopt;
  // Relies on the kinds being numbered from 0 without gaps, with Level last; a kind added after
  // Level would never be found. When two slots hold the same screen, the first kind in this order
  // is returned.
  for (int k = 0; k <= static_cast<int>(ScreenKind::Level); ++k) {
    if (held(static_cast<ScreenKind>(k)).get() == screen) return static_cast<ScreenKind>(k);
  }
  return std::nullopt;
}

std::shared_ptr<tLevelScreen> RunningScreens::playedStage() const {
  if (!level) return nullptr;
  // The stage takes the level's place only while activeStage returns one.
  if (auto stage = level->activeStage()) return stage;
  return level;
}

RunningScreens& runningScreens() {
  // A function-local static, built on the first call and shared by every caller afterwards.
  static RunningScreens screens;
  return screens;
}

}  // namespace app
