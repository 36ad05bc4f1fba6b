/*
 * Draws the menu widgets (buttons, check boxes, sliders, text boxes, headers, logos and wallpaper)
 * with the platform's stateful drawing calls, and steps their highlight and fade values. Each
 * platform call reads whatever colour, rotation, blend, alpha and scale the previous call left, so
 * every piece is preceded by `prepare` or a narrower setter. Pieces of a strip image are placed by
 * setting the image's handle point just before drawing them. Buttons, check boxes, sliders, text
 * boxes and headers wrap their drawing in `beginWidget` … `endHolder`, so the drawn record can
 * find their texts. Each frame, `Update`/`update` moves the highlight alpha that the draw methods
 * then read.
 */
#include "ui/gui_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/drawn_record.h"
#include "ui/text_cutter.h"

namespace ui {
namespace {

using platform::BlendMode;

// Colour white, no rotation, the given blend, alpha and uniform scale.
void prepare(BlendMode blend, float alpha, float scale) {
  // All five settings are reset on every call because a glow pass leaves Light blend and a lower
  // alpha behind, and the next piece would inherit them.
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setBlendMode(blend);
  platform::setDrawAlpha(alpha);
  platform::setDrawScale(scale, scale);
}

// The handle is set right before the piece, so each piece is anchored at its own point whatever an
// earlier draw of the same image left.
void drawFrameWithHandle(const platform::ImagePtr& image, float hx, float hy, float x, float y, int frame) {
  platform::setImageHandle(image, hx, hy);
  drawPiece(image, x, y, frame);
}

// The stretched middle piece: the frame stretched to `width` (times the draw scale) by its height.
void drawMiddle(const platform::ImagePtr& image, float x, float y, float width, int frame) {
  // Handle (0, 29) puts the stretched piece's left edge at x. That matches the end pieces, which
  // hang at x and at x + width * scale.
  platform::setImageHandle(image, 0, 29);
  drawStretchedPiece(image, x, y, width, static_cast<float>(platform::imageHeight(image)), frame);
}

// The 800 x 600 virtual screen. It is the room given to widgets whose texts may go beyond their
// picture.
constexpr tBox kWholeScreen{0, 0, 800, 600};

// Opens the drawn record's holder of a widget, named as the layout check names widgets; `room` is
// where its texts must stay (empty: in its picture).
void beginWidget(const char* kind, const std::string& text, int id, const tBox& room, float alpha) {
  // Outside a recording no holder is opened, yet the callers still call `endHolder`
  // unconditionally.
  if (!recordingDrawing()) return;
  // For example, a button labelled Play with id 7 gives the holder name: button 'Play' (gadget 7).
  beginHolder(std::string(kind) + " '" + text + "' (gadget " + std::to_string(id) + ")", room, alpha);
}

// Text in the general font at a uniform scale, with the current colour, alpha and blend.
void drawText(const std::string& text, float x, float y, float scale, int align) {
  // Only the scale is set here. Colour, alpha and blend come from the caller's last `prepare` or
  // `setBlendMode`.
  platform::setDrawScale(scale, scale);
  gothFont.text(text, x, y, align);
}

}  // namespace

// The half-step snap absorbs float drift. With speedUp 0.1, ten steps may land near 0.9999999 or
// 1.0000001; both are within 0.05 of the target, so alpha becomes exactly 1.
void tGUIHighlightAlpha::stepHighlight(bool hovered, float speedUp, float speedDown) {
  targetAlpha = hovered ? 1.0f : 0.0f;
  if (alpha < targetAlpha) {
    alpha += speedUp;
    if (std::fabs(alpha - targetAlpha) < speedUp / 2) alpha = targetAlpha;
  }
  if (alpha > targetAlpha) {
    alpha -= speedDown;
    if (std::fabs(alpha - targetAlpha) < speedDown / 2) alpha = targetAlpha;
  }
}

void tGUIButton::Update(bool hovered, float speedUp, float speedDown) {
  // `btnAlpha` takes 20 steps of 0.05 to fade fully and is clamped to 0..1. `Draw` multiplies it
  // into every alpha through `m`.
  if (visible == 1) {
    btnAlpha = std::min(1.0f, btnAlpha + 0.05f);
  } else {
    btnAlpha = std::max(0.0f, btnAlpha - 0.05f);
  }
  // The highlight ramps independently of the visibility fade, so a fading button still follows the
  // pointer.
  stepHighlight(hovered, speedUp, speedDown);
}

void tGUIButton::Draw(float m, const platform::ImagePtr& picture, bool hovered) const {
  // A hidden button keeps drawing until its fade reaches exactly 0; the `max` clamp in `Update`
  // makes that 0 reachable.
  if (visible == 0 && btnAlpha == 0) return;
  m *= btnAlpha;
  // A disabled button draws every piece and its text at a quarter of the alpha.
  const float c = enabled == 1 ? 1.0f : 0.25f;
  // The glow passes keep running after the pointer leaves, while the highlight fades out.
  const bool glow = hovered || alpha > 0;
  // Example: m 1, btnAlpha 1 and highlight 0.6 give a glow alpha of 1 × 0.5 × 0.6 = 0.3.
  const float glowAlpha = m * 0.5f * alpha;
  // `right` is the right end of the scaled middle, where the right end piece hangs from handle (0,
  // 29).
  const float right = x + width * scale;
  // A text-only button has no picture to bound its text, so its room is the whole screen. The
  // empty box means the framed button's picture.
  beginWidget("button", text, gadgetID, showTextOnly == 0 ? tBox{} : kWholeScreen, c * m);
  if (showTextOnly == 0) {
    // Each piece is drawn in Alpha blend, then its glow frame (piece + 3) is added in Light blend
    // over it. The state is reset before each of these passes.
    prepare(BlendMode::Alpha, c * m, scale);
    drawFrameWithHandle(picture, 64, 29, x, y, 0);
    if (glow) {
      prepare(BlendMode::Light, glowAlpha, scale);
      // No handle is set for the glow frame, so it is drawn at the same (x, y) as the left piece
      // just before it.
      platform::drawImage(picture, x, y, 3);
    }
    prepare(BlendMode::Alpha, c * m, scale);
    drawFrameWithHandle(picture, 0, 29, right, y, 2);
    if (glow) {
      prepare(BlendMode::Light, glowAlpha, scale);
      platform::drawImage(picture, right, y, 5);
    }
    prepare(BlendMode::Alpha, c * m, scale);
    drawMiddle(picture, x, y, width, 1);
    if (glow) {
      prepare(BlendMode::Light, glowAlpha, scale);
      drawMiddle(picture, x, y, width, 4);
    }
  }
  // Text is drawn additively at the widget's alpha. Text-only buttons tint it (220, 200, 0)
  // instead of white.
  prepare(BlendMode::Light, c * m, scale);
  if (showTextOnly == 1) platform::setDrawColor(220, 200, 0);
  const float centre = x + width * scale / 2;
  // The text is 0.4 of the widget scale and centred (align 1) on the middle of the button.
  drawText(text, centre, y, 0.4f * scale, 1);
  // A second pass at glow alpha brightens the text. On a framed button it runs only while hovered;
  // on a text-only button it also runs while the highlight fades out.
  if (hovered || (alpha > 0 && showTextOnly == 1)) {
    prepare(BlendMode::Light, glowAlpha, scale);
    drawText(text, centre, y, 0.4f * scale, 1);
  }
  endHolder();
}

void tGUICheckBox::draw(float m, const platform::ImagePtr& picture, bool hovered) const {
  const float c = enabled == 1 ? 1.0f : 0.25f;
  beginWidget("check box", text, gadgetID, kWholeScreen, m * c);
  // Frame 1 is the checked box, frame 0 the unchecked one, and frame 2 their glow, all drawn at
  // handle (32, 27).
  prepare(BlendMode::Alpha, m * c, scale);
  platform::setImageHandle(picture, 32, 27);
  drawPiece(picture, x, y, state == 1 ? 1 : 0);
  // Only the blend changes for the label, so it keeps the box's alpha; `drawText` then sets its
  // own scale.
  platform::setBlendMode(BlendMode::Light);
  // textPos 0 right-aligns the label 40 scaled units left of x, and 1 left-aligns it 40 units
  // right of x. Any other value draws no label.
  if (textPos == 0) drawText(text, x - 40 * scale, y, 0.6f * scale, 2);
  if (textPos == 1) drawText(text, x + 40 * scale, y, 0.6f * scale, 0);
  if (hovered || alpha > 0) {
    prepare(BlendMode::Light, m * 0.5f * alpha, scale);
    platform::drawImage(picture, x, y, 2);
  }
  endHolder();
}

int tGUISlider::knobOffset() const {
  // An empty range gives 0 rather than dividing by zero.
  if (high == low) return 0;
  const float share = static_cast<float>(value - low) / static_cast<float>(high - low);
  // Example: low 0, high 10, value 5, width 100 and scale 1.5 give share 0.5 and offset trunc(75)
  // = 75.
  return platform::truncateToInt(width * share * scale);
}

int tGUISlider::valueAt(float pointerX) const {
  // Truncating first means a pointer at 154.9 counts as 154.
  const int p = platform::truncateToInt(pointerX);
  const float w = width * scale;
  if (p <= x) return low;
  if (p >= x + w) return high;
  // Example: x 100, width 100, scale 1, low 0, high 10 and pointer 154.9 give p 154 and v = 54 /
  // 100 × 10 = 5.4. floor(5.9) = 5, so the value is 5.
  const float v = (static_cast<float>(p) - x) / w * static_cast<float>(high - low);
  const int rounded = static_cast<int>(std::floor(v + 0.5f));
  return std::max(0, rounded) + low;
}

void tGUISlider::draw(float m, const platform::ImagePtr& picture, bool hovered) const {
  const float c = enabled == 1 ? 1.0f : 0.25f;
  beginWidget("slider", text, gadgetID, kWholeScreen, m * c);
  prepare(BlendMode::Alpha, m * c, scale);
  // The track is built like a button: end pieces at handles (64, 29) and (0, 29), then the
  // stretched middle.
  drawFrameWithHandle(picture, 64, 29, x, y, 0);
  drawFrameWithHandle(picture, 0, 29, x + scale * width, y, 2);
  drawMiddle(picture, x, y, width, 1);
  const float k = static_cast<float>(knobOffset());
  // The knob is frame 3 at handle (32, 29), placed knobOffset scaled units along from x.
  drawFrameWithHandle(picture, 32, 29, x + k, y, 3);
  platform::setBlendMode(BlendMode::Light);
  // The label sits 60 scaled units from x, right-aligned on the left or left-aligned on the right;
  // any other textPos draws none.
  if (textPos == 0) drawText(text, x - 60 * scale, y, 0.6f * scale, 2);
  if (textPos == 1) drawText(text, x + 60 * scale, y, 0.6f * scale, 0);
  if (hovered || alpha > 0) {
    prepare(BlendMode::Light, m * 0.5f * alpha, scale);
    // Only the knob glows (frame 4), at the knob's spot; the handle is still the knob's (32, 29).
    platform::drawImage(picture, x + k, y, 4);
  }
  endHolder();
}

void tGUITextBox::Draw(float m, const platform::ImagePtr& picture) const {
  // Text boxes have no fade of their own, so an invisible box is simply not drawn.
  if (visible == 0) return;
  const float a = enabled == 1 ? m : m * 0.25f;
  beginWidget("text box", text, gadgetID, showTextOnly == 0 ? tBox{} : kWholeScreen, a);
  prepare(BlendMode::Alpha, a, scale);
  if (showTextOnly == 0) {
    drawFrameWithHandle(picture, 64, 29, x, y, 0);
    drawFrameWithHandle(picture, 0, 29, x + width * scale, y, 2);
    drawMiddle(picture, x, y, width, 1);
  }
  platform::setBlendMode(BlendMode::Light);
  const float textScale = 0.4f * scale;
  // With justify 1 the anchor is the middle's centre, with 2 its right end, and otherwise x.
  const float anchor = justify == 1 ? x + width * scale / 2 : justify == 2 ? x + width * scale : x;
  if (showTextOnly == 0) {
    // justify 1 and 2 pass through as the alignment; every other value maps to 0, left-aligned.
    drawText(text, anchor, y, textScale, justify == 1 || justify == 2 ? justify : 0);
  } else {
    // A message (a file name and a reason in it) wraps inside the screen, its lines centred on y.
    const std::vector<tTextLine> lines =
        tTextCutter::chopTextInside(text, static_cast<int>(textLineRoom(anchor)), textScale, gothFont);
    // The line step is the font's block size times the text scale. For example, a block of 32 at
    // text scale 0.4 gives 12.8.
    const float step = static_cast<float>(gothFont.blockSize) * textScale;
    // This centres the block of lines on y. With 3 lines the first is one step above y and the
    // last one step below.
    float lineY = y - step * static_cast<float>(lines.size() - 1) / 2;
    for (const tTextLine& line : lines) {
      drawText(line.txt, anchor, lineY, textScale, justify == 1 || justify == 2 ? justify : 0);
      lineY += step;
    }
  }
  endHolder();
}

float tGUITextBox::textLineRoom(float anchor) const {
  constexpr float kMargin = 20;
  constexpr float kWidest = 560;  // a centred message: no wider than a page's header
  // Centre: twice the distance to the nearer screen edge, less the margin, capped at 560. Anchor
  // 200 gives min(560, 360) = 360. Right: from the left margin to the anchor. Left: from the
  // anchor to the right margin, so anchor 100 gives 680.
  switch (justify) {
    case 1:
      return std::min(kWidest, 2 * (std::min(anchor, 800 - anchor) - kMargin));
    case 2:
      return anchor - kMargin;
    default:
      return 800 - kMargin - anchor;
  }
}

void tGUIHeader::draw(float m, const platform::ImagePtr& picture) const {
  prepare(BlendMode::Alpha, m, scale);
  // `h` is the scaled full width; the header spans xPos ± h / 2.
  const float h = scale * static_cast<float>(width);
  const float left = xPos - h * 0.5f;
  const float right = xPos + h * 0.5f;
  // The end pieces hold the ribbon and the studs; the name stays between them.
  beginWidget("header", text, gadgetID, {left + 64 * scale, yPos, right - 64 * scale, yPos + 64 * scale}, m);
  // Each end takes two 64-unit pieces: frames 0 and 1 on the left, and frames 4 and 3 on the
  // right, with frame 4 hung leftward from handle (64, 0).
  drawFrameWithHandle(picture, 0, 0, left, yPos, 0);
  drawPiece(picture, left + 64 * scale, yPos, 1);
  drawFrameWithHandle(picture, 64, 0, right, yPos, 4);
  drawPiece(picture, right - 64 * scale, yPos, 3);
  platform::setImageHandle(picture, 0, 0);
  // Draw scale returns to 1, so `drawStretchedPiece` takes the given width and height as they are.
  // The height is passed already scaled, as 64 × scale.
  platform::setDrawScale(1, 1);
  drawStretchedPiece(picture, left + 128 * scale, yPos, static_cast<float>(width) - 256 * scale, 64 * scale, 2);
  platform::setBlendMode(BlendMode::Light);
  // The name is centred on xPos, 28 scaled units below the top.
  drawText(text, xPos, yPos + 28 * scale, 0.4f * scale, 1);
  endHolder();
}

void tGUILogo::Draw(float m, const platform::ImagePtr& picture) const {
  prepare(BlendMode::Alpha, m, scale);
  const float w = static_cast<float>(platform::imageWidth(picture));
  // Frame 1 is centred on (xPos, yPos) by half the image size. Frames 0 and 2 hang off its scaled
  // left and right edges at handles (256, 128) and (0, 128).
  drawFrameWithHandle(picture, w / 2, static_cast<float>(platform::imageHeight(picture)) / 2, xPos, yPos, 1);
  drawFrameWithHandle(picture, 256, 128, xPos - w * scale * 0.5f, yPos, 0);
  drawFrameWithHandle(picture, 0, 128, xPos + w * scale * 0.5f, yPos, 2);
}

void tGUIWallpaper::Draw(float m) const {
  prepare(BlendMode::Alpha, m, scale);
  // The wallpaper's vertical scale is 0.75 of its horizontal one.
  platform::setDrawScale(scale, scale * 0.75f);
  platform::drawImage(img, xPos, yPos, 0);
}

std::string volumeText(int volume) { return volume <= 0 ? "Off" : platform::stringFromInt(volume); }

}  // namespace ui
