#pragma once
#include <cstdint>

namespace platform::detail {

// The small built-in font of drawText: glyphs 5 x 8 in cells of kBuiltinCellWidth x
// kBuiltinCellHeight (one blank column right and one blank row above and below).
inline constexpr int kBuiltinFirstChar = 32;
inline constexpr int kBuiltinGlyphCount = 95;
inline constexpr int kBuiltinGlyphWidth = 5;
inline constexpr int kBuiltinGlyphRows = 8;
inline constexpr int kBuiltinCellWidth = 6;
inline constexpr int kBuiltinCellHeight = 10;

extern const std::uint8_t kBuiltinGlyphs[kBuiltinGlyphCount][8];

}  // namespace platform::detail
