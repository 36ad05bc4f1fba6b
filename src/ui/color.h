#pragma once

namespace ui {

// An RGB triple, each component 0..255.
struct tColor {
  int r = 0;
  int g = 0;
  int b = 0;
  friend bool operator==(const tColor&, const tColor&) = default;
};

}  // namespace ui
