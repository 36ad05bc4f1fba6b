#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/text.h"

// The game's bitmap fonts: a picture with one 64-pixel-wide cell of `blockSize` rows per glyph, and
// an .ini glyph table ("[global]" width/height, "[text]" blocksize, "[charset]" lines G=x,y,w). The
// game draws a glyph with its handle at (32 - w / 2, blockSize / 2) and advances (w + 2) x Spacing,
// so each glyph's pen origin sits at x = 32 - w / 2 of its cell and its capitals are centred on the
// cell's middle row.
namespace pack {

enum class FontLook {
  Glow,      // light glyphs with a soft halo, for additive drawing under a tint
  Outlined,  // light glyphs with a dark outline and shadow, for alpha drawing under a tint
  Plain,     // white glyphs only, tinted dark by the game
};

struct BitmapFontStyle {
  std::string name;  // "gothfont": fonts/<name>.png and fonts/<name>.ini
  art::Typeface typeface;
  float pixelSize;  // em size in pixels
  int blockSize;    // cell height
  float spacing;    // the Spacing the game sets for this font, so advances come out natural
  FontLook look;
  // For characters the typeface lacks: a lighter face, thickened by `fallbackEmbolden` em to match.
  std::optional<art::Typeface> fallback;
  float fallbackEmbolden = 0;
};

const std::vector<BitmapFontStyle>& bitmapFontStyles();

struct BitmapFontFiles {
  art::Canvas picture;
  std::string ini;
};

// The characters each font carries: 33..126 and the printable Latin-1 ones (161..255 but the soft
// hyphen), the 8-bit codes the game's texts and typed names use.
std::vector<unsigned char> bitmapFontCharacters();
// The characters in rows of 16 cells.
BitmapFontFiles renderBitmapFont(const BitmapFontStyle& style);

}  // namespace pack
