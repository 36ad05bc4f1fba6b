#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "art/canvas.h"
#include "platform/pixmap.h"

// Picture files the pack ships: PNG through the game's own codec, and the formats only the pack
// writes (24-bit BMP wallpapers, JPEG backgrounds).
namespace art {

std::vector<std::uint8_t> encodePng(const Canvas& canvas);
std::vector<std::uint8_t> encodePng(const platform::Pixmap& pixmap);
// Uncompressed 24-bit bottom-up BMP (BITMAPINFOHEADER); alpha is dropped over black.
std::vector<std::uint8_t> encodeBmp(const platform::Pixmap& pixmap);
std::optional<platform::Pixmap> decodeBmp(std::span<const std::uint8_t> bytes);
// Baseline JPEG, 4:2:0, at the given quality; alpha is dropped over black.
std::vector<std::uint8_t> encodeJpeg(const platform::Pixmap& pixmap, int quality = 90);

// Area-averaged resize (down or up), premultiplied so transparent edges stay clean.
Canvas resized(const Canvas& src, int width, int height);

}  // namespace art
