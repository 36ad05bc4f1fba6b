/*
 * Builds and draws the best-times ladder: five rank icons cut from one five-cell strip, plus a
 * marker of two rotating stars on the current player's own place. tBestTimeIcons::Init places the
 * marker using the ladder's xPos, yPos and ySpacing, so the marker and the icons share
 * coordinates. Each frame the owner calls Update and then Draw. After clearing entries of isActive
 * it calls checkStar, which hides the marker once its place is inactive, and Reset brings every
 * place and the marker back.
 */
#include "games/matchthree/best_time_icons.h"

#include <cmath>

#include "services/globals.h"
#include "platform/display.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/gui_widgets.h"

namespace games {
namespace {

platform::ImagePtr loadCentred(const char* path, int cell, int frames) {
  platform::ImagePtr img = cell > 0
                               ? platform::loadImageStrip(std::string(app::assetPrefix) + path, cell, cell, 0, frames)
                               : platform::loadImage(std::string(app::assetPrefix) + path);
  if (img) platform::midHandleImage(img);
  return img;
}

}  // namespace

tBestTimeMarkerStar tBestTimeMarkerStar::Init(int x, int y, int spacing, const std::array<level::tHighScore, 5>& times,
                                              std::string_view player, bool pictures) {
  tBestTimeMarkerStar m;
  if (pictures) m.imgStar = loadCentred("graphics/besttimemarker.png", 0, 1);
  // Each star starts at a random angle in 0..360 from the platform generator, so the two stars
  // rarely line up.
  for (float& a : m.starAngle) a = platform::randomFloatBetween(0, 360);
  m.getXY(x, y, spacing, times, player);
  m.visible = true;
  return m;
}

void tBestTimeMarkerStar::getXY(int px, int py, int spacing, const std::array<level::tHighScore, 5>& times,
                                std::string_view player) {
  // The first matching name wins, and places run fastest first, so a player listed twice is marked
  // on the better place. An empty player or no match leaves x and y at 0, which Draw reads as no
  // place.
  for (int i = 0; i < 5; ++i) {
    if (player.empty() || !platform::sameTextIgnoringCase(times[static_cast<std::size_t>(i)].name, player)) continue;
    x = px + i;
    y = py + spacing * i;
    // Place 2 with the ladder defaults (725, 436, 26) gives x 727, y 488 and scale 1.3, the same
    // offsets the icons use.
    scale = 1.5f - 0.1f * i;
    Position = i;
    return;
  }
}

void tBestTimeMarkerStar::Update() {
  // fmod keeps each angle within one turn; the negative speed gives angles in (-360, 0], which
  // rotation treats the same way.
  for (int i = 0; i < 2; ++i) starAngle[i] = std::fmod(starAngle[i] + starSpeed[i], 360.0f);
}

void tBestTimeMarkerStar::Draw(float alpha) const {
  if ((x == 0 && y == 0) || !visible || !imgStar) return;
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(alpha);
  platform::setBlendMode(platform::BlendMode::Light);
  platform::setDrawScale(scale, scale);
  // The same image is drawn twice at one spot, once per angle.
  for (float angle : starAngle) {
    platform::setDrawRotation(angle);
    platform::drawImage(imgStar, static_cast<float>(x), static_cast<float>(y));
  }
  // Rotation is reset so later drawing is not turned; the scale is left as set.
  platform::setDrawRotation(0);
}

std::unique_ptr<tBestTimeIcons> tBestTimeIcons::Init(const std::array<level::tHighScore, 5>& times,
                                                     std::string_view player, bool pictures) {
  auto icons = std::make_unique<tBestTimeIcons>();
  if (pictures) icons->img = loadCentred("graphics/besttimestars.png", 64, 5);
  icons->marker = tBestTimeMarkerStar::Init(icons->xPos, icons->yPos, icons->ySpacing, times, player, pictures);
  return icons;
}

void tBestTimeIcons::Reset(const std::array<std::shared_ptr<ui::tGUITextBox>, 5>& boxes) {
  isActive.fill(1);
  for (const auto& box : boxes)
    if (box) box->enabled = 1;
  marker.visible = true;
}

void tBestTimeIcons::checkStar() {
  if (marker.Position >= 0 && marker.Position < 5 && isActive[static_cast<std::size_t>(marker.Position)] == 0)
    marker.visible = false;
}

void tBestTimeIcons::Update() { marker.Update(); }

void tBestTimeIcons::Draw() const {
  marker.Draw(1.0f);
  if (!img) return;
  platform::setDrawAlpha(1);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 255, 255);
  // Place 0 is drawn last, at the largest scale (0.7, down to 0.5 for place 4).
  for (int i = 4; i >= 0; --i) {
    const float s = 0.7f - 0.05f * i;
    platform::setDrawScale(s, s);
    // Active places 0 to 2 use their own cells, places 3 and 4 share cell 3, and every inactive
    // place uses cell 4.
    const int cell = isActive[static_cast<std::size_t>(i)] ? (i <= 2 ? i : 3) : 4;
    platform::drawImage(img, static_cast<float>(xPos + i), static_cast<float>(yPos + ySpacing * i), cell);
  }
  platform::setDrawScale(1, 1);
}

}  // namespace games
