#pragma once
#include "ui/color.h"

namespace ui {

// Prose written on the parchment bubbles (a scene's dialogue, the map's speech): gothFont in this
// ink, at this scale, with this line pitch; the faerie's short hints use the ink at a smaller scale
// of their own (help/help_system.h). The bubbles are translucent, so the ink keeps at least 4.5:1
// contrast with their parchment even where black lies behind it; the scale gives capitals about 12
// pixels tall, body-text size on the 800 x 600 screen.
inline constexpr tColor kParchmentInk{130, 12, 8};
inline constexpr float kParchmentTextScale = 0.4f;
inline constexpr int kParchmentLinePitch = 24;

}  // namespace ui
