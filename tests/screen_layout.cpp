#include "screen_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "adventure/cut_scene.h"
#include "adventure/overview_map.h"
#include "adventure/trophy_room.h"
#include "services/globals.h"
#include "services/screens.h"
#include "games/level_frame.h"
#include "games/matchthree/match_three.h"
#include "games/matchthree/potion_shelf.h"
#include "help/help_system.h"
#include "level/level_parameters.h"
#include "level/screen_border.h"
#include "platform/display.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/random.h"
#include "reference_pictures.h"
#include "ui/drawn_record.h"
#include "ui/gui.h"

namespace testing_support {
namespace {

constexpr tBox kScreen{0, 0, 800, 600};

// The suite records what the ui layer draws, so the check can see the texts and panels of a frame.
class RecordDrawing : public ::testing::Environment {
 public:
  void SetUp() override { ui::recordDrawing(true); }
  void TearDown() override { ui::recordDrawing(false); }
};
[[maybe_unused]] const ::testing::Environment* const kRecordDrawing =
    ::testing::AddGlobalTestEnvironment(new RecordDrawing);

// Below this alpha a text or a panel is taken as not seen (fading in or out).
constexpr float kSeen = 0.5f;

tBox overlapOf(const tBox& a, const tBox& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool holds(const tBox& outer, const tBox& inner) {
  return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

bool inside(const tBox& b, float x, float y) { return x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1; }

std::string describe(const tBox& b) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g)-(%g, %g)", b.x0, b.y0, b.x1, b.y1);
  return text;
}

std::string point(float x, float y) {
  char text[64];
  std::snprintf(text, sizeof text, "(%g, %g)", x, y);
  return text;
}

std::vector<platform::HitTag> probe(float x, float y, float w, float h, std::uint32_t layer) {
  return platform::hitTestRect(x, y, w, h, layer, 0);
}

// The clickable layers of the running screen, the name of a shape in each, and its border.
struct LayerName {
  std::uint32_t layer;
  const char* what;
};
struct RunningLayers {
  std::vector<LayerName> layers;
  std::shared_ptr<tScreenBorder> border;
  app::tScreen* screen = nullptr;
};

RunningLayers runningLayers() {
  const app::RunningScreens& s = app::runningScreens();
  if (auto* map = dynamic_cast<adventure::tOverviewMap*>(s.overviewMap.get())) {
    return {{{games::LAYER_PLAY, "map node"},
             {games::LAYER_INVENTORY, "inventory item"},
             {games::LAYER_SHOP, "shop potion"}},
            map->border,
            map};
  }
  if (auto* room = dynamic_cast<adventure::tTrophyRoom*>(s.trophyRoom.get())) {
    return {{{games::LAYER_PLAY, "card"}}, room->border, room};
  }
  if (auto* scene = dynamic_cast<adventure::tcutScene*>(s.cutScene.get())) {
    return {{{games::LAYER_INVENTORY, "held item"},
             {games::LAYER_CHARACTERS, "character"},
             {games::LAYER_HOTSPOTS, "hotspot"}},
            scene->border,
            scene};
  }
  if (const auto level = s.playedStage()) {
    if (std::dynamic_pointer_cast<games::tMatchThree>(level))
      return {{{games::LAYER_PLAY, "board cell"}, {games::LAYER_SHELF, "shelf bottle"}}, level->border, level.get()};
    return {{{games::LAYER_PLAY, "piece"}, {games::LAYER_TIMECOG, "time cog"}, {games::LAYER_AMULETS, "amulet"}},
            level->border,
            level.get()};
  }
  return {};
}

std::string inQuotes(const std::string& text) { return "'" + text + "'"; }

bool onShape(std::uint32_t layer, platform::HitTag tag, const HitShape& shape) {
  const platform::DrawState saved = platform::getDrawState();
  platform::setDrawScale(1, 1);
  const std::vector<platform::HitTag> hit = probe(shape.cx - 1, shape.cy - 1, 2, 2, layer);
  platform::setDrawState(saved);
  return std::find(hit.begin(), hit.end(), tag) != hit.end();
}

// The GUI widget behind a hit tag of the GUI's layers; empty when it is hidden (a hidden button
// keeps its shape but takes no click).
std::optional<std::string> guiName(std::uint32_t layer, platform::HitTag tag) {
  if (layer == ui::LAYER_GUI_BUTTONS) {
    const auto b = ui::gui().button.byTag(tag);
    if (!b || !b->visible) return std::nullopt;
    return "button " + inQuotes(b->text) + " (gadget " + std::to_string(b->gadgetID) + ")";
  }
  if (layer == ui::LAYER_GUI_CHECKBOXES) {
    const auto c = ui::gui().checkBox.byTag(tag);
    if (!c) return std::nullopt;
    return "check box " + inQuotes(c->text) + " (gadget " + std::to_string(c->gadgetID) + ")";
  }
  const auto s = ui::gui().slider.byTag(tag);
  if (!s) return std::nullopt;
  return "slider " + inQuotes(s->text) + " (gadget " + std::to_string(s->gadgetID) + ")";
}

// Where `piece` was painted into `picture`: the top-left corner, searched within `reach` of
// (x, y), at which the picture holds the piece's opaque pixels unchanged (a sample of them).
std::optional<std::pair<int, int>> findPainted(const platform::Pixmap& picture, const platform::Pixmap& piece, int x,
                                               int y, int reach) {
  std::vector<std::pair<int, int>> opaque;
  for (int v = 0; v < piece.height(); ++v)
    for (int u = 0; u < piece.width(); ++u)
      if ((piece.pixel(u, v) >> 24) == 0xFF) opaque.emplace_back(u, v);
  if (opaque.empty()) return std::nullopt;
  std::vector<std::pair<int, int>> sample;
  const std::size_t stride = std::max<std::size_t>(1, opaque.size() / 256);
  for (std::size_t i = 0; i < opaque.size(); i += stride) sample.push_back(opaque[i]);
  // At least half the sample must land in the picture (a piece may hang over its edge), and 95% of
  // what lands there must match.
  for (int dy = y - reach; dy <= y + reach; ++dy) {
    for (int dx = x - reach; dx <= x + reach; ++dx) {
      std::size_t inside = 0, misses = 0;
      for (const auto& [u, v] : sample) inside += picture.contains(dx + u, dy + v);
      if (inside * 2 < sample.size()) continue;
      const std::size_t allowed = inside / 20;
      for (const auto& [u, v] : sample) {
        if (picture.contains(dx + u, dy + v) && picture.pixel(dx + u, dy + v) != piece.pixel(u, v) &&
            ++misses > allowed)
          break;
      }
      if (misses <= allowed) return std::pair{dx, dy};
    }
  }
  return std::nullopt;
}

// The potion shelf's bottles are painted into the shelf picture when the level starts; where each
// shows on screen, found in the painted picture, once the shelf is drawn.
std::map<int, tBox> shelfBottlePictures(const games::tPotionShelf& shelf) {
  std::map<int, tBox> boxes;
  if (!shelf.img || shelf.img->frameCount() < 1) return boxes;
  const platform::Pixmap& painted = shelf.img->framePixels(0);
  const float s = shelf.scale;
  const float left = games::tPotionShelf::X - shelf.img->handleX() * s;
  const float top = games::tPotionShelf::Y - shelf.img->handleY() * s;
  for (const games::tShelfRecord& r : games::readShelfLayout("shelfbottles.bin")) {
    if ((shelf.potionBitpattern & (1u << r.id)) == 0) continue;
    const platform::ImagePtr piece =
        platform::loadImage(std::string(app::assetPrefix) + "graphics/shelf/bottles/" + std::to_string(r.id) + ".png");
    if (!piece || piece->frameCount() < 1) continue;
    const platform::Pixmap& pixels = piece->framePixels(0);
    const auto at = findPainted(painted, pixels, r.x, r.y, std::max(pixels.width(), pixels.height()));
    const tBox part = ui::opaqueBox(piece, 0);
    if (!at || part.empty()) continue;
    const float px = static_cast<float>(at->first), py = static_cast<float>(at->second);
    boxes[r.id] = {left + (px + part.x0) * s, top + (py + part.y0) * s, left + (px + part.x1) * s,
                   top + (py + part.y1) * s};
  }
  return boxes;
}

// The part of a frame of `image` whose pixels differ from those of frame `plain`, in frame pixels.
tBox differingBox(const platform::ImagePtr& image, int frame, int plain) {
  if (!image || std::max(frame, plain) >= image->frameCount()) return {};
  const platform::Pixmap &a = image->framePixels(frame), &b = image->framePixels(plain);
  int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
      const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      int most = 0;
      for (int shift : {0, 8, 16, 24})
        most = std::max(most, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
      if (most < 24) continue;  // the wood's grain, not the gold
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (x1 < 0) return {};
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 + 1), static_cast<float>(y1 + 1)};
}

// The titled header's gold: where the pieces the border drew in its header row differ from the
// plain stretch (frame 2): the corners' gems and the scrollwork beside them.
void addHeaderFlourishes(const ui::tDrawnFrame& drawn, ScreenLayout& layout) {
  for (const ui::tDrawnHolder& h : drawn.holders) {
    if (h.name != "the header" || h.alpha < kSeen) continue;
    for (const ui::tDrawnPiece& p : h.pieces) {
      if (!p.image || p.frame == 2) continue;
      const tBox box = differingBox(p.image, p.frame, 2);
      if (box.empty()) continue;
      const float kx = (p.placed.x1 - p.placed.x0) / static_cast<float>(p.image->width());
      const float ky = (p.placed.y1 - p.placed.y0) / static_cast<float>(p.image->height());
      char name[64];
      std::snprintf(name, sizeof name, "the header's gold at x %.0f", p.placed.x0);
      layout.flourishes.push_back({name,
                                   {p.placed.x0 + box.x0 * kx, p.placed.y0 + box.y0 * ky, p.placed.x0 + box.x1 * kx,
                                    p.placed.y0 + box.y1 * ky}});
    }
  }
}

// The header's title clear of its scrollwork.
void addHeaderTitleFaults(const ScreenLayout& layout, std::vector<LayoutFault>& faults) {
  for (const PlacedText& t : layout.texts) {
    if (t.name != "the header's title text") continue;
    for (const Cover& f : layout.flourishes) {
      const tBox o = overlapOf(t.line, f.box);
      if (o.x1 - o.x0 > 1 && o.y1 - o.y0 > 1)
        faults.push_back(
            {t.name + " " + inQuotes(t.text), "over " + f.name, describe(t.line) + " over " + describe(f.box)});
    }
  }
}

// The border's opaque bands: the header row (titled borders) or the top edge, and the other edges.
// (Its mask outside the rectangle is no cover: the screens draw their side panels over it.)
void addBorder(const tScreenBorder& b, ScreenLayout& layout) {
  const float x = b.xOrigin, y = b.yOrigin, w = b.Width, h = b.Height;
  const float c = static_cast<float>(platform::imageFrameWidth(b.imgBorder_btm));
  const bool titled = b.borderType == 1 && b.imgBorder_top;
  const tBox top = titled ? ui::opaqueBox(b.imgBorder_top, 2) : ui::opaqueBox(b.imgBorder_btm, 1);
  const tBox left = ui::opaqueBox(b.imgBorder_btm, 3), right = ui::opaqueBox(b.imgBorder_btm, 5);
  const tBox bottom = ui::opaqueBox(b.imgBorder_btm, 7);
  const auto add = [&](const char* name, tBox box) {
    if (!box.empty()) layout.covers.push_back({name, box, false});
  };
  if (!top.empty()) add(titled ? "the header" : "the border's top edge", {x, y + top.y0, x + w, y + top.y1});
  if (!left.empty()) add("the border's left edge", {x + left.x0, y, x + left.x1, y + h});
  if (!right.empty()) add("the border's right edge", {x + w - c + right.x0, y, x + w - c + right.x1, y + h});
  if (!bottom.empty()) add("the border's bottom edge", {x, y + h - c + bottom.y0, x + w, y + h - c + bottom.y1});
}

// The faerie's bubble covers what lies under it.
void addHelpBubble(ScreenLayout& layout) {
  if (!help::helpSystem.installed()) return;
  const help::tHelpSystem* h = &help::helpSystem();
  if (h->currentHelp.empty()) return;
  const help::tHelpText& m = *h->currentHelp.front();
  if (m.alpha <= 0 || (h->fader && h->fader->alpha <= 0)) return;
  const float lh = h->lineSpacing * h->scale;
  const float top = h->y - static_cast<float>(m.text.size()) * lh;
  tBox bubble{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const help::tFramePiece& p :
       help::bubblePieces(h->x, top - lh * 0.5f, static_cast<float>(m.Width), static_cast<float>(m.Height))) {
    bubble = {std::min(bubble.x0, p.x), std::min(bubble.y0, p.y), std::max(bubble.x1, p.x + p.w),
              std::max(bubble.y1, p.y + p.h)};
  }
  layout.covers.push_back({"the faerie's help bubble", bubble, true});
}

bool isHelpMessage(const std::string& holder) { return holder.rfind("help message", 0) == 0; }

// Where the faerie stands and what else the frame drew in sight: its holders (but the bubble's own
// text), its framed panels and its loose texts.
void addDrawnShapes(const ui::tDrawnFrame& drawn, ScreenLayout& layout) {
  if (drawn.faerie)
    layout.faerie =
        FaerieSpot{drawn.faerie->her,         drawn.faerie->bubble,     drawn.faerie->order,       drawn.faerie->shown,
                   drawn.faerie->bubbleAlpha, drawn.faerie->faderAlpha, drawn.faerie->messageAlpha};
  for (const ui::tDrawnHolder& h : drawn.holders) {
    // The curse's blobs drift across the whole frame: no place of hers keeps clear of them.
    if (h.alpha < kSeen || isHelpMessage(h.name) || h.name == "the drifting blobs") continue;
    DrawnShape shape{h.name, {}, h.order};
    for (const ui::tDrawnPiece& p : h.pieces) {
      const tBox box = ui::drawnPiece(p);
      if (!box.empty()) shape.pieces.push_back(box);
    }
    if (!shape.pieces.empty()) layout.shapes.push_back(std::move(shape));
  }
  for (const ui::tDrawnPanel& p : drawn.panels) {
    if (p.alpha < kSeen || p.box.empty() || p.plate) continue;
    char name[64];
    std::snprintf(name, sizeof name, "a panel at (%.0f, %.0f)", p.box.x0, p.box.y0);
    layout.shapes.push_back({name, {p.box}, p.order});
  }
  // Loose texts, and the texts of a holder that drew no picture for them (the header's title; not
  // the label that goes wherever the player points).
  for (const ui::tDrawnText& t : drawn.texts) {
    const bool blank = t.text.find_first_not_of(' ') == std::string::npos;
    if (t.alpha < kSeen || blank || t.box.empty()) continue;
    if (t.holder >= 0) {
      if (static_cast<std::size_t>(t.holder) >= drawn.holders.size()) continue;
      const ui::tDrawnHolder& h = drawn.holders[static_cast<std::size_t>(t.holder)];
      if (!h.pieces.empty() || isHelpMessage(h.name) || h.name == "the pointer's label" || h.alpha < kSeen) continue;
    }
    layout.shapes.push_back({"text " + inQuotes(t.text), {t.box}, t.order});
  }
}

// Whether two boxes share more than a unit each way (boxes that touch do not).
bool cross(const tBox& a, const tBox& b) {
  const tBox o = overlapOf(a, b);
  return o.x1 - o.x0 > 1 && o.y1 - o.y0 > 1;
}

// Her bubble is drawn at this share of its message's opacity (the fader's alpha times the message's
// fade) on every screen: whatever lies behind it shows through.
constexpr float kBubbleOpacity = 0.8f;

// Nothing drawn lies under or over the faerie or her bubble, but the board under her translucent
// bubble; and her bubble is drawn at its opacity.
void addFaerieFaults(const ScreenLayout& layout, std::vector<LayoutFault>& faults) {
  if (!layout.faerie) return;
  const FaerieSpot& f = *layout.faerie;
  const float opacity = kBubbleOpacity * f.faderAlpha * f.messageAlpha;
  if (f.messageAlpha > 0 && std::fabs(f.bubbleAlpha - opacity) > 1e-4f) {
    char detail[128];
    std::snprintf(detail, sizeof detail, "drawn at %.3f, not %.1f x the fader's %.3f x the message's %.3f",
                  f.bubbleAlpha, kBubbleOpacity, f.faderAlpha, f.messageAlpha);
    faults.push_back({"the faerie's bubble", "drawn at another opacity", detail});
  }
  const struct {
    const char* what;
    const tBox& box;
    bool overTheBoard;
  } parts[] = {{"the faerie", f.her, false},
               {"the faerie's bubble", f.bubble, true},
               {"the faerie's bubble as drawn", f.shown, true}};
  for (const DrawnShape& shape : layout.shapes) {
    for (const auto& part : parts) {
      if (part.box.empty() || (part.overTheBoard && shape.name == "the board" && shape.order < f.order)) continue;
      const auto at = std::find_if(shape.pieces.begin(), shape.pieces.end(),
                                   [&](const tBox& piece) { return cross(piece, part.box); });
      if (at == shape.pieces.end()) continue;
      faults.push_back({shape.name, std::string(shape.order < f.order ? "under " : "over ") + part.what,
                        describe(*at) + " meets " + describe(part.box)});
    }
  }
}

// A text the player reads is seen whole: the screen's edge cuts none, and nothing drawn later lies
// over it (but a page drawn over the whole of it, which hides it).
void addDrawnOverFaults(const ScreenLayout& layout, std::vector<LayoutFault>& faults) {
  for (const DrawnText& t : layout.drawnTexts) {
    const std::string name = "text " + inQuotes(t.text);
    if (t.box.x0 < -0.5f || t.box.y0 < -0.5f || t.box.x1 > 800.5f || t.box.y1 > 600.5f)
      faults.push_back({name, "cut by the screen's edge", describe(t.box)});
    for (const DrawnShape& shape : layout.shapes) {
      if (shape.order <= t.order || shape.name.rfind("text ", 0) == 0) continue;
      const auto at = std::find_if(shape.pieces.begin(), shape.pieces.end(),
                                   [&](const tBox& piece) { return cross(piece, t.box); });
      if (at == shape.pieces.end()) continue;
      const bool page = shape.pieces.size() == 1 && shape.name.rfind("a panel", 0) == 0 && holds(*at, t.box);
      if (!page) faults.push_back({name, "under " + shape.name, describe(t.box) + " under " + describe(*at)});
    }
  }
}

// What the frame drew: its header's gold, its panels (which cover what they cut), its shapes, its
// visible texts and the rooms of those its holders drew.
void addDrawnFrame(const ui::tDrawnFrame& drawn, ScreenLayout& layout) {
  addHeaderFlourishes(drawn, layout);
  for (const ui::tDrawnPanel& p : drawn.panels) {
    if (p.alpha < kSeen || p.box.empty()) continue;
    layout.drawnPanels.push_back({p.box, p.order});
    if (p.plate) continue;
    char name[64];
    std::snprintf(name, sizeof name, "a panel at (%.0f, %.0f)", p.box.x0, p.box.y0);
    layout.covers.push_back({name, p.box, false, true});
  }
  addDrawnShapes(drawn, layout);
  for (const ui::tDrawnText& t : drawn.texts) {
    const bool blank = t.text.find_first_not_of(' ') == std::string::npos;
    if (t.alpha < kSeen || blank || t.box.empty()) continue;
    layout.drawnTexts.push_back({t.text, t.box, t.order});
    // A text drawn by a widget, the header or the bubble stays in its room.
    if (t.holder < 0 || static_cast<std::size_t>(t.holder) >= drawn.holders.size()) continue;
    const ui::tDrawnHolder& holder = drawn.holders[static_cast<std::size_t>(t.holder)];
    const tBox room = ui::drawnRoom(holder);
    if (holder.alpha >= kSeen)
      layout.texts.push_back({holder.name + " text", t.text, t.box, room.empty() ? kScreen : room});
  }
}

// A text drawn by a widget, the header or the bubble stays in its room.
void addTextRoomFaults(const ScreenLayout& layout, std::vector<LayoutFault>& faults) {
  for (const PlacedText& t : layout.texts) {
    const tBox& l = t.line;
    const tBox room{std::max(t.room.x0, kScreen.x0), std::max(t.room.y0, kScreen.y0), std::min(t.room.x1, kScreen.x1),
                    std::min(t.room.y1, kScreen.y1)};
    // Half a unit of slack for rounding; vertically only the screen bounds a line.
    if (l.x0 < room.x0 - 0.5f || l.x1 > room.x1 + 0.5f || l.y0 < kScreen.y0 || l.y1 > kScreen.y1) {
      faults.push_back({t.name, "text cut by its box",
                        inQuotes(t.text) + " spans " + describe(l) + " but its box is " + describe(room)});
    }
  }
}

// Text over text: a line drawn over a third or more of the height of an earlier one, with other
// words (a text drawn twice in one place is a shadow or a glow).
void addTextOverTextFaults(const ScreenLayout& layout, std::vector<LayoutFault>& faults) {
  std::set<std::string> clashes;
  for (const DrawnText& later : layout.drawnTexts) {
    for (const DrawnText& earlier : layout.drawnTexts) {
      if (earlier.order >= later.order || earlier.text == later.text) continue;
      const tBox o = overlapOf(earlier.box, later.box);
      const float lower = std::min(earlier.box.y1 - earlier.box.y0, later.box.y1 - later.box.y0);
      if (o.x1 - o.x0 <= 2 || (o.y1 - o.y0) * 3 < lower) continue;
      const bool hidden = std::any_of(layout.drawnPanels.begin(), layout.drawnPanels.end(), [&](const DrawnPanel& p) {
        return p.order > earlier.order && p.order < later.order && holds(p.box, o);
      });
      if (hidden) continue;
      const std::string shape = "text " + inQuotes(later.text), fault = "over text " + inQuotes(earlier.text);
      if (!clashes.insert(shape + fault).second) continue;
      faults.push_back({shape, fault, describe(later.box) + " over " + describe(earlier.box)});
    }
  }
}

}  // namespace

