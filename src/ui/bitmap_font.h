#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"
#include "platform/pixmap.h"

namespace ui {

// One glyph entry of a font description: its character, the top-left corner of its 64 x blockSize
// cell in the font picture, and its advance before Spacing (after loading: the file's width + 2).
struct tempChar {
  std::string ch;
  int x = 0;
  int y = 0;
  int width = 0;
};

// Where `text` puts one glyph: the pen position its handle (left edge, mid-height) lands on.
struct GlyphPlacement {
  char32_t code = 0;
  float x = 0;
};

// A bitmap font: a picture holding every glyph in a cell of its own, and an .ini description
// ([global] width/height, [text] blocksize, [charset] lines "G=x,y,w"). Texts are 8-bit, one
// character per byte; glyph slots cover codes 0..255, and a code the description does not list (or
// any code above 255 asked of hasGlyph/advance) neither draws nor advances. A space always advances
// spaceSize x Spacing and never draws.
class BitmapFont {
 public:
  static constexpr int kSlots = 256;
  static constexpr int kCellWidth = 64;

  BitmapFont();
  ~BitmapFont();
  BitmapFont(BitmapFont&&) noexcept;
  BitmapFont& operator=(BitmapFont&&) noexcept;

  // Loads assetPrefix + name + "." + extension and assetPrefix + name + ".ini". A missing picture
  // is a fatal error naming the file; a missing description leaves the font without glyphs.
  void Initialise(std::string_view name, std::string_view extension);
  // Loads the font picture from a path or archive URL; a missing or unreadable picture is fatal.
  void Font_LoadImage(const std::string& path);
  // Reads the description from a path or archive URL and cuts the glyphs from the picture.
  void Font_LoadINIFile(const std::string& path);
  // The same from memory (tests, tools): the picture and the description's bytes. `source` names
  // the description in messages.
  void loadFromMemory(platform::Pixmap picture, std::string_view description,
                      std::string_view source = "font description");

  // The natural width of one line of text, independent of the draw scale.
  float StringWidth(std::string_view text) const;
  // Draws one line at (x, y): align 0 left edge at x, 1 centred on x, 2 ending at x; y is the
  // glyphs' vertical centre. The current draw scale, colour, alpha and blend mode apply; the pen
  // moves by the horizontal scale only.
  void text(std::string_view text, float x, float y, int align) const;
  // The glyphs `text` would draw at horizontal draw scale sx, with their pen positions.
  std::vector<GlyphPlacement> layoutText(std::string_view text, float x, float sx, int align) const;
  // One line as `text` lays it out at horizontal draw scale sx, kept to be drawn many times.
  struct LaidOutLine {
    std::vector<GlyphPlacement> glyphs;
    float left = 0;   // the line's left edge
    float width = 0;  // its width at sx
  };
  LaidOutLine layoutLine(std::string_view text, float x, float sx, int align) const;
  // Draws a line laid out for the current horizontal draw scale at y, as `text` draws it.
  void drawLine(const LaidOutLine& line, std::string_view text, float y) const;

  bool hasGlyph(char32_t code) const;
  // The advance of one character before any scale, with Spacing: 0 for a character without glyph.
  float advance(char32_t code) const;
  const tempChar* glyph(char32_t code) const;
  // The glyph image of a character (one 64 x blockSize frame, handle at the glyph's left edge at
  // mid-height), or an empty pointer.
  platform::ImagePtr glyphImage(char32_t code) const;

  int blockSize = 0;
  float Spacing = 1.0f;
  int spaceSize = 16;
  int bitmapWidth = 0;
  int bitmapHeight = 0;

 private:
  void parseDescription(std::string_view description);
  void cutGlyphs(std::string_view source);

  std::array<std::unique_ptr<tempChar>, kSlots> char_;
  platform::Pixmap picture_;
  bool havePicture_ = false;
  std::array<platform::ImagePtr, kSlots> Frame;
};

// The three fonts of the game, loaded at start-up by loadFonts().
extern BitmapFont gothFont;
extern BitmapFont scoreFont;
extern BitmapFont scrollFont;

// Switches automatic centring of image handles off, then loads gothFont ("fonts/gothfont",
// Spacing 0.85), scoreFont ("fonts/scorefont", 1.0) and scrollFont ("fonts/scrollfont", 0.8) from
// the data archive. Ends the program if a font picture is missing.
void loadFonts();

// The lenient integer parse of data files: optional leading blanks and sign, then digits up to the
// first other character; no digits give 0.
int lenientInt(std::string_view text);

}  // namespace ui
