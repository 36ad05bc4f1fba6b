#pragma once
// A record of what the ui layer draws on screen, for layout checks in tests and tools: every line
// of text the bitmap fonts draw, every framed panel, and the holders of texts (a widget, the
// border's header, the faerie's bubble) with the pictures they drew, in drawing order, with their
// boxes. Off unless asked for; the record keeps the frame being drawn and the one before it, told
// apart by the millisecond clock (on the harness's virtual clock it advances only when a frame is
// presented).
#include <optional>
#include <string>
#include <vector>

#include "platform/image.h"
#include "ui/widget_shapes.h"

namespace ui {

struct tDrawnText {
  std::string text;
  tBox box;  // the glyphs' advance by the font's block height, on screen
  float alpha = 0;
  int order = 0;    // drawing order within the frame, shared with the panels
  int holder = -1;  // the holder it was drawn in (an index into the frame's holders), or -1
};

struct tDrawnPanel {
  tBox box;  // the centre with the frame's edges around it, on screen
  float alpha = 0;
  int order = 0;
  bool plate = false;  // a label's plate: it follows the pointer over what it names, covering text only
};

// One frame of an image as drawn: the rectangle the whole frame was drawn into, on screen. A piece
// without an image is a shape its owner drew whole over `placed` (a beam, a filled box).
struct tDrawnPiece {
  platform::ImagePtr image;
  int frame = 0;
  tBox placed;
};

// Something that draws texts which must stay in a room of it: a GUI widget (its name as the
// layout check names widgets, "button 'Play' (gadget 562)"), the border's header, the help bubble.
struct tDrawnHolder {
  std::string name;
  std::vector<tDrawnPiece> pieces;  // its picture
  // Where its texts must stay across; empty: the opaque part of its picture.
  tBox room;
  float alpha = 0;
  int order = 0;
};

// Where the faerie stands on a screen that draws her, shown or not: her picture, and the bubble
// that the tallest and the widest of her messages need where her bubble is drawn; and the bubble
// drawn in this frame, when one was: where, at which opacity, and what that opacity was drawn for,
// the screen fader's alpha and its message's own fade (0 while the message waits).
struct tDrawnFaerie {
  tBox her;
  tBox bubble;
  tBox shown;
  int order = 0;
  float bubbleAlpha = 0;
  float faderAlpha = 0;
  float messageAlpha = 0;
};

struct tDrawnFrame {
  std::vector<tDrawnText> texts;
  std::vector<tDrawnPanel> panels;
  std::vector<tDrawnHolder> holders;
  std::optional<tDrawnFaerie> faerie;
};

void recordDrawing(bool on);
bool recordingDrawing();
// What was drawn in the last frame that is complete: the frame before the clock's present
// millisecond. Empty when nothing was recorded.
const tDrawnFrame& lastDrawnFrame();

// Called by the fonts and the panel drawing.
void recordText(std::string text, const tBox& box, float alpha);
void recordPanel(const tBox& box, float alpha, bool plate = false);

// The texts and pieces recorded from beginHolder to endHolder belong to the holder; holders do not
// nest (a second begin ends the first). `room` empty: the texts stay in the holder's picture.
void beginHolder(std::string name, const tBox& room, float alpha);
void endHolder();
// A frame of `image` just drawn with the present draw state, whole at (x, y) or stretched to
// width x height; added to the open holder's picture (nothing when none is open). Rotation is not
// taken into account.
void recordPiece(const platform::ImagePtr& image, int frame, float x, float y);
void recordStretchedPiece(const platform::ImagePtr& image, int frame, float x, float y, float width, float height);
// A shape of the open holder drawn whole over `box` on screen.
void recordBox(const tBox& box);
// Draws a frame of `image` as platform::drawImage and drawImageStretched do, and records it.
void drawPiece(const platform::ImagePtr& image, float x, float y, int frame);
void drawStretchedPiece(const platform::ImagePtr& image, float x, float y, float width, float height, int frame);
void recordFaerie(const tBox& her, const tBox& bubble);
// The faerie's bubble as drawn in this frame (after recordFaerie).
void recordFaerieBubble(const tBox& shown);
// The opacity the bubble was drawn at in this frame, for a fader and a message at these alphas.
void recordFaerieBubbleAlpha(float drawn, float fader, float message);

// A drawn piece's opaque part on screen (alpha 128 or more); empty when it has none.
tBox drawnPiece(const tDrawnPiece& piece);

// The opaque part of a holder's picture on screen (alpha 128 or more); empty when it drew none.
tBox drawnPicture(const tDrawnHolder& holder);
// Where the holder's texts must stay across.
tBox drawnRoom(const tDrawnHolder& holder);

}  // namespace ui