std::map<platform::HitTag, HitShape> scanHitLayer(std::uint32_t layer, float cell) {
  const platform::DrawState saved = platform::getDrawState();
  platform::setDrawScale(1, 1);  // probes are scaled by the draw scale
  constexpr float kMargin = 64, kFar = 1.0e5f;
  const float x0 = -kMargin, y0 = -kMargin, x1 = 800 + kMargin, y1 = 600 + kMargin;
  std::vector<float> rows, columns;
  for (float y = y0; y < y1; y += cell) {
    if (!probe(x0, y, x1 - x0, cell, layer).empty()) rows.push_back(y);
  }
  for (float x = x0; x < x1; x += cell) {
    if (!probe(x, y0, cell, y1 - y0, layer).empty()) columns.push_back(x);
  }
  struct Sum {
    tBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    double x = 0, y = 0;
    int cells = 0;
  };
  std::map<platform::HitTag, Sum> sums;
  for (float y : rows) {
    for (float x : columns) {
      for (platform::HitTag tag : probe(x, y, cell, cell, layer)) {
        Sum& s = sums[tag];
        s.box = {std::min(s.box.x0, x), std::min(s.box.y0, y), std::max(s.box.x1, x + cell),
                 std::max(s.box.y1, y + cell)};
        s.x += x + cell / 2;
        s.y += y + cell / 2;
        ++s.cells;
      }
    }
  }
  std::map<platform::HitTag, HitShape> shapes;
  for (const auto& [tag, s] : sums) {
    shapes[tag] = {s.box, static_cast<float>(s.x / s.cells), static_cast<float>(s.y / s.cells), false};
  }
  // Outside the screen, exactly: four bands reaching far beyond it.
  const tBox outside[] = {{-kFar, -kFar, 0, kFar}, {800, -kFar, kFar, kFar}, {0, -kFar, 800, 0}, {0, 600, 800, kFar}};
  for (const tBox& band : outside) {
    for (platform::HitTag tag : probe(band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0, layer)) {
      HitShape& shape = shapes[tag];
      if (shape.box.empty() && !shape.offScreen) shape.box = band;  // entirely beyond the margin
      shape.offScreen = true;
    }
  }
  platform::setDrawState(saved);
  return shapes;
}

