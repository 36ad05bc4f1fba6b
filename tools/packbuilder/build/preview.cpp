/*
 * Composes the game's title, options and pause pages at 800 x 600 from the pack's own built
 * pictures and font. Pictures are found by path among the built assets and decoded. Interface
 * parts come from horizontal strips of 64-pixel cells, each drawn by a handle point and stretched
 * so that caps and a middle form a bar. Text is drawn glyph by glyph from the font picture, using
 * the glyph table in its .ini. frontEndPreviews loads every part into a Kit first and returns no
 * pages if any part is missing.
 */
#include "build/preview.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "art/codecs.h"
#include "art/style.h"
#include "platform/image_codec.h"

namespace pack {

using namespace art;

// Linear search for the first asset with exactly this path; the pointer refers into built and
// stays valid only while built is unchanged.
const std::vector<std::uint8_t>* findBuilt(const std::vector<BuiltAsset>& built, const std::string& path) {
  for (const BuiltAsset& b : built)
    if (b.asset->path == path) return &b.bytes;
  return nullptr;
}

// Empty when the path was not built or its bytes do not decode with the platform decoder.
std::optional<Canvas> picture(const std::vector<BuiltAsset>& built, const std::string& path) {
  const auto* bytes = findBuilt(built, path);
  if (!bytes) return std::nullopt;
  auto decoded = platform::decodePicture(*bytes);
  if (!decoded) return std::nullopt;
  return Canvas::fromPixmap(decoded->pixels);
}

// Draws a piece with its handle (hx, hy) at (x, y), scaled to (w, h) pixels.
void piece(Canvas& target, const Canvas& strip, int frame, int cell, float hx, float hy, float x, float y, float w,
           float h, Blend blend, float alpha) {
  // Frame n of a strip is the n-th cell-wide column, at full height; in a 64-pixel strip, frame 2
  // starts at x = 128.
  Canvas c = cropped(strip, frame * cell, 0, cell, strip.height());
  // The handle is scaled with the piece, so it lands exactly on (x, y). The button's left cap,
  // with handle (64, 29) at scale 1, is drawn from x - 64 and ends at x.
  float sx = w / cell, sy = h / strip.height();
  int iw = std::max(1, static_cast<int>(std::lround(w))), ih = std::max(1, static_cast<int>(std::lround(h)));
  target.draw(resized(c, iw, ih), static_cast<int>(std::lround(x - hx * sx)),
              static_cast<int>(std::lround(y - hy * sy)), blend, alpha);
}

namespace {

// Top-left corner of the glyph's 64-pixel-wide cell in the font picture, and its ink width, which
// sets the advance.
struct Glyph {
  int x = 0, y = 0, w = 0;
};

struct PreviewFont {
  Canvas picture;
  std::map<unsigned char, Glyph> glyphs;
  // block is the height of each glyph cell, read from blocksize=; spacing multiplies every
  // advance.
  int block = 0;
  float spacing = 1;
};

// Reads the glyph table the builder writes (one "G=x,y,w" line per glyph).
std::optional<PreviewFont> font(const std::vector<BuiltAsset>& built, const std::string& base, float spacing) {
  auto pic = picture(built, base + ".png");
  const auto* ini = findBuilt(built, base + ".ini");
  if (!pic || !ini) return std::nullopt;
  PreviewFont f;
  f.picture = *pic;
  f.spacing = spacing;
  std::istringstream in(std::string(ini->begin(), ini->end()));
  for (std::string line; std::getline(in, line);) {
    // The value starts after the 10 characters of "blocksize=".
    if (line.rfind("blocksize=", 0) == 0) f.block = std::atoi(line.c_str() + 10);
    // A glyph line is a single character, then "=", then three numbers. Section headers starting
    // with "[" are skipped, lines whose numbers do not parse are ignored, and a repeated character
    // keeps its last line.
    if (line.size() > 2 && line[1] == '=' && line[0] != '[') {
      Glyph g;
      if (std::sscanf(line.c_str() + 2, "%d,%d,%d", &g.x, &g.y, &g.w) == 3)
        f.glyphs[static_cast<unsigned char>(line[0])] = g;
    }
  }
  return f;
}

// Sums the advances: 16 for a space and ink width plus 2 for a glyph, both times spacing;
// characters without a glyph add nothing. With spacing 0.85, a glyph 30 wide advances 27.2.
float textWidth(const PreviewFont& f, const std::string& text) {
  float w = 0;
  for (unsigned char c : text) {
    if (c == ' ') w += 16 * f.spacing;
    else if (auto it = f.glyphs.find(c); it != f.glyphs.end()) w += (it->second.w + 2) * f.spacing;
  }
  return w;
}

void text(Canvas& target, const PreviewFont& f, const std::string& s, float x, float y, float scale, int align,
          Color tint = Color(1, 1, 1), Blend blend = Blend::Add) {
  float w = textWidth(f, s) * scale;
  // align 0 starts at x, 1 centres on x and 2 ends at x; y is the vertical middle of the line.
  float pen = align == 1 ? x - w / 2 : (align == 2 ? x - w : x);
  for (unsigned char c : s) {
    if (c == ' ') {
      pen += 16 * f.spacing * scale;
      continue;
    }
    auto it = f.glyphs.find(c);
    if (it == f.glyphs.end()) continue;
    const Glyph& g = it->second;
    // The full 64 x block cell is taken and tinted by multiplying its colour channels, leaving
    // alpha alone.
    Canvas cell = cropped(f.picture, g.x, g.y, 64, f.block);
    for (int yy = 0; yy < cell.height(); ++yy)
      for (int xx = 0; xx < cell.width(); ++xx) {
        Pixel& p = cell.at(xx, yy);
        p = {p.r * tint.r, p.g * tint.g, p.b * tint.b, p.a};
      }
    int iw = std::max(1, static_cast<int>(std::lround(64 * scale))),
        ih = std::max(1, static_cast<int>(std::lround(f.block * scale)));
    // The handle puts ink centred in its cell at the pen: for a glyph 30 wide hx = 17, so ink
    // spanning 17 to 47 of the cell starts at the pen.
    float hx = 32 - g.w * 0.5f, hy = f.block * 0.5f;
    target.draw(resized(cell, iw, ih), static_cast<int>(std::lround(pen - hx * scale)),
                static_cast<int>(std::lround(y - hy * scale)), blend);
    pen += (g.w + 2) * f.spacing * scale;
  }
}

struct Kit {
  Canvas background, paused, logo, header, button, textbox, slider, checkbox;
  PreviewFont goth;
};

void button(Canvas& c, const Kit& k, const std::string& label, float cx, float y, float width, float scale,
            bool hovered = false) {
  // x is the left end of the scaled bar centred on cx. Frame 0 is a cap ending at x, frame 2 a cap
  // starting at the right end, and frame 1 the middle stretched between them.
  float x = cx - width * 0.5f * scale;
  piece(c, k.button, 0, 64, 64, 29, x, y, 64 * scale, 64 * scale);
  piece(c, k.button, 2, 64, 0, 29, x + width * scale, y, 64 * scale, 64 * scale);
  piece(c, k.button, 1, 64, 0, 29, x, y, width * scale, 64 * scale);
  // A hovered button adds frames 3 to 5 in the same places, at half strength.
  if (hovered) {
    piece(c, k.button, 3, 64, 64, 29, x, y, 64 * scale, 64 * scale, Blend::Add, 0.5f);
    piece(c, k.button, 5, 64, 0, 29, x + width * scale, y, 64 * scale, 64 * scale, Blend::Add, 0.5f);
    piece(c, k.button, 4, 64, 0, 29, x, y, width * scale, 64 * scale, Blend::Add, 0.5f);
  }
  // The label is centred on the bar at 0.4 of the font's size times the button's scale.
  text(c, k.goth, label, x + width * scale / 2, y, 0.4f * scale, 1);
}

void header(Canvas& c, const Kit& k, const std::string& label, float cx, float y, float width) {
  // Five frames: two fixed 64-pixel pieces at each end and frame 2 stretched between them. At
  // width 560, the middle runs 304 pixels, from cx - 152 to cx + 152.
  float left = cx - width / 2, right = cx + width / 2;
  piece(c, k.header, 0, 64, 0, 0, left, y, 64, 64);
  piece(c, k.header, 1, 64, 0, 0, left + 64, y, 64, 64);
  piece(c, k.header, 4, 64, 64, 0, right, y, 64, 64);
  piece(c, k.header, 3, 64, 64, 0, right - 64, y, 64, 64);
  piece(c, k.header, 2, 64, 0, 0, left + 128, y, width - 256, 64);
  text(c, k.goth, label, cx, y + 28, 0.4f, 1);
}

Canvas titlePage(const Kit& k) {
  Canvas c = resized(k.background, 800, 600);
  // The 576 x 192 logo is centred on (340, 80).
  c.draw(resized(k.logo, 576, 192), 340 - 288, 80 - 96);
  header(c, k, "Welcome back, Player.", 340, 155, 560);
  text(c, k.goth, "(If this isn't you, click here!)", 340, 225, 0.4f * 0.8f, 1, rgb(0xDCC800));
  // Only Play is shown hovered and at full scale; the other buttons are drawn at 0.8.
  button(c, k, "Play", 340, 300, 200, 1, true);
  button(c, k, "Game Options", 340, 360, 200, 0.8f);
  button(c, k, "Credits", 340, 410, 200, 0.8f);
  button(c, k, "Bonus Extras", 340, 460, 200, 0.8f);
  button(c, k, "Exit Game", 340, 530, 200, 0.8f);
  return c;
}

// A volume slider with its label and the text box showing its value, as on the options and pause
// pages.
void volumeRow(Canvas& c, const Kit& k, const char* label, float x, float y, int value, float boxX) {
  const float s = 0.6f, w = 250;
  // The 250-pixel track is drawn at 0.6, so it is 150 pixels wide, starting at x.
  piece(c, k.slider, 0, 64, 64, 29, x, y, 64 * s, 64 * s);
  piece(c, k.slider, 2, 64, 0, 29, x + s * w, y, 64 * s, 64 * s);
  piece(c, k.slider, 1, 64, 0, 29, x, y, w * s, 64 * s);
  // The knob sits value tenths along the scaled track, truncated: 8 gives 120 pixels and 5 gives
  // 75. Its handle (32, 29) centres it there.
  float knob = std::trunc(w * (value / 10.0f) * s);
  piece(c, k.slider, 3, 64, 32, 29, x + knob, y, 64 * s, 64 * s);
  // The label is right-aligned 36 pixels left of the track.
  text(c, k.goth, label, x - 60 * s, y, 0.6f * s, 2);
  // The value box has a 20-pixel middle drawn at 0.8, so 16 pixels, centred on boxX, with its caps
  // on either side.
  const float bs = 0.8f, bx = boxX - 20 * 0.5f * bs;
  piece(c, k.textbox, 0, 64, 64, 29, bx, y, 64 * bs, 64 * bs);
  piece(c, k.textbox, 2, 64, 0, 29, bx + 20 * bs, y, 64 * bs, 64 * bs);
  piece(c, k.textbox, 1, 64, 0, 29, bx, y, 20 * bs, 64 * bs);
  text(c, k.goth, std::to_string(value), bx + 20 * bs / 2, y, 0.4f * bs, 1);
}

Canvas optionsPage(const Kit& k) {
  Canvas c = resized(k.background, 800, 600);
  header(c, k, "Game Options", 340, 60, 560);
  volumeRow(c, k, "Effects Volume", 280, 220, 8, 500);
  volumeRow(c, k, "Music Volume", 280, 280, 5, 500);
  for (auto [label, y, state] :
       {std::tuple{"Title sequence at startup", 330.0f, 1}, std::tuple{"Fullscreen", 375.0f, 0}}) {
    float x = 445, s = 0.6f;
    // Each checkbox shows the strip frame given by its state, with its label right-aligned 24
    // pixels to its left.
    piece(c, k.checkbox, state, 64, 32, 27, x, y, 64 * s, 64 * s);
    text(c, k.goth, label, x - 40 * s, y, 0.6f * s, 2);
  }
  button(c, k, "OK", 340, 450, 200, 1);
  return c;
}

// The pause page over a screen: the darkening picture stretched over it, then the page.
Canvas pausePage(const Kit& k) {
  Canvas c = resized(k.background, 800, 600);
  // The darkening picture is stretched over the whole page before the header, sliders and buttons
  // go on top.
  c.draw(resized(k.paused, 800, 600), 0, 0);
  header(c, k, "Game Paused", 400, 60, 560);
  volumeRow(c, k, "Effects Volume", 340, 220, 8, 560);
  volumeRow(c, k, "Music Volume", 340, 280, 5, 560);
  button(c, k, "Exit Game", 300, 420, 150, 0.8f);
  button(c, k, "Continue", 500, 420, 150, 0.8f, true);
  return c;
}

}  // namespace

std::vector<Canvas> frontEndPreviews(const std::vector<BuiltAsset>& built) {
  Kit k;
  auto bg = picture(built, "graphics/backgrounds/title.jpg");
  auto paused = picture(built, "graphics/backgrounds/paused.png");
  auto logo = picture(built, "graphics/logo.png");
  auto hd = picture(built, "graphics/gui_header.png");
  auto bt = picture(built, "graphics/gui_button.png");
  auto tb = picture(built, "graphics/gui_textbox.png");
  auto sl = picture(built, "graphics/gui_slider.png");
  auto cb = picture(built, "graphics/gui_checkbox.png");
  // The font is read from fonts/gothfont.png and fonts/gothfont.ini, with advances at 0.85.
  auto goth = font(built, "fonts/gothfont", 0.85f);
  // All eight pictures and the font must be present; otherwise nothing is composed and the caller
  // gets an empty list.
  if (!bg || !paused || !logo || !hd || !bt || !tb || !sl || !cb || !goth) {
    std::fprintf(stderr, "packbuilder: the front-end previews lack a picture or font\n");
    return {};
  }
  k.background = *bg;
  k.paused = *paused;
  k.logo = *logo;
  k.header = *hd;
  k.button = *bt;
  k.textbox = *tb;
  k.slider = *sl;
  k.checkbox = *cb;
  k.goth = *goth;
  // The order title, options, pause matches the names the contact sheet gives the pages.
  return {titlePage(k), optionsPage(k), pausePage(k)};
}

}  // namespace pack
