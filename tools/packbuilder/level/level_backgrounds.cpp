// Backgrounds of the match-three levels: one storybook landscape per stretch of the adventure, from
// the green glades of the first island to the royal castle of the last. They are drawn at 1024 x 768
// (whole 128-pixel tiles) and shown stretched over the screen behind the board.
#include "level/level_backgrounds.h"

#include "frontend/landscape.h"
#include "pictures.h"

namespace pack {

namespace {

using namespace art;

// One background as plain numbers: its JPEG file name, a seed and the landscape settings, with
// each colour stored as a 0xRRGGBB word so the whole table can be constexpr; styleOf turns it into
// a LandscapeStyle.
struct Scene {
  const char* file;
  // Copied unchanged into the style's seed, so each scene keeps its own fixed value.
  std::uint32_t seed;
  // Seven colours that styleOf converts with rgb: the sky from top to horizon, the two hill
  // layers, the foreground and the moon.
  std::uint32_t skyTop, skyMiddle, horizon, farHills, nearHills, foreground, moon;
  // In the table these all lie between 0 and 1, for example 0.78, 0.22 and 0.06 for the glade.
  float moonX, moonY, moonRadius;
  // Each flag is copied straight into the style of the same name.
  bool stars, castle, sea;
  // Every scene whose castle flag is false has 0 here.
  float castleX;
  // Zero in the harbour, tides, frost, glacier and ember scenes, up to 110 in the marsh.
  int fireflies;
  float treeLine;
};

// The landscapes named by the match-three level files, in the order of the adventure.
constexpr Scene kScenes[] = {
    {"glade.jpg", 11, 0x0A2418, 0x2E6A48, 0xE8D890, 0x1E5238, 0x123626, 0x06140C, 0xFFF6D0, 0.78f, 0.22f, 0.06f, false,
     false, false, 0, 70, 2.0f},
    {"bramble.jpg", 12, 0x140A22, 0x3C2650, 0xC0708A, 0x2E2448, 0x1A1A30, 0x08060E, 0xF0E8FF, 0.2f, 0.18f, 0.05f, true,
     false, false, 0, 50, 2.4f},
    {"orchard.jpg", 13, 0x2A2450, 0xB8704A, 0xFFD07A, 0x6A4A50, 0x3A3030, 0x140E0C, 0xFFE6A0, 0.62f, 0.5f, 0.09f, false,
     false, false, 0, 20, 1.2f},
    {"harbour.jpg", 21, 0x14284E, 0x4A6A9A, 0xF2B880, 0x3A4A6A, 0x22304A, 0x0A1018, 0xFFF0C8, 0.3f, 0.3f, 0.07f, false,
     true, true, 0.8f, 0, 0.6f},
    {"tides.jpg", 22, 0x040A20, 0x16305E, 0x5A8AC0, 0x1E2E52, 0x121C34, 0x04060E, 0xE8F0FF, 0.7f, 0.2f, 0.06f, true,
     false, true, 0, 0, 0.4f},
    {"frost.jpg", 31, 0x0C1A3A, 0x3A6A9E, 0xCFE8F4, 0x6A8AB0, 0x3A5478, 0x141E30, 0xF4FAFF, 0.24f, 0.2f, 0.06f, true,
     false, false, 0, 0, 1.6f},
    {"glacier.jpg", 32, 0x1A3050, 0x6AA6C8, 0xF0F6E8, 0x8AB4CC, 0x4A7090, 0x18283A, 0xFFFFF0, 0.5f, 0.44f, 0.08f,
     false, false, false, 0, 0, 0.8f},
    {"town.jpg", 41, 0x0C0A22, 0x2A2256, 0xB07A5A, 0x2E2850, 0x1C1A34, 0x08080E, 0xFFF0C0, 0.2f, 0.16f, 0.05f, true,
     true, false, 0.7f, 30, 0.8f},
    {"cloister.jpg", 42, 0x06041A, 0x24144A, 0x7A4A8E, 0x261A44, 0x140E28, 0x040308, 0xF0E8FF, 0.76f, 0.18f, 0.07f,
     true, true, false, 0.3f, 10, 1.0f},
    {"marsh.jpg", 51, 0x081410, 0x1E3A2A, 0x8AA860, 0x203A2A, 0x142418, 0x040A06, 0xE0FFD0, 0.66f, 0.26f, 0.05f, true,
     false, false, 0, 110, 1.8f},
    {"raven.jpg", 52, 0x0A0A12, 0x2A2838, 0x806A7A, 0x28263A, 0x181624, 0x050408, 0xE8E0F0, 0.3f, 0.2f, 0.05f, true,
     false, false, 0, 30, 2.6f},
    {"ember.jpg", 61, 0x1A0606, 0x6A1A10, 0xFF8A3A, 0x4A1A14, 0x2A0E0C, 0x0C0404, 0xFFC870, 0.72f, 0.3f, 0.08f, false,
     false, false, 0, 0, 0.7f},
    {"castle.jpg", 71, 0x040A26, 0x1A2E6E, 0xD0A060, 0x22306A, 0x141C40, 0x05060E, 0xFFF4D8, 0.22f, 0.18f, 0.06f, true,
     true, false, 0.6f, 40, 1.0f},
};

// Copies the scene field by field. A field added to Scene must also be copied here, or
// drawLandscape never sees it.
LandscapeStyle styleOf(const Scene& s) {
  LandscapeStyle style;
  style.seed = s.seed;
  style.skyTop = rgb(s.skyTop);
  style.skyMiddle = rgb(s.skyMiddle);
  style.horizon = rgb(s.horizon);
  style.farHills = rgb(s.farHills);
  style.nearHills = rgb(s.nearHills);
  style.foreground = rgb(s.foreground);
  style.moonColor = rgb(s.moon);
  style.moonX = s.moonX;
  style.moonY = s.moonY;
  style.moonRadius = s.moonRadius;
  style.stars = s.stars;
  style.castle = s.castle;
  style.castleX = s.castleX;
  style.sea = s.sea;
  style.fireflies = s.fireflies;
  style.treeLine = s.treeLine;
  return style;
}

}  // namespace

// Registers one 1024 x 768 JPEG per scene, under graphics/backgrounds/ and the scene's file name,
// in table order.
void registerLevelBackgrounds(Registry& registry) {
  for (const Scene& scene : kScenes) {
    // The std::string is needed because file is a const char*. The lambda holds a reference into
    // kScenes, a namespace-scope array, so the reference stays valid whenever the lambda is
    // called.
    addJpegPicture(registry, std::string("graphics/backgrounds/") + scene.file, "2",
                   [&scene] { return drawLandscape(1024, 768, styleOf(scene)); });
  }
}

}  // namespace pack