ScreenLayout currentLayout() {
  ScreenLayout layout;
  const RunningLayers running = runningLayers();
  std::map<int, tBox> shelfPictures;
  if (const auto* m3 = dynamic_cast<const games::tMatchThree*>(app::runningScreens().runningLevel().get())) {
    if (m3->shelf) shelfPictures = shelfBottlePictures(*m3->shelf);
  }
  for (const LayerName& l : running.layers) {
    for (const auto& [tag, shape] : scanHitLayer(l.layer)) {
      Clickable c{std::string(l.what) + " " + std::to_string(tag),
                  shape.box,
                  shape.cx,
                  shape.cy,
                  std::nullopt,
                  shape.offScreen};
      c.centreOnShape = onShape(l.layer, tag, shape);
      if (l.layer == games::LAYER_SHELF && shelfPictures.count(tag)) c.drawn = shelfPictures[tag];
      layout.clickables.push_back(c);
    }
  }
  const ui::tDrawnFrame& drawn = ui::lastDrawnFrame();
  if (ui::gui.installed()) {
    for (std::uint32_t layer : {ui::LAYER_GUI_BUTTONS, ui::LAYER_GUI_CHECKBOXES, ui::LAYER_GUI_SLIDERS}) {
      for (const auto& [tag, shape] : scanHitLayer(layer)) {
        const auto name = guiName(layer, tag);
        if (!name) continue;
        Clickable c{*name, shape.box, shape.cx, shape.cy, std::nullopt, shape.offScreen, true};
        for (const ui::tDrawnHolder& w : drawn.holders) {
          const tBox picture = w.name == *name && w.alpha >= kSeen ? ui::drawnPicture(w) : tBox{};
          if (!picture.empty()) c.drawn = picture;
        }
        layout.clickables.push_back(c);
      }
    }
  }
  if (running.border) addBorder(*running.border, layout);
  addHelpBubble(layout);
  addDrawnFrame(drawn, layout);
  return layout;
}

