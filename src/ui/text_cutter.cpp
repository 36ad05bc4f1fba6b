/*
 * Wraps text greedily into lines measured with a bitmap font's glyph widths. chopText splits on
 * every space into measured words, then packs them into lines and trims each closed line with
 * removeSpaces. chopTextInside runs chopText and breaks any line still too wide into character
 * pieces that fit, preferring a break after "/". The three-argument overload measures with
 * gothFont.
 */
#include "ui/text_cutter.h"

#include <cstdint>
#include <deque>

#include "ui/bitmap_font.h"

namespace ui {

std::vector<tTextLine> tTextCutter::chopText(std::string_view text, int maxWidth, float scale) {
  return chopText(text, maxWidth, scale, gothFont);
}

std::vector<tTextLine> tTextCutter::chopText(std::string_view text, int maxWidth, float scale, const BitmapFont& font) {
  const float spaceWidth = static_cast<float>(font.spaceSize) * scale;
  std::deque<tCutterWord> pending;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find(' ', start);
    tCutterWord word;
    word.txt = std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    for (char c : word.txt) {
      const std::uint8_t code = static_cast<std::uint8_t>(c);
      // "%" and characters with no glyph add no width, so a "%" marker does not lengthen its word.
      if (code == '%' || !font.hasGlyph(code)) continue;
      word.Width += static_cast<float>(font.glyph(code)->width) * scale * font.Spacing;
    }
    pending.push_back(std::move(word));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }

  std::vector<tTextLine> lines;
  tTextLine current;
  bool lineHasWord = false;
  const auto max = static_cast<float>(maxWidth);
  while (!pending.empty()) {
    tCutterWord& word = pending.front();
    // The current line is pushed untrimmed, followed by an empty line. The "%" signs are then
    // erased, and what remains of the word wraps like any other.
    if (!word.txt.empty() && word.txt.front() == '%') {
      std::erase(word.txt, '%');
      lines.push_back(current);
      lines.push_back(tTextLine{});
      current = tTextLine{};
      lineHasWord = false;
    }
    // The test uses >=, so a line reaching max exactly wraps: "ab cd" is 10 + 16 + 10 = 36 and
    // splits at maxWidth 36. The word stays at the front and is retried on the fresh line, where
    // lineHasWord is false, so it is always placed.
    if (lineHasWord && current.Width + word.Width >= max) {
      lines.push_back(removeSpaces(current, spaceWidth));
      current = tTextLine{};
      lineHasWord = false;
      continue;
    }
    // The word fits, or the line is empty: a word that fits on no line stands on its own.
    current.txt += word.txt;
    current.Width += word.Width;
    lineHasWord = true;
    pending.pop_front();
    if (pending.empty()) {
      lines.push_back(removeSpaces(current, spaceWidth));
      break;
    }
    // A gap is added only after a word that has a successor. Widths of padding later trimmed are
    // subtracted again by removeSpaces.
    current.txt += ' ';
    current.Width += spaceWidth;
  }
  return lines;
}

std::vector<tTextLine> tTextCutter::chopTextInside(std::string_view text, int maxWidth, float scale,
                                                   const BitmapFont& font) {
  std::vector<tTextLine> wrapped = chopText(text, maxWidth, scale, font);
  const auto max = static_cast<float>(maxWidth);
  // With maxWidth <= 0, every line would count as too wide and be cut to one character per piece,
  // so chopText's result stands.
  if (maxWidth <= 0) return wrapped;
  const auto widthOf = [&](char c) {
    const std::uint8_t code = static_cast<std::uint8_t>(c);
    return code == '%' || !font.hasGlyph(code) ? 0.0f
                                               : static_cast<float>(font.glyph(code)->width) * scale * font.Spacing;
  };
  std::vector<tTextLine> lines;
  for (tTextLine& line : wrapped) {
    if (line.Width < max) {
      lines.push_back(std::move(line));
      continue;
    }
    // A word alone on its line, wider than the line: cut where the pieces fit.
    std::string_view rest = line.txt;
    while (!rest.empty()) {
      std::size_t end = 0;
      float width = 0;
      std::size_t afterSlash = 0;
      float widthAtSlash = 0;
      // end == 0 always takes one character, so a glyph wider than max still advances. For
      // "ab/cd/efghij/k" at max 40 (letters 5, "/" 0), "h" would reach 40, so the scan stops at
      // "ab/cd/efg" (35), with the last slash at 6 (20).
      while (end < rest.size() && (end == 0 || width + widthOf(rest[end]) < max)) {
        width += widthOf(rest[end]);
        ++end;
        if (rest[end - 1] == '/' && end < rest.size()) afterSlash = end, widthAtSlash = width;
      }
      // The cut moves back to after the slash only when characters remain, so the final piece
      // keeps everything: the example above yields "ab/cd/" at 20.
      if (end < rest.size() && afterSlash > 0) end = afterSlash, width = widthAtSlash;
      lines.push_back({std::string(rest.substr(0, end)), width});
      rest.remove_prefix(end);
    }
  }
  return lines;
}

tTextLine& tTextCutter::removeSpaces(tTextLine& line, float spaceWidth) {
  const std::size_t n = line.txt.size();
  std::size_t first = 0;
  while (first < n && static_cast<unsigned char>(line.txt[first]) < 33) ++first;
  std::size_t last = n;
  while (last > first && static_cast<unsigned char>(line.txt[last - 1]) < 33) --last;
  line.txt = line.txt.substr(first, last - first);
  line.Width -= static_cast<float>(n - line.txt.size()) * spaceWidth;
  return line;
}

}  // namespace ui
