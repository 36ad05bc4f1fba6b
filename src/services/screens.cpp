#include "services/screens.h"

#include <memory>

namespace app {
namespace {

template <typename T>
void holdAs(std::shared_ptr<T>& global, const std::shared_ptr<tScreen>& screen) {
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
    case ScreenKind::MatchThree:
      return "the match-three level";
    case ScreenKind::GearsGame:
      return "the gears level";
    case ScreenKind::Tubes:
      return "the alchemy tubes level";
    case ScreenKind::Jigsaw:
      return "the picture puzzle level";
    case ScreenKind::Solitaire:
      return "the peg solitaire level";
    case ScreenKind::Pairs:
      return "the rune pairs level";
    case ScreenKind::Curse:
      return "the curse level";
    case ScreenKind::Zodiac:
      return "the zodiac tiles level";
    case ScreenKind::Mirrors:
      return "the mirror level";
  }
  return "a screen";
}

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
    case ScreenKind::MatchThree:
    case ScreenKind::GearsGame:
    case ScreenKind::Tubes:
    case ScreenKind::Jigsaw:
    case ScreenKind::Solitaire:
    case ScreenKind::Pairs:
    case ScreenKind::Curse:
    case ScreenKind::Zodiac:
    case ScreenKind::Mirrors:
      // One level plays at a time: releasing another kind leaves it.
      if (screen) {
        holdAs(level, screen);
        levelKind = kind;
      } else if (levelKind == kind) {
        level.reset();
      }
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
    case ScreenKind::MatchThree:
    case ScreenKind::GearsGame:
    case ScreenKind::Tubes:
    case ScreenKind::Jigsaw:
    case ScreenKind::Solitaire:
    case ScreenKind::Pairs:
    case ScreenKind::Curse:
    case ScreenKind::Zodiac:
    case ScreenKind::Mirrors:
      return levelKind == kind ? level : nullptr;
  }
  return nullptr;
}

std::optional<ScreenKind> RunningScreens::kindOf(const tScreen* screen) const {
  if (!screen) return std::nullopt;
  for (int k = 0; k <= static_cast<int>(ScreenKind::Mirrors); ++k) {
    if (held(static_cast<ScreenKind>(k)).get() == screen) return static_cast<ScreenKind>(k);
  }
  return std::nullopt;
}

std::shared_ptr<tLevelScreen> RunningScreens::playedStage() const {
  if (!level) return nullptr;
  if (auto stage = level->activeStage()) return stage;
  return level;
}

RunningScreens& runningScreens() {
  static RunningScreens screens;
  return screens;
}

}  // namespace app