std::vector<LayoutFault> layoutFaults(const ScreenLayout& layout) {
  std::vector<LayoutFault> faults;
  for (const Clickable& c : layout.clickables) {
    if (c.offScreen)
      faults.push_back({c.name, "off screen", "its shape " + describe(c.click) + " reaches outside the screen"});
    std::set<std::string> under;
    for (const Cover& cover : layout.covers) {
      if (cover.holdsWhatItEncloses && (!c.centreOnShape || holds(cover.box, c.click))) continue;
      if ((cover.overGui || !c.gui) && inside(cover.box, c.cx, c.cy) && under.insert(cover.name).second) {
        faults.push_back(
            {c.name, "under " + cover.name, "its centre " + point(c.cx, c.cy) + " lies under " + describe(cover.box)});
      }
    }
    if (c.drawn && !inside(*c.drawn, c.cx, c.cy)) {
      const float dx = (c.drawn->x0 + c.drawn->x1) / 2 - c.cx, dy = (c.drawn->y0 + c.drawn->y1) / 2 - c.cy;
      faults.push_back({c.name, "away from its picture",
                        "clicked around " + point(c.cx, c.cy) + " but drawn at " + describe(*c.drawn) + ", off by " +
                            point(dx, dy)});
    }
  }
  addTextRoomFaults(layout, faults);
  addTextOverTextFaults(layout, faults);
  addDrawnOverFaults(layout, faults);
  addHeaderTitleFaults(layout, faults);
  addFaerieFaults(layout, faults);
  return faults;
}

