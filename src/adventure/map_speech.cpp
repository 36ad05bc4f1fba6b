#include "adventure/map_speech.h"

#include <algorithm>

#include "adventure/dialog.h"
#include "platform/display.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"

namespace adventure {
namespace {

constexpr int kBottomLine = 560;
constexpr int kLineHeight = 24;

}  // namespace

bool tMapSpeech::set(const std::string& words) {
  text = words;
  lines.clear();
  Width = 0;
  if (words.empty()) return false;
  lines = ui::tTextCutter::chopText(words, 550, tDialog::dialogueTextScale);
  for (const ui::tTextLine& line : lines) Width = std::max(Width, platform::truncateToInt(line.Width));
  return true;
}

void tMapSpeech::Draw(float alpha) const {
  if (lines.empty()) return;
  if (!bubble_) bubble_ = std::make_shared<tSpeechBubble>();
  const auto state = platform::getDrawState();
  const int top = kBottomLine - (static_cast<int>(lines.size()) - 1) * kLineHeight;
  const float space = static_cast<float>(ui::gothFont.spaceSize) * tDialog::dialogueTextScale;
  const int width = std::max(100, platform::truncateToInt(static_cast<float>(Width) + space * 2));
  bubble_->Draw(platform::truncateToInt(50 - space), top - 12, width, kBottomLine + 12 - (top - 12), 0.75f,
                alpha * 0.85f, false);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawScale(tDialog::dialogueTextScale, tDialog::dialogueTextScale);
  platform::setDrawColor(180, 0, 0);
  platform::setDrawAlpha(alpha);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ui::gothFont.text(lines[i].txt, 50, static_cast<float>(top + kLineHeight * static_cast<int>(i)), 0);
  }
  platform::setDrawState(state);
}

}  // namespace adventure
