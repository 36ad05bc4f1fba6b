// GUI widget strips. Every three-piece widget is drawn whole on a wide canvas and cut into its
// cells, so the pieces meet seamlessly; the middle cells are uniform along x because the game
// stretches them sideways. Three-piece widgets are centred on row 29 of their 64 x 64 cells (the
// game's handles are (64, 29) and (0, 29)); headers hang from row 0 with their text on row 28.
#include "art/style.h"
#include "frontend/frontend.h"

namespace pack {

namespace {

using namespace art;

constexpr int kWidgetCell = 64;
constexpr float kMid = 29.5f;  // centre line of three-piece widgets (pixel centres at +0.5)

// The three cells of a 192-pixel-wide picture.
std::vector<Canvas> threeCells(const Canvas& wide) {
  return {cropped(wide, 0, 0, kWidgetCell, kWidgetCell), cropped(wide, kWidgetCell, 0, kWidgetCell, kWidgetCell),
          cropped(wide, 2 * kWidgetCell, 0, kWidgetCell, kWidgetCell)};
}

// The button's end caps reach kCap pixels past the stretched middle at either end. They stay
// short: buttons at the game's fixed places stand close together (the extras page's "Set as
// Background" buttons are 130 units apart at scale 0.65; a player's delete button stands 22 units
// right of the player's middle piece), and a button of width 2 is two caps only, a small badge.
constexpr float kCap = 14;

Canvas buttonStrip() {
  const float r = 22;
  // A plaque with elliptical ends: the middle fills cell 1, each end cap the inner kCap columns of
  // its cell.
  Mask shape(3 * kWidgetCell, kWidgetCell);
  addRect(shape, kWidgetCell, kMid - r, kWidgetCell, 2 * r);
  addEllipse(shape, kWidgetCell, kMid, kCap, r);
  addEllipse(shape, 2 * kWidgetCell, kMid, kCap, r);
  Canvas body(3 * kWidgetCell, kWidgetCell);
  paintFramedWood(body, shape, 3.5f, 11, true);
  Canvas shadowed(3 * kWidgetCell, kWidgetCell);
  dropShadow(shadowed, shape, 0, 2, 3, 0.55f);
  shadowed.draw(body, 0, 0);
  Canvas glowCanvas = glowFor(shape, 5);
  std::vector<Canvas> cells = threeCells(shadowed);
  for (Canvas& g : threeCells(glowCanvas)) cells.push_back(g);
  return joinedStrip(cells, kWidgetCell, kWidgetCell);
}

Canvas textboxStrip() {
  Mask shape(3 * kWidgetCell, kWidgetCell);
  addRoundRect(shape, 30, kMid - 17, 3 * kWidgetCell - 60, 34, 9);
  Canvas c(3 * kWidgetCell, kWidgetCell);
  dropShadow(c, shape, 0, 1, 2, 0.5f);
  Canvas field(3 * kWidgetCell, kWidgetCell);
  paintInset(field, shape, 2.5f, kMid - 17, kMid + 17);
  c.draw(field, 0, 0);
  return joinedStrip(threeCells(c), kWidgetCell, kWidgetCell);
}

Canvas sliderStrip() {
  // Track: a slim groove with gold finials at both ends.
  Mask groove(3 * kWidgetCell, kWidgetCell);
  addRoundRect(groove, 40, kMid - 6, 3 * kWidgetCell - 80, 12, 6);
  Canvas track(3 * kWidgetCell, kWidgetCell);
  dropShadow(track, groove, 0, 1, 2, 0.5f);
  Canvas inset(3 * kWidgetCell, kWidgetCell);
  paintInset(inset, groove, 2, kMid - 6, kMid + 6);
  track.draw(inset, 0, 0);
  for (float cx : {38.0f, 3 * kWidgetCell - 38.0f}) {
    Mask finial(3 * kWidgetCell, kWidgetCell);
    addPolygon(finial, regularPolygon(cx, kMid, 4, 11, 0));
    Canvas f(3 * kWidgetCell, kWidgetCell);
    paintGold(f, finial, kMid - 11, kMid + 11);
    track.draw(f, 0, 0);
  }
  std::vector<Canvas> cells = threeCells(track);

  // Knob: a sapphire in a gold setting; its glow a halo of the same size.
  Canvas knob(kWidgetCell, kWidgetCell);
  paintJewel(knob, 32, kMid, 10, palette::sapphire);
  Mask knobShape(kWidgetCell, kWidgetCell);
  addEllipse(knobShape, 32, kMid, 15, 15);
  cells.push_back(knob);
  cells.push_back(glowFor(knobShape, 6));
  return joinedStrip(cells, kWidgetCell, kWidgetCell);
}

Canvas checkboxStrip() {
  const float cx = 32, cy = 27.5f, half = 16;
  Mask box(kWidgetCell, kWidgetCell);
  addRoundRect(box, cx - half, cy - half, 2 * half, 2 * half, 6);
  Canvas empty(kWidgetCell, kWidgetCell);
  dropShadow(empty, box, 0, 2, 2.5f, 0.55f);
  Canvas framed(kWidgetCell, kWidgetCell);
  paintFramedWood(framed, box, 3, 23);
  empty.draw(framed, 0, 0);

  Canvas checked = empty;
  Mask tick(kWidgetCell, kWidgetCell);
  addCapsule(tick, cx - 9, cy + 1, cx - 2, cy + 9, 6);
  addCapsule(tick, cx - 2, cy + 9, cx + 12, cy - 12, 6);
  glow(checked, tick, 6, rgb(0x6CFF9A), 0.7f, Blend::Add);
  Canvas tickPaint(kWidgetCell, kWidgetCell);
  tickPaint.fill(tick, linearGradient(0, cy - 12, 0, cy + 10, {{0, rgb(0xB8FFC8)}, {1, palette::emerald}}));
  bevel(tickPaint, tick, 2, 0.6f);
  Mask tickOutline = outlineOf(tick, 1.5f);
  checked.fill(tickOutline, solid(rgb(0x0B2A14)));
  checked.draw(tickPaint, 0, 0);

  return joinedStrip({empty, checked, glowFor(box, 6)}, kWidgetCell, kWidgetCell);
}

Canvas headerStrip() {
  // Five cells: two ornate left pieces, a plain middle, two ornate right pieces. The banner's
  // band runs from row 8 to row 48; the text sits on row 28.
  constexpr int kWide = 5 * kWidgetCell;
  const float top = 9, bottom = 48;
  Mask band(kWide, kWidgetCell);
  addRoundRect(band, 40, top, kWide - 80, bottom - top, 8);
  // Swallow-tail ribbon ends.
  std::vector<Point> leftTail = {
      {44, top + 6}, {8, top + 2}, {22, (top + bottom) / 2}, {6, bottom + 4}, {44, bottom - 2}};
  std::vector<Point> rightTail;
  for (const Point& p : leftTail) rightTail.push_back({kWide - p.x, p.y});
  Mask tails(kWide, kWidgetCell);
  addPolygon(tails, leftTail);
  addPolygon(tails, rightTail);

  Canvas c(kWide, kWidgetCell);
  Mask all = united(band, tails);
  dropShadow(c, all, 0, 3, 3, 0.6f);
  Canvas tailPaint(kWide, kWidgetCell);
  tailPaint.fill(tails, linearGradient(0, top, 0, bottom + 4, {{0, rgb(0x8E1B2C)}, {1, rgb(0x4A0A16)}}));
  bevel(tailPaint, tails, 2.5f, 0.5f);
  c.draw(tailPaint, 0, 0);
  Canvas plaque(kWide, kWidgetCell);
  paintFramedWood(plaque, band, 3.5f, 37, true);
  c.draw(plaque, 0, 0);
  // Gold corner flourishes and a jewel near each end.
  for (float x : {58.0f, kWide - 58.0f}) paintJewel(c, x, (top + bottom) / 2, 7, palette::emerald);
  std::vector<Canvas> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(cropped(c, i * kWidgetCell, 0, kWidgetCell, kWidgetCell));
  return joinedStrip(cells, kWidgetCell, kWidgetCell);
}

Canvas windowedStrip() {
  auto iconBase = [](bool close) {
    Canvas c(kWidgetCell, kWidgetCell);
    Mask plate(kWidgetCell, kWidgetCell);
    addRoundRect(plate, 4, 4, 56, 56, 12);
    paintFramedWood(c, plate, 4, close ? 51 : 53);
    Mask sign(kWidgetCell, kWidgetCell);
    if (close) {
      addCapsule(sign, 20, 20, 44, 44, 8);
      addCapsule(sign, 44, 20, 20, 44, 8);
    } else {
      addCapsule(sign, 19, 42, 45, 42, 8);
    }
    glow(c, sign, 5, palette::goldLight, 0.5f, Blend::Add);
    Canvas s(kWidgetCell, kWidgetCell);
    paintGold(s, sign, 16, 48);
    c.draw(s, 0, 0);
    return c;
  };
  Canvas hit(kWidgetCell, kWidgetCell);
  Mask full(kWidgetCell, kWidgetCell, 1);
  hit.fill(full, solid(Color(1, 1, 1)));
  return joinedStrip({iconBase(false), iconBase(true), hit}, kWidgetCell, kWidgetCell);
}

}  // namespace

void registerWidgetPictures(Registry& registry) {
  addPngPicture(registry, "graphics/gui_button.png", {64, 64, 6}, "2", buttonStrip);
  addPngPicture(registry, "graphics/gui_textbox.png", {64, 64, 3}, "1", textboxStrip);
  addPngPicture(registry, "graphics/gui_header.png", {64, 64, 5}, "1", headerStrip);
  addPngPicture(registry, "graphics/gui_slider.png", {64, 64, 5}, "1", sliderStrip);
  addPngPicture(registry, "graphics/gui_checkbox.png", {64, 64, 3}, "1", checkboxStrip);
  addPngPicture(registry, "graphics/gui_windowed.png", {64, 64, 3}, "1", windowedStrip);
}

}  // namespace pack