namespace {

void report(const std::string& screen, const std::vector<LayoutFault>& faults) {
  for (const LayoutFault& f : faults) ADD_FAILURE() << screen << ": " << f.shape << " " << f.fault << ": " << f.detail;
}

}  // namespace

std::vector<LayoutFault> headerNameFaults() {
  const RunningLayers running = runningLayers();
  if (!running.screen || !running.border || running.border->borderType != 1 || !level::levelParameters) return {};
  std::string& name = level::levelParameters->general.levelName;
  if (name.find_first_not_of(' ') == std::string::npos) return {};
  const tScreenBorder& b = *running.border;
  const std::string what = "the level's name " + inQuotes(name);
  // Where the frame's draw record has the name.
  tBox line;
  const ui::tDrawnFrame& drawn = ui::lastDrawnFrame();
  for (const ui::tDrawnText& t : drawn.texts)
    if (t.holder >= 0 && static_cast<std::size_t>(t.holder) < drawn.holders.size() &&
        drawn.holders[static_cast<std::size_t>(t.holder)].name == "the header's title" && t.alpha >= kSeen)
      line = t.box;
  if (line.empty()) return {{what, "not drawn", "the header drew no title"}};
  const tBox header{b.xOrigin, b.yOrigin, b.xOrigin + b.Width, b.yOrigin + 64};
  if (!holds(header, line))
    return {{what, "drawn outside the header", describe(line) + " outside " + describe(header)}};
  // The pointer and the label that follows it go wherever the player points: the name counts as seen
  // under them.
  std::vector<tBox> pointer{
      {platform::mouseX() - 8, platform::mouseY() - 8, platform::mouseX() + 48, platform::mouseY() + 56}};
  for (const ui::tDrawnPanel& p : drawn.panels)
    if (p.plate) pointer.push_back(p.box);
  // The screen drawn again as it stands, with its name and with none.
  const bool recording = ui::recordingDrawing();
  ui::recordDrawing(false);
  const platform::DrawState state = platform::getDrawState();
  const auto drawWith = [&](std::string with) {
    std::swap(name, with);
    platform::clearScreen();
    platform::setDrawScale(1, 1);
    platform::setDrawRotation(0);
    running.screen->drawScreen();
    std::swap(name, with);
    return platform::captureCanvas();
  };
  // Drawn with its name twice: what flickers from draw to draw is no difference.
  // What the draws take of the game's generator is given back, so the run goes on as it would have.
  const platform::MinStdRandom random = platform::gameRandom();
  const platform::Pixmap shown = platform::captureFrame();
  const platform::Pixmap named = drawWith(name), again = drawWith(name), unnamed = drawWith("");
  // The frame as it was presented goes back on the canvas, for whatever reads it next.
  const auto picture = std::make_shared<platform::Image>(shown.width(), shown.height(), 1, platform::ImageFlags{});
  if (platform::Pixmap* pixels = platform::lockImage(picture, 0)) {
    *pixels = shown;
    platform::unlockImage(picture, 0);
    platform::clearScreen();
    platform::setDrawState(platform::DrawState{});
    platform::setBlendMode(platform::BlendMode::Solid);
    platform::drawImage(picture, 0, 0, 0);
  }
  platform::setDrawState(state);
  platform::gameRandom() = random;
  ui::recordDrawing(recording);
  const auto differ = [](std::uint32_t p, std::uint32_t q) {
    int most = 0;
    for (int shift : {0, 8, 16})
      most = std::max(most, std::abs(static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255)));
    return most >= 24;
  };
  tBox inHeader{INFINITY, INFINITY, -INFINITY, -INFINITY};
  double brightness = 0;  // the sum of each pixel's brightest channel
  for (int y = std::max(0, static_cast<int>(header.y0)); y < std::min(named.height(), static_cast<int>(header.y1)); ++y)
    for (int x = std::max(0, static_cast<int>(header.x0)); x < std::min(named.width(), static_cast<int>(header.x1));
         ++x) {
      int most = 0;
      for (int shift : {0, 8, 16}) most = std::max(most, static_cast<int>((named.pixel(x, y) >> shift) & 255));
      brightness += most;
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const bool underThePointer =
          inside(line, fx, fy) &&
          std::any_of(pointer.begin(), pointer.end(), [&](const tBox& p) { return inside(p, fx, fy); });
      if (!underThePointer &&
          (!differ(named.pixel(x, y), unnamed.pixel(x, y)) || differ(named.pixel(x, y), again.pixel(x, y))))
        continue;
      inHeader = {std::min(inHeader.x0, fx), std::min(inHeader.y0, fy), std::max(inHeader.x1, fx + 1),
                  std::max(inHeader.y1, fy + 1)};
    }
  // Its letters show from the first to the last: a side bearing's slack at each end.
  const float slack = std::max(3.0f, (line.y1 - line.y0) * 0.25f);
  // A screen fading to black or from it shows nothing to read.
  if (brightness < 24 * (header.x1 - header.x0) * (header.y1 - header.y0)) return {};
  if (inHeader.empty()) return {{what, "not seen in the header", "nothing of " + describe(line) + " shows"}};
  if (inHeader.x0 > line.x0 + slack || inHeader.x1 < line.x1 - slack)
    return {
        {what, "not seen whole in the header", "drawn over " + describe(line) + ", seen over " + describe(inHeader)}};
  return {};
}

std::vector<LayoutFault> readableFaults() {
  ScreenLayout layout;
  addDrawnFrame(ui::lastDrawnFrame(), layout);
  std::vector<LayoutFault> faults;
  addTextRoomFaults(layout, faults);
  addTextOverTextFaults(layout, faults);
  addDrawnOverFaults(layout, faults);
  addHeaderTitleFaults(layout, faults);
  addFaerieFaults(layout, faults);
  for (LayoutFault& f : headerNameFaults()) faults.push_back(std::move(f));
  return faults;
}

void expectSoundLayout(const std::string& screen) { report(screen, layoutFaults(currentLayout())); }

void expectSeenWhole(const std::string& screen) { report(screen, readableFaults()); }

void expectScreen(const std::string& screen) {
  EXPECT_TRUE(lastFrameMatchesReference(screen));
  expectSoundLayout(screen);
}

}  // namespace testing_support
