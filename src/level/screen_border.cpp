/*
 * Builds and draws a 64-unit frame inside a rectangle of the screen, with bands of mask fill over
 * everything outside it and, for type 1, a header row showing the level's name. Init loads the
 * piece strips and derives the centre and header anchor. draw sets its state from the fader,
 * places each piece by choosing its image handle and draws the title last. headerTitle caches the
 * name's layout in title_ between draws.
 */
#include "level/screen_border.h"

#include <string>

#include "services/globals.h"
#include "level/level_parameters.h"
#include "platform/display.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"

std::shared_ptr<tScreenBorder> tScreenBorder::Init(std::shared_ptr<ui::tScreenFader> fader, int type, float x, float y,
                                                   float w, float h) {
  auto border = std::make_shared<tScreenBorder>();
  const std::string prefix(app::assetPrefix);
  // Only the titled border loads the five header pieces; type 2 leaves imgBorder_top empty, and
  // draw reads it only for type 1.
  if (type == 1) {
    border->imgBorder_top = platform::loadImageStrip(prefix + "graphics/screenborder_top.png", 64, 64, 0, 5);
    platform::setImageHandle(border->imgBorder_top, 0, 0);
  }
  border->imgBorder_btm = platform::loadImageStrip(prefix + "graphics/screenborder.png", 64, 64, 0, 9);
  border->fader = std::move(fader);
  border->borderType = type;
  border->xOrigin = x;
  border->yOrigin = y;
  border->Width = w;
  border->Height = h;
  // Truncated, not rounded: a frame at x 150 and width 501 gives 150 + 250.5 = 400.5, so centreX
  // 400.
  border->centreX = platform::truncateToInt(x + w * 0.5f);
  border->centreY = platform::truncateToInt(y + h * 0.5f);
  border->headerX = platform::truncateToInt(x + w * 0.5f);
  border->headerY = platform::truncateToInt(y + 35);
  return border;
}

void tScreenBorder::draw() const {
  const float a = fader ? fader->alpha : 1.0f;
  const float x = xOrigin, y = yOrigin, w = Width, h = Height;
  const auto& frame = imgBorder_btm;
  const float c = static_cast<float>(platform::imageFrameWidth(frame));
  platform::setDrawRotation(0);
  platform::setDrawScale(1, 1);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(a);
  platform::setBlendMode(platform::BlendMode::Alpha);

  // Type 2 borders, and titled ones with no level parameters, lay out this empty name.
  static const std::string kNoName;
  const HeaderTitle& title =
      headerTitle(borderType == 1 && level::levelParameters ? level::levelParameters->general.levelName : kNoName);
  const bool wide = title.wide;
  if (borderType == 1) {
    ui::beginHolder("the header", {}, a);
    ui::drawPiece(imgBorder_top, x, y, 0);
    // When the title is wide, the scrollwork pieces beside the corners (frames 1 and 3) are
    // replaced by frame 2, the plain stretch, so the title can use the room from x + c to x + w -
    // c.
    ui::drawPiece(imgBorder_top, x + c, y, wide ? 2 : 1);
    ui::drawPiece(imgBorder_top, x + w - c, y, 4);
    ui::drawPiece(imgBorder_top, x + w - 2 * c, y, wide ? 2 : 3);
    ui::drawStretchedPiece(imgBorder_top, x + 2 * c, y, w - 4 * c, c, 2);
    ui::endHolder();
  } else {
    platform::setImageHandle(frame, 0, 0);
    platform::drawImage(frame, x, y, 0);
    // A handle at (64, 0) puts the piece's right edge at x + w, keeping the corner inside the
    // rectangle; the bottom corners use y 64 the same way.
    platform::setImageHandle(frame, 64, 0);
    platform::drawImage(frame, x + w, y, 2);
    platform::setImageHandle(frame, 0, 0);
    platform::drawImageRect(frame, x + c, y, w - 2 * c, c, 1);
  }
  platform::setImageHandle(frame, 0, 64);
  platform::drawImage(frame, x, y + h, 6);
  platform::setImageHandle(frame, 64, 64);
  platform::drawImage(frame, x + w, y + h, 8);

  platform::setDrawScale(1, 1);
  platform::setImageHandle(frame, 0, 0);
  platform::drawImageRect(frame, x, y + c, c, h - 2 * c, 3);
  platform::drawImageRect(frame, x + w - c, y + c, c, h - 2 * c, 5);
  platform::drawImageRect(frame, x + c, y + h - c, w - 2 * c, c, 7);

  const float vh = static_cast<float>(platform::virtualHeight());
  // Left and right bands run the full height and so also cover the corner areas; top and bottom
  // bands span only the frame's width between them and reach to 800 and 600.
  if (x > 0) platform::drawImageRect(frame, 0, 0, x, vh, 4);
  if (x + w < 800) platform::drawImageRect(frame, x + w, 0, 800 - x - w, vh, 4);
  if (y > 0) platform::drawImageRect(frame, x, 0, w, y, 4);
  if (y + h < 600) platform::drawImageRect(frame, x, y + h, w, 600 - y - h, 4);

  if (borderType == 1) {
    platform::setDrawAlpha(a);
    platform::setBlendMode(platform::BlendMode::Light);
    platform::setDrawScale(title.scale, title.scale);
    ui::beginHolder("the header's title", {title.left, y, title.right, y + c}, a);
    ui::gothFont.drawLine(title.line, title.text, static_cast<float>(headerY));
    ui::endHolder();
  }
}

const tScreenBorder::HeaderTitle& tScreenBorder::headerTitle(const std::string& name) const {
  const float centre = static_cast<float>(headerX);
  HeaderTitle& t = title_;
  // The layout depends on the name and the frame's left edge, width and centre, so a change in any
  // of them lays it out again.
  if (t.laidOut && t.frameX == xOrigin && t.frameWidth == Width && t.centreX == centre && t.text == name) return t;
  t.text = name;
  t.laidOut = true;
  t.frameX = xOrigin;
  t.frameWidth = Width;
  t.centreX = centre;
  // The name at its natural size, and whether it needs the room of the scrollwork beside the header's
  // corners, which then gives way to the plain stretch on both sides.
  const float natural = ui::gothFont.StringWidth(name) * 0.4f;
  t.wide = borderType == 1 && natural > headerPlainRight() - headerPlainLeft();
  // Centred in the header; a name too long for it between the corners' gems is shrunk to fit.
  const float c = static_cast<float>(platform::imageFrameWidth(imgBorder_btm));
  t.left = t.wide ? xOrigin + c : headerPlainLeft();
  t.right = t.wide ? xOrigin + Width - c : headerPlainRight();
  // With 64-wide pieces and an 800-wide frame at x 0, the plain stretch runs from 128 to 672,
  // which is 544. A name 680 wide at 0.4 is therefore wide and gets 64 to 736, which is 672. Since
  // 680 > 672, its scale becomes 0.4 × 672 / 680 ≈ 0.395.
  t.scale = natural > t.right - t.left ? 0.4f * (t.right - t.left) / natural : 0.4f;
  t.line = ui::gothFont.layoutLine(name, centre, t.scale, 1);
  return t;
}

float tScreenBorder::headerPlainLeft() const {
  return xOrigin + 2.0f * static_cast<float>(platform::imageFrameWidth(imgBorder_top));
}

float tScreenBorder::headerPlainRight() const {
  return xOrigin + Width - 2.0f * static_cast<float>(platform::imageFrameWidth(imgBorder_top));
}
