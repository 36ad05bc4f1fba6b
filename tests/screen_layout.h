#pragma once
// The layout check of a screen: what the player clicks lies on the visible 800 x 600 screen, is not
// hidden where it must be clicked by the screen's border or header, by a framed panel or by the
// faerie's help bubble, sits on its own picture, no text runs out of the box it is drawn into, no
// text is drawn over another or under a later draw or cut by the screen's edge, and nothing drawn
// lies under or over the faerie or the bubble her messages need where she stands (but the board
// under her bubble).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/hit_test.h"
#include "ui/widget_shapes.h"

namespace testing_support {

using ui::tBox;

// Something the player clicks: its hit shape as the hit layers hold it (bounding box and centre of
// its area) and, where the screen tells, the box of the picture it stands for.
struct Clickable {
  std::string name;  // "button 'Play' (gadget 5)", "map node 69"
  tBox click;
  float cx = 0, cy = 0;
  std::optional<tBox> drawn;
  bool offScreen = false;  // part of the shape lies outside the screen
  bool gui = false;        // a GUI widget (drawn over the play area and the border)
  // The centre is a point of the shape (not so for a tag whose shapes lie apart: the shop's potions
  // are tagged alike on its grid and on the player's shelf).
  bool centreOnShape = true;
};

// Something drawn over the play: the border and its header, the help bubble, a framed panel.
struct Cover {
  std::string name;  // "the header", "the faerie's help bubble", "a panel at (x, y)"
  tBox box;
  bool overGui = false;  // drawn over the GUI's widgets too
  // A panel is the ground of what lies wholly inside it (a potion in its cell, an item on a card):
  // it covers only what it cuts.
  bool holdsWhatItEncloses = false;
};

// A line of text and the box it must stay in.
struct PlacedText {
  std::string name;
  std::string text;
  tBox line;
  tBox room;
};

// A line of text as the frame drew it (ui/drawn_record.h), in drawing order; and a panel or a
// label's plate, which hides the texts drawn before it.
struct DrawnText {
  std::string text;
  tBox box;
  int order = 0;
};
struct DrawnPanel {
  tBox box;
  int order = 0;
};

// Where the faerie stands on a screen that draws her, shown or not: her picture, the bubble the
// tallest and widest of her messages need where her bubble is drawn, and the bubble drawn; and what else the frame drew that she must
// leave clear (a widget, a panel, the candle, a board, a text), each piece's box, in drawing order.
struct FaerieSpot {
  tBox her;
  tBox bubble;
  int order = 0;
  tBox shown = {};  // the bubble as drawn in the frame, empty when none shows
  // The opacity the frame's bubble was drawn at, its screen fader's alpha and its message's fade
  // (all 0 when no message shows).
  float bubbleAlpha = 0, faderAlpha = 0, messageAlpha = 0;
};
struct DrawnShape {
  std::string name;
  std::vector<tBox> pieces;
  int order = 0;
};

struct ScreenLayout {
  std::vector<Clickable> clickables;
  std::vector<Cover> covers;
  std::vector<PlacedText> texts;
  std::vector<DrawnText> drawnTexts;  // the visible ones of the last frame
  std::vector<DrawnPanel> drawnPanels;
  std::optional<FaerieSpot> faerie;
  std::vector<DrawnShape> shapes;
  // The header's gold scrollwork: where its pieces beside the corners differ from its plain stretch.
  std::vector<Cover> flourishes;
};

struct LayoutFault {
  std::string shape;   // a Clickable's or PlacedText's name, or "text 'Buy for 12'" for a drawn text
  std::string fault;   // "off screen", "under the header", "away from its picture", "text cut by its box",
                       // "over text 'Stock: 2'", "under the faerie's bubble"
  std::string detail;  // the measurements
};

// A hit layer's shapes by tag, found by probing the layer (nothing is registered): the bounding
// box of the cells of `cell` units that each tag's shapes touch, within the screen and a margin,
// and whether the tag reaches outside the screen at all.
struct HitShape {
  tBox box;
  float cx = 0, cy = 0;
  bool offScreen = false;
};
std::map<platform::HitTag, HitShape> scanHitLayer(std::uint32_t layer, float cell = 4);

// What the running screen exposes now: its clickable hit layers, the GUI's widgets, its border and
// header, the help bubble; and what the last frame drew: its texts and its framed panels (drawing is
// recorded throughout the suite).
ScreenLayout currentLayout();

std::vector<LayoutFault> layoutFaults(const ScreenLayout& layout);

// Checks the current layout: every fault found fails, named with `screen`.
void expectSoundLayout(const std::string& screen);
// The screen drawn again as it stands, once with its level's name and once with none: the
// difference lies in its header, over the whole name as the frame's draw record has it. (The record
// of the last frame is dropped.)
std::vector<LayoutFault> headerNameFaults();
// What the player reads is seen whole in the last frame: no text is cut by its box or the screen's
// edge, drawn over by another text or a later draw, the header's title stands clear of its gold,
// nothing drawn meets the faerie or her bubble (but the board under the bubble), and the level's name
// shows whole in the header (headerNameFaults, last).
std::vector<LayoutFault> readableFaults();
// Checks readableFaults: every fault found fails, named with `screen`.
void expectSeenWhole(const std::string& screen);
// The reference picture `screen` compared with the last frame, then the layout checked.
void expectScreen(const std::string& screen);

}  // namespace testing_support
