/*
 * Runs the spell-charge display. Init loads the wand picture, makes a particle manager with the
 * glow library, and finds the HUD text box. useCharge and reset change numWands and rewrite the
 * text at once. Update runs each step from the level's tStep flags. It works out whether a cast is
 * possible, and only when that changes, or when the pointer comes into the play area, it sets the
 * pointer kind and makes or fades the glow. Draw draws the picture and the particles under the
 * screen fader's alpha.
 */
#include "games/puzzles/curse/curse_wands.h"

#include <string>

#include "services/globals.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "ui/drawn_record.h"

namespace games {

namespace {

constexpr int kWandsTextBox = 71;

std::shared_ptr<ui::tGUITextBox> findWandsTextbox() { return ui::gui().textbox.find(kWandsTextBox, true); }

}  // namespace

std::shared_ptr<tWands> tWands::Init(int charges, std::shared_ptr<ui::tScreenFader> fader) {
  auto w = std::make_shared<tWands>();
  w->imgWand = platform::loadImage(std::string(app::assetPrefix) + "graphics/wand.png");
  platform::midHandleImage(w->imgWand);
  w->numWands = charges;
  w->fader = std::move(fader);
  w->particleManager = particles::CreateParticleManager(100);
  w->particleManager->SetScreenSize(800, 600);
  w->particleManager->SetOrigin(platform::virtualWidth() / 2.0f, platform::virtualHeight() / 2.0f, 1);
  particles::SetUpdateFrequency(60);
  w->library = particles::loadScreenEffects("fx/curse.fx");
  // If the HUD has no box 71, textBox stays null and showCount writes nothing.
  w->textBox = findWandsTextbox();
  w->showCount();
  return w;
}

void tWands::showCount() {
  if (textBox) textBox->text = std::to_string(numWands);
}

void tWands::useCharge() {
  --numWands;
  showCount();
}

void tWands::reset(int charges) {
  numWands = charges;
  canCastSpell = 1;
  lastBorderCheck = 0;  // the next step over the play area sets the pointer and the glow afresh
  showCount();
}

void tWands::setPointer(int status, int effects) {
  pointerStatus = status;
  pointerEffects = effects;
  ui::mousePointer().SetStatus(status, effects);
}

void tWands::fadeGlow() {
  if (glow) glow->softkill();
}

void tWands::Update(const tStep& step) {
  // Taken before any change, so a move between castable and not can be seen below.
  const std::uint8_t previous = canCastSpell;
  // While not playing, only the particles move on; the cast flag, pointer and lastBorderCheck stay
  // as they were.
  if (!step.playing) {
    if (particleManager) particleManager->Update();
    return;
  }
  // Over a gadget the pointer is never inside and not over a gadget, so it also takes the else
  // branch below: arrow and fade.
  if (step.overGadget) {
    setPointer(ui::POINTER_ARROW, 1);
    canCastSpell = 0;
  }
  if (step.inside && !step.overGadget) {
    canCastSpell = !step.reactionRunning && numWands > 0 ? 1 : 0;
    // The pointer and glow are redone only on a change, or on the first step inside after being
    // outside (lastBorderCheck 0), so the glow is not rebuilt every step.
    if (canCastSpell != previous || !lastBorderCheck) {
      if (canCastSpell) {
        // The old glow fades out before a new one is made, so at most one glow is live.
        fadeGlow();
        const auto source = library ? library->GetEffect("wandglow") : nullptr;
        // If there is no library or no "wandglow" effect, glow stays null and only the pointer
        // changes.
        glow = source ? particles::CopyEffect(source, particleManager.get(), 0) : nullptr;
        if (glow) {
          glow->SetPosition(x - 25, y - 25);
          particleManager->addeffect(glow);
        }
        setPointer(ui::POINTER_WAND, 1);
      } else {
        setPointer(ui::POINTER_WAND, 0);
        fadeGlow();
      }
    }
  } else {
    setPointer(ui::POINTER_ARROW, 1);
    fadeGlow();
  }
  if (particleManager) particleManager->Update();
  // Remembered for the next step's check; it is not reached on steps that are not playing.
  lastBorderCheck = step.inside ? 1 : 0;
}

void tWands::Draw() const {
  const float alpha = fader ? fader->alpha : 1.0f;
  platform::setDrawAlpha(alpha);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  // The 0.5 scale applies to the wand picture only and is put back to 1 before the particles are
  // drawn.
  platform::setDrawScale(scale, scale);
  ui::beginHolder("the wand", {}, alpha);
  ui::drawPiece(imgWand, x, y, 0);
  ui::endHolder();
  platform::setDrawScale(1, 1);
  if (particleManager) particleManager->DrawParticles(1, alpha);
}

}  // namespace games
