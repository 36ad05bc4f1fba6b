#include "fonts/bitmap_fonts.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "art/codecs.h"
#include "art/effects.h"
#include "art/shapes.h"
#include "pack.h"

namespace pack {

namespace {

constexpr int kCellWidth = 64;
constexpr int kColumns = 16;

void paintGlyph(art::Canvas& cell, const art::Mask& ink, const BitmapFontStyle& s, float capTop, float baseline) {
  using namespace art;
  switch (s.look) {
    case FontLook::Glow:
      glow(cell, ink, 7, Color(1.0f, 0.78f, 0.42f), 0.45f, Blend::Over);
      cell.fill(ink, linearGradient(
                         0, capTop, 0, baseline,
                         {{0, Color(1, 1, 0.97f)}, {0.6f, Color(1, 0.96f, 0.84f)}, {1, Color(0.98f, 0.86f, 0.62f)}}));
      break;
    case FontLook::Outlined: {
      Mask outline = grown(ink, 2.2f);
      dropShadow(cell, outline, 1.5f, 2, 2.5f, 0.6f);
      cell.fill(outline, solid(rgb(0x2A1606)));
      cell.fill(ink,
                linearGradient(0, capTop, 0, baseline,
                               {{0, Color(1, 1, 1)}, {0.55f, Color(1, 0.97f, 0.85f)}, {1, Color(0.93f, 0.8f, 0.55f)}}));
      break;
    }
    case FontLook::Plain:
      cell.fill(ink, solid(Color(1, 1, 1)));
      break;
  }
}

int gxOf(float penX, const art::GlyphImage& g) { return static_cast<int>(std::lround(penX)) + g.left; }

// The UI font's "#" is the delete mark of the choose-player page's small delete buttons (whose
// text is "#", drawn at a fifth of the font's size): a bold cross as tall as the cell allows,
// centred on the cell's middle row, so it reads at that size. No text of the game uses "#".
art::GlyphImage deleteMark(float baseline, int blockSize) {
  const int size = 40;
  const float stroke = 11;
  art::GlyphImage g;
  g.mask = art::Mask(size, size);
  const float a = stroke / 2, b = size - stroke / 2;
  art::addCapsule(g.mask, a, a, b, b, stroke);
  art::addCapsule(g.mask, b, a, a, b, stroke);
  g.left = 0;
  g.top = static_cast<int>(std::lround(baseline - (blockSize - size) / 2.0f));
  g.advance = size + 4;
  return g;
}

}  // namespace

const std::vector<BitmapFontStyle>& bitmapFontStyles() {
  static const std::vector<BitmapFontStyle> styles = {
      // The bold face has no accented letters: they come from the regular one, as heavy as the bold.
      {"gothfont", art::Typeface::Storybook, 46, 64, 0.85f, FontLook::Glow, art::Typeface::StorybookPlain, 0.0175f},
      {"scorefont", art::Typeface::Numerals, 38, 64, 1.0f, FontLook::Outlined, std::nullopt, 0},
      {"scrollfont", art::Typeface::StorybookItalic, 44, 64, 0.8f, FontLook::Plain, std::nullopt, 0},
  };
  return styles;
}

std::vector<unsigned char> bitmapFontCharacters() {
  std::vector<unsigned char> codes;
  for (int c = 33; c <= 126; ++c) codes.push_back(static_cast<unsigned char>(c));
  // The printable Latin-1 half; the soft hyphen has no ink of its own.
  for (int c = 161; c <= 255; ++c)
    if (c != 173) codes.push_back(static_cast<unsigned char>(c));
  return codes;
}

BitmapFontFiles renderBitmapFont(const BitmapFontStyle& s) {
  const std::vector<unsigned char> codes = bitmapFontCharacters();
  const int count = static_cast<int>(codes.size());
  const int rows = (count + kColumns - 1) / kColumns;
  BitmapFontFiles out;
  out.picture = art::Canvas(kCellWidth * kColumns, s.blockSize * rows);
  art::FaceMetrics metrics = art::faceMetrics(s.typeface, s.pixelSize);
  const float baseline = std::round(s.blockSize * 0.5f + metrics.capHeight * 0.5f);
  const float capTop = baseline - metrics.capHeight;

  std::string charset;
  for (int index = 0; index < count; ++index) {
    const unsigned char c = codes[static_cast<std::size_t>(index)];
    int cx = (index % kColumns) * kCellWidth, cy = (index / kColumns) * s.blockSize;
    art::GlyphImage g = c == '#' && s.name == "gothfont" ? deleteMark(baseline, s.blockSize)
                        : s.fallback && !art::hasGlyph(s.typeface, c)
                            ? art::renderEmboldenedGlyph(*s.fallback, s.pixelSize, c, s.fallbackEmbolden * s.pixelSize)
                            : art::renderGlyph(s.typeface, s.pixelSize, c);
    // The file width makes the game's advance, (w + 2) x Spacing, equal to the glyph's own advance.
    int w = std::max(1, static_cast<int>(std::lround(g.advance / s.spacing - 2)));
    float penX = kCellWidth * 0.5f - w * 0.5f;
    if (gxOf(penX, g) < 0 || gxOf(penX, g) + g.mask.width() > kCellWidth || baseline - g.top < 0 ||
        baseline - g.top + g.mask.height() > s.blockSize)
      std::fprintf(stderr, "packbuilder: %s: glyph %d does not fit its cell\n", s.name.c_str(), c);
    art::Mask ink(kCellWidth, s.blockSize);
    int gx = static_cast<int>(std::lround(penX)) + g.left;
    int gy = static_cast<int>(baseline) - g.top;
    for (int y = 0; y < g.mask.height(); ++y)
      for (int x = 0; x < g.mask.width(); ++x)
        if (gx + x >= 0 && gy + y >= 0 && gx + x < kCellWidth && gy + y < s.blockSize)
          ink.at(gx + x, gy + y) = g.mask.at(x, y);
    art::Canvas cell(kCellWidth, s.blockSize);
    paintGlyph(cell, ink, s, capTop, baseline);
    out.picture.draw(cell, cx, cy);
    charset += static_cast<char>(c);  // the table's key is the Latin-1 byte itself
    charset += '=' + std::to_string(cx) + ',' + std::to_string(cy) + ',' + std::to_string(w) + "\n";
  }
  out.ini = "[global]\nwidth=" + std::to_string(out.picture.width()) +
            "\nheight=" + std::to_string(out.picture.height()) + "\n[text]\nblocksize=" + std::to_string(s.blockSize) +
            "\n[charset]\n" + charset;
  return out;
}

void registerFonts(Registry& registry) {
  for (const BitmapFontStyle& style : bitmapFontStyles()) {
    // The picture and the table come from one rendering, made once for both entries.
    struct Shared {
      std::once_flag once;
      std::vector<std::uint8_t> png, ini;
    };
    auto shared = std::make_shared<Shared>();
    auto make = [shared, style] {
      std::call_once(shared->once, [&] {
        BitmapFontFiles files = renderBitmapFont(style);
        shared->png = art::encodePng(files.picture);
        shared->ini.assign(files.ini.begin(), files.ini.end());
      });
    };
    const std::string version = "font-6";
    registry.add(
        {"fonts/" + style.name + ".png", AssetKind::Font, Destination::DataArchive, {}, version, [shared, make] {
           make();
           return shared->png;
         }});
    registry.add(
        {"fonts/" + style.name + ".ini", AssetKind::Font, Destination::DataArchive, {}, version, [shared, make] {
           make();
           return shared->ini;
         }});
  }
}

}  // namespace pack
