#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>

#include "games/matchthree/spell_actions.h"
#include "platform/image.h"

namespace audio {
class tAudio;
}
namespace level {
class tElectric;
}
namespace ui {
class tScreenFader;
}

namespace games {

class tMatchThree;

// Casting the shelf's spells and the board's automatic shuffle on the running match-three level.
// A cast starts when the shelf's selection holds the spell's tiles and the spell has a charge (the
// auto-shuffle needs none); it waits while tiles move or another cast runs. A potion's cast made
// while the spell-cast manager still runs effects is dropped: no build-up, nothing spent, the
// potion deselected (the picked tiles stay until a potion is picked again); the auto-shuffle
// waits for them instead. The build-up effect then plays; once the manager has no effect left (or
// after kMaxBuildUpSteps, should an effect never end) the spell is applied and only then is its
// charge spent. A cast that cannot start at all (a Hint with no move to show) gives the board
// back to normal play and costs nothing.
class tSpells {
 public:
  static constexpr int kMaxBuildUpSteps = 600;

  std::shared_ptr<ui::tScreenFader> fader;
  int SPELL_IN_PROGRESS = -1;
  int spell_hintX = 0;
  int spell_hintY = 0;
  std::shared_ptr<level::tElectric> electric;
  std::shared_ptr<audio::tAudio> sound;
  int buildUpSteps = 0;          // steps the running build-up has taken
  bool clockWasRunning = false;  // the time-trial clock, when the auto-shuffle paused it

  static std::unique_ptr<tSpells> Init(tMatchThree& level, std::shared_ptr<ui::tScreenFader> fader);
  void Update();
  // Starts a cast of `id`; true when it went through to its build-up (which a potion's cast made
  // while cast effects still run drops), false when it waits or cannot start.
  bool Cast(int id);
  void startSpellcastEffect(int id, int x, int y);
  void checkSpellsEnded();
  void Draw() const;

  // Charges of a spell, from the player (0 without one; unlimited in cheat mode only when spent).
  static int charges(int id);

 private:
  explicit tSpells(tMatchThree& level) : level_(level) {}
  // Back to normal play: no potion, no picked tiles, the arrow pointer.
  void dropCast();
  tMatchThree& level_;
};

// Small spinning icons over the bottles of the spells the player holds.
class tSpellIcons {
 public:
  struct Icon {
    int x = 0, y = 0, id = 0;
    float Frame = 0;
    bool isAnimating = false;
  };
  std::map<std::string, Icon> List;
  std::shared_ptr<ui::tScreenFader> fader;
  std::array<platform::ImagePtr, PLAYER_SPELLS> img{};
  float scale = 0.25f;

  // `pictures` false (time trial): no icons.
  static std::unique_ptr<tSpellIcons> Init(std::shared_ptr<ui::tScreenFader> fader, bool pictures,
                                           const class tPotionShelf& shelf);
  void spinIcon(int id);
  void Update();
  void Draw() const;
};

}  // namespace games
