#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class BitmapFont;

// One word of the wrapper's input and its measured width.
struct tCutterWord {
  std::string txt;
  float Width = 0;
};

// One wrapped line and its width in virtual-screen units at the scale asked for.
struct tTextLine {
  std::string txt;
  float Width = 0;
};

// Greedy word wrap measured with gothFont's glyphs. Words are split at every " " (empty pieces
// kept); a word's width is the sum of its glyph advances x scale x Spacing, the gap between words
// spaceSize x scale (without Spacing). A word reaching maxWidth or beyond does not fit. A word
// beginning "%" ends the current line untrimmed and adds an empty line. A word that fits on no line
// (or any word when maxWidth <= 0) is put on a line of its own, so the wrap always ends.
class tTextCutter {
 public:
  static std::vector<tTextLine> chopText(std::string_view text, int maxWidth, float scale);
  static std::vector<tTextLine> chopText(std::string_view text, int maxWidth, float scale, const BitmapFont& font);
  // chopText, then each word that fits on no line (a long file name) broken into pieces that do,
  // after a "/" where one falls in the piece, else between two characters. For text that must stay
  // inside its box whatever it names. maxWidth <= 0 wraps as chopText does.
  static std::vector<tTextLine> chopTextInside(std::string_view text, int maxWidth, float scale,
                                               const BitmapFont& font);
  // Trims characters below code 33 from both ends and takes spaceWidth off the width per character
  // removed.
  static tTextLine& removeSpaces(tTextLine& line, float spaceWidth);
};

}  // namespace ui
