#pragma once
#include <optional>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "build/builder.h"

namespace pack {

// The bytes of a built asset, or nullptr.
const std::vector<std::uint8_t>* findBuilt(const std::vector<BuiltAsset>& built, const std::string& path);
// A built picture decoded, or nothing.
std::optional<art::Canvas> picture(const std::vector<BuiltAsset>& built, const std::string& path);
// Draws cell `frame` (cells `cell` wide) of a strip with its handle (hx, hy) at (x, y), scaled to
// (w, h) pixels.
void piece(art::Canvas& target, const art::Canvas& strip, int frame, int cell, float hx, float hy, float x, float y,
           float w, float h, art::Blend blend = art::Blend::Over, float alpha = 1);

// Mock-ups of the title page and the options page at the game's 800 x 600, composed from the built
// pictures and fonts the way the game places and blends them (pieces by their handles, text added
// as light), so the contact sheet shows how the pack looks together. Empty when a piece is missing.
std::vector<art::Canvas> frontEndPreviews(const std::vector<BuiltAsset>& built);

}  // namespace pack
