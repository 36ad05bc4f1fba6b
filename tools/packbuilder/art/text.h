#pragma once
#include <string>

#include "art/canvas.h"

// Text through FreeType from the free fonts of the system's font packages.
namespace art {

enum class Typeface {
  Storybook,        // EB Garamond 12 Bold: titles, the UI font
  StorybookPlain,   // EB Garamond 12 Regular
  StorybookItalic,  // EB Garamond 12 Italic: the scroll font
  SmallCaps,        // EB Garamond SC 12: maker's name, banners
  Numerals,         // DejaVu Serif Bold: scores and clocks
  Label,            // DejaVu Sans: contact-sheet captions
};

// The font file of a typeface; the builder stops with a message naming the missing package.
const std::string& typefaceFile(Typeface face);

struct GlyphImage {
  Mask mask;          // coverage of the glyph's ink
  int left = 0;       // from the pen position to the mask's left edge
  int top = 0;        // from the baseline up to the mask's top edge
  float advance = 0;  // horizontal advance in pixels
};

struct FaceMetrics {
  float ascender = 0;   // above the baseline, pixels
  float descender = 0;  // below the baseline, pixels (positive)
  float capHeight = 0;  // height of "H"
};

// Thread-safe: every thread keeps its own FreeType library and faces.
GlyphImage renderGlyph(Typeface face, float pixelSize, unsigned char c);
// The glyph with its strokes thickened by `strength` pixels in all (FreeType's outline
// emboldening) and its advance widened to match: a stand-in from a lighter face for a character
// a bold face lacks.
GlyphImage renderEmboldenedGlyph(Typeface face, float pixelSize, unsigned char c, float strength);
// Whether the face has its own glyph for the Latin-1 character.
bool hasGlyph(Typeface face, unsigned char c);
FaceMetrics faceMetrics(Typeface face, float pixelSize);
float measureText(Typeface face, float pixelSize, const std::string& text, float tracking = 0);

// Adds text to a mask with its baseline starting at (x, baseline). Align 0 left, 1 centred, 2 right.
void addText(Mask& m, Typeface face, float pixelSize, const std::string& text, float x, float baseline, int align = 0,
             float tracking = 0);

}  // namespace art
