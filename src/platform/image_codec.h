#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pixmap.h"

namespace platform {

// A decoded picture. `hasAlpha` is false for pictures without transparency information (JPEG, PNG
// without an alpha channel or tRNS chunk).
struct DecodedPicture {
  Pixmap pixels;
  bool hasAlpha = false;
};

// Pictures larger than this on either side are refused (a damaged header must not make the loader
// allocate gigabytes).
inline constexpr int kMaxPictureSide = 16384;

// PNG or JPEG, chosen by the file's signature. Nothing for other or damaged data.
std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes);
std::optional<DecodedPicture> decodePng(std::span<const std::uint8_t> bytes);
std::optional<DecodedPicture> decodeJpeg(std::span<const std::uint8_t> bytes);
// decodePicture for the file or archive entry `url` whose bytes were read: a picture that cannot
// be decoded is named on the standard error stream, never left out unseen.
std::optional<DecodedPicture> decodePictureOf(std::string_view url, std::span<const std::uint8_t> bytes);
// Reads and decodes the file or archive entry `url` (decodePictureOf); nothing when it cannot be
// read or decoded. A picture of the kept archive comes from what is kept (kept_reads.h).
std::optional<DecodedPicture> loadPicture(std::string_view url);

// 8-bit RGBA PNG of the pixmap; empty for an empty pixmap or an encoder failure.
std::vector<std::uint8_t> encodePng(const Pixmap& pixmap);

}  // namespace platform
