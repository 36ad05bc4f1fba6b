#pragma once
#include <cstdint>
#include <memory>

#include "platform/image.h"

namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
class tlEffect;
}  // namespace particles
namespace ui {
class tScreenFader;
class tGUITextBox;
}  // namespace ui

namespace games {

// The curse level's spell charges: the wand picture at the top right with a glow while a cast is
// possible, the charge count in the HUD's text box, and the pointer (the wand with its glow when a
// cast is possible over the play area, the plain wand while a reaction runs, the arrow elsewhere).
class tWands {
 public:
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr imgWand;
  int numWands = 0;
  float x = 700;
  float y = 80;
  std::shared_ptr<ui::tGUITextBox> textBox;
  float scale = 0.5f;
  std::uint8_t canCastSpell = 0;
  std::uint8_t lastBorderCheck = 0;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  std::shared_ptr<particles::tlEffect> glow;
  int pointerStatus = 0;  // the pointer last asked for (pointer kind, effects): 0 before the first
  int pointerEffects = 0;

  static std::shared_ptr<tWands> Init(int charges, std::shared_ptr<ui::tScreenFader> fader);

  // What the curse level tells the display each step.
  struct tStep {
    bool playing = true;
    bool overGadget = false;  // a HUD gadget under the pointer
    bool inside = false;      // the pointer inside the play area
    bool reactionRunning = false;
  };
  void Update(const tStep& step);
  void Draw() const;
  // One charge used, or all back (a retry): the text box shows the count at once.
  void useCharge();
  void reset(int charges);

 private:
  void showCount();
  void setPointer(int status, int effects);
  void fadeGlow();
};

}  // namespace games
