#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ui {

// Calls fn(code) for each character of a game text. Texts are UTF-8; a byte that starts no
// well-formed UTF-8 sequence (8-bit text read from a data file) stands for its own code, so both
// kinds of text measure and draw the same. Codes above 255 are passed on: callers that index
// 256-entry tables must check them.
template <typename Fn>
void forEachCharCode(std::string_view text, Fn&& fn) {
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    auto b0 = static_cast<std::uint8_t>(text[i]);
    std::size_t extra = 0;
    char32_t code = b0;
    char32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extra = 1, code = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extra = 2, code = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extra = 3, code = b0 & 0x07, minimum = 0x10000;
    }
    bool wellFormed = extra > 0 && i + extra < n;
    for (std::size_t k = 1; wellFormed && k <= extra; ++k) {
      auto bk = static_cast<std::uint8_t>(text[i + k]);
      if ((bk & 0xC0) != 0x80) wellFormed = false;
      code = (code << 6) | (bk & 0x3F);
    }
    if (wellFormed && (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
      wellFormed = false;
    if (wellFormed) {
      fn(code);
      i += 1 + extra;
    } else {
      fn(static_cast<char32_t>(b0));
      i += 1;
    }
  }
}

}  // namespace ui
