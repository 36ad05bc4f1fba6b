/*
 * tMapSpeech holds at most one word-wrapped paragraph and draws it in a speech bubble whose last
 * line sits on kBottomLine. set replaces or clears that paragraph and sizes the bubble, and
 * lineCount and topLine give Draw its layout. tMapSparkles pairs a particle manager with the
 * effects library that Init loads, and each of its other methods does nothing when either one is
 * missing. drawPointerLabel draws a bobbing text label on a dark plate beside the pointer and
 * passes the plate's bounds to ui::recordPanel.
 */
#include "adventure/map_speech.h"

#include <algorithm>
#include <cmath>

#include "adventure/dialog.h"
#include "services/game_stats.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/mouse_pointer.h"
#include "ui/text_cutter.h"

namespace adventure {
namespace {

// The hover label's plate margin left and right of the text.
constexpr float kLabelPlateMargin = 6;

}  // namespace

tMapSpeech::tMapSpeech() : speechBubble(std::make_shared<tSpeechBubble>()) {}

bool tMapSpeech::set(const std::string& text) {
  // Empty text clears the paragraph, so lineCount returns 0 and Draw returns at once. The false
  // result tells tOverviewMap::setSpeech to play no sound.
  if (text.empty()) {
    currentParagraph.reset();
    return false;
  }
  currentParagraph = std::make_shared<tDialog>();
  currentParagraph->rawText = text;
  // The unwrapped text stays in rawText. The wrapped lines are cut at kWrapWidth at the dialogue's
  // text scale, the same scale Draw uses.
  currentParagraph->text = ui::tTextCutter::chopText(text, kWrapWidth, tDialog::dialogueTextScale);
  // The bubble follows the longest wrapped line rather than kWrapWidth, so a short remark gets a
  // narrow bubble.
  speechBubble->Width = tDialog::findLongestLine(*currentParagraph);
  return true;
}

int tMapSpeech::lineCount() const {
  // While speaking this is at least 1, even if wrapping gave no lines, so topLine never drops
  // below kBottomLine. With three lines, topLine is 560 - 2 * 24 = 512.
  return currentParagraph ? std::max<int>(1, static_cast<int>(currentParagraph->text.size())) : 0;
}

void tMapSpeech::Draw(float alpha) const {
  if (!currentParagraph) return;
  const platform::DrawStateScope drawState;
  const int top = topLine();
  const float space = static_cast<float>(ui::gothFont.spaceSize) * tDialog::dialogueTextScale;
  // The bubble starts 12 above the first line and ends 12 below kBottomLine. With one line, top is
  // 560, bubbleY is 548 and the height is 560 + 12 - 548 = 24.
  const int bubbleY = top - 12;
  // The text width is padded by one space on each side, with a floor of 100. The bubble's x is 50
  // - space, so text drawn at x 50 sits one space inside it.
  const int width = std::max(100, platform::truncateToInt(static_cast<float>(speechBubble->Width) + space * 2));
  // Opaque, so the speaker's picture behind it never shows through the lines.
  speechBubble->Draw(platform::truncateToInt(50 - space), bubbleY, width, kBottomLine + 12 - bubbleY, 0.75f, alpha,
                     false);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(tDialog::dialogueTextScale, tDialog::dialogueTextScale);
  platform::setDrawColor(ui::kParchmentInk.r, ui::kParchmentInk.g, ui::kParchmentInk.b);
  platform::setDrawAlpha(alpha);
  // Line i is drawn at top + 24 * i, so the last wrapped line lands on kBottomLine.
  for (std::size_t i = 0; i < currentParagraph->text.size(); ++i) {
    ui::gothFont.text(currentParagraph->text[i].txt, 50, static_cast<float>(top + kLineHeight * static_cast<int>(i)),
                      0);
  }
}

tMapSparkles tMapSparkles::Init() {
  tMapSparkles sparkles;
  // The manager takes 100 particles on an 800 x 600 screen, with its origin at the screen's
  // centre.
  sparkles.particleManager = particles::CreateParticleManager(100);
  sparkles.particleManager->SetScreenSize(800, 600);
  sparkles.particleManager->SetOrigin(400, 300, 1);
  particles::SetUpdateFrequency(60);
  // The library may be null if loading fails; add then returns false and draws nothing.
  sparkles.library = particles::loadScreenEffects("fx/gamemap.fx");
  return sparkles;
}

bool tMapSparkles::add(std::string_view effect, int x, int y, float sizeX) const {
  if (!library || !particleManager) return false;
  const auto source = library->GetEffect(effect);
  if (!source) return false;
  // Each call plays a fresh copy, so the library's effect is never placed or resized itself.
  auto copy = particles::CopyEffect(source, particleManager.get(), 0);
  if (!copy) return false;
  copy->SetPosition(static_cast<float>(x), static_cast<float>(y));
  copy->SetSizex(sizeX);
  particleManager->addeffect(copy);
  return true;
}

void tMapSparkles::killAll() const {
  if (particleManager) particleManager->ClearAll();
}

// True only while the manager still holds at least one effect.
bool tMapSparkles::running() const { return particleManager && !particleManager->effects().empty(); }

void tMapSparkles::Update() const {
  if (particleManager) particleManager->Update();
}

void tMapSparkles::Draw(float alpha) const {
  if (particleManager) particleManager->DrawParticles(1, alpha);
}

void drawPointerLabel(const std::string& text, float scale, float threshold, float alpha) {
  if (!app::gameStats.display.mouseInWindow) return;
  const platform::DrawStateScope drawState;
  // t is an angle in radians that grows by one degree every 8 ms, so the bob repeats every 360 * 8
  // = 2880 ms.
  const double t = static_cast<double>(platform::millisecondsSinceStart() / 8) * 3.14159265358979 / 180.0;
  // The label sits 16 below the pointer and bobs up and down by up to 1.5, while wobble moves it
  // sideways by up to 0.8.
  const float x = platform::mouseX(), y = platform::mouseY() + 16 + static_cast<float>(std::sin(t) * 1.5);
  const float wobble = static_cast<float>(std::cos(t) * 0.8);
  const float pointerWidth = static_cast<float>(platform::imageWidth(ui::mousePointer().img));
  // The plate under the text: the label floats over the map, the shop's grid and the scenes, and
  // must read over whatever lies there (stock counts, frames, captions). It spans the font's line,
  // whose glyphs are centred on y, so no letter hangs off it.
  const float width = ui::gothFont.StringWidth(text) * scale;
  const float height = static_cast<float>(ui::gothFont.blockSize) * scale;
  // With threshold 400, a pointer at x 500 puts the label's right end 8 left of the pointer. At x
  // 300 the label starts half the pointer's width plus 8 to its right.
  const float left = x > threshold ? x - 8 + wobble - width : x + pointerWidth * 0.5f + 8 + wobble;
  // It goes where the player points, the faerie's corner too: it belongs to the pointer, not to
  // the screen's layout.
  ui::beginHolder("the pointer's label", {0, 0, 800, 600}, alpha);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(0);
  platform::setDrawColor(18, 10, 4);
  platform::setDrawAlpha(alpha * 0.8f);
  // The plate is drawn at 80% of alpha. It extends kLabelPlateMargin past the text on each side
  // and is centred vertically on y.
  platform::drawRect(left - kLabelPlateMargin, y - height / 2, width + 2 * kLabelPlateMargin, height);
  ui::recordPanel({left - kLabelPlateMargin, y - height / 2, left + width + kLabelPlateMargin, y + height / 2},
                  alpha * 0.8f, true);
  // The text is drawn in light blending over the plate, at full alpha and the given scale.
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawScale(scale, scale);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha);
  ui::gothFont.text(text, left, y, 0);
  ui::endHolder();
}

}  // namespace adventure
