// The gears pictures. A cog's pitch radius in the picture is the game's radius factor (124, 101, 77,
// 52, 29 for the five sizes, drawn at half scale), and its teeth sit at whole multiples of the tooth
// angle from 0 degrees, so two cogs turned by the game's alignment mesh tooth into gap.
#include "puzzles/gears_pictures.h"

#include <cmath>
#include <numbers>

#include "art/style.h"
#include "pictures.h"

namespace pack {
namespace {

using namespace art;

struct CogShape {
  int teeth;
  float pitch;  // pitch radius, picture units
};
constexpr CogShape kCogs[5] = {{50, 124}, {40, 101}, {30, 77}, {20, 52}, {10, 29}};
constexpr float kToothDepth = 9;

int pictureSide(float pitch) { return 2 * static_cast<int>(std::ceil(pitch + kToothDepth + 8)); }

// The toothed outline: teeth centred on multiples of 360 / teeth degrees.
Mask cogMask(int side, float pitch, int teeth) {
  const float c = side / 2.0f;
  const float outer = pitch + kToothDepth * 0.5f, root = pitch - kToothDepth * 0.6f;
  std::vector<Point> pts;
  const int steps = teeth * 16;
  for (int i = 0; i < steps; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * i / steps;
    // Phase within a tooth: 0 at the tooth's centre, 0.5 at the gap's centre.
    float phase = std::fmod(static_cast<float>(i) / 16.0f + 0.5f, 1.0f) - 0.5f;
    phase = std::fabs(phase);
    const float t = std::clamp((phase - 0.18f) / 0.14f, 0.0f, 1.0f);  // flank from tip to root
    const float r = outer + (root - outer) * t;
    pts.push_back({c + r * std::cos(a), c + r * std::sin(a)});
  }
  Mask m(side, side);
  addPolygon(m, pts);
  return m;
}

// A brass (or steel) cog with a rim, spokes and a hub.
Canvas cog(int index, bool steel) {
  const CogShape& s = kCogs[index];
  const int side = pictureSide(s.pitch);
  const float c = side / 2.0f;
  Canvas canvas(side, side);
  Mask body = cogMask(side, s.pitch, s.teeth);
  // Windows between the spokes on the larger cogs.
  if (s.pitch > 60) {
    const int spokes = s.pitch > 110 ? 6 : 5;
    const float inner = s.pitch - kToothDepth - 14, hub = s.pitch * 0.28f;
    Mask windows(side, side);
    addRing(windows, c, c, inner, hub);
    for (int k = 0; k < spokes; ++k) {
      const float a = 2 * std::numbers::pi_v<float> * k / spokes;
      Mask spoke(side, side);
      addCapsule(spoke, c, c, c + inner * std::cos(a), c + inner * std::sin(a), s.pitch * 0.13f);
      windows = subtracted(windows, spoke);
    }
    body = subtracted(body, windows);
  }
  Mask hole(side, side);
  addEllipse(hole, c, c, std::max(4.0f, s.pitch * 0.09f), std::max(4.0f, s.pitch * 0.09f));
  body = subtracted(body, hole);
  if (steel) {
    canvas.fill(body,
                linearGradient(0, 0, side, side, {{0, rgb(0xE8EEF4)}, {0.45f, rgb(0x9AA6B2)}, {1, rgb(0x4A5460)}}));
  } else {
    paintGold(canvas, body, 0, static_cast<float>(side));
    canvas.fill(body, solid(rgb(0xB07830)), Blend::Multiply, 0.35f);
  }
  bevel(canvas, body, 3, 0.8f);
  Mask rim(side, side);
  addRing(rim, c, c, s.pitch - kToothDepth * 0.6f, s.pitch - kToothDepth * 0.6f - 2.5f);
  canvas.fill(intersected(rim, body), solid(rgb(steel ? 0x30363C : 0x5A3A10)), Blend::Over, 0.45f);
  return canvas;
}

// The crank handle: a cog of the first size with a wooden grip on an arm.
Canvas handle() {
  Canvas canvas = cog(0, false);
  const int side = canvas.width();
  const float c = side / 2.0f;
  Mask arm(side, side);
  addCapsule(arm, c, c, c + 78, c - 40, 16);
  Mask knob(side, side);
  addEllipse(knob, c + 78, c - 40, 15, 15);
  dropShadow(canvas, united(arm, knob), 3, 4, 4, 0.5f);
  paintGold(canvas, arm, c - 60, c + 10);
  bevel(canvas, arm, 3, 0.8f);
  paintWood(canvas, knob, 7);
  bevel(canvas, knob, 4, 0.9f);
  return canvas;
}

// Frame 0: an empty brass spindle post; frame 1: the cap drawn on a cog's hub.
Canvas spindles() {
  Canvas post(64, 64), cap(64, 64);
  Mask base(64, 64);
  addEllipse(base, 32, 32, 14, 14);
  paintGold(post, base, 18, 46);
  bevel(post, base, 3, 0.9f);
  Mask pin(64, 64);
  addEllipse(pin, 32, 32, 6, 6);
  post.fill(pin, radialGradient(29, 29, 8, {{0, rgb(0x6A4A20)}, {1, rgb(0x2A1A08)}}));
  Mask capShape(64, 64);
  addEllipse(capShape, 32, 32, 9, 9);
  paintGold(cap, capShape, 23, 41);
  bevel(cap, capShape, 3, 1.0f);
  sparkle(cap, 29, 29, 4, rgb(0xFFF4D8), 0.6f);
  return joinedStrip({post, cap}, 64, 64);
}

// The hit shape: a disc the size of the largest cog (the game scales it for the smaller ones).
Canvas collider() {
  Canvas c(256, 256);
  Mask disc(256, 256);
  addEllipse(disc, 128, 128, 127, 127);
  c.fill(disc, solid(Color(1, 1, 1)));
  return c;
}

// The win animation: a little mill whose sails turn, six frames on a round plaque. The game draws
// it at 0.75 centred at x 735, in the side panel (660 to 800): the plaque and its shadow stay within
// 81 pixels of the centre, 61 units on screen, so it shows whole inside the panel.
Canvas winFrame(int frame) {
  constexpr float k = 74.0f / 110;  // the plaque's radius against the mill's drawing scale
  const auto at = [=](float x, float y) { return Point{128 + (x - 128) * k, 128 + (y - 128) * k}; };
  Canvas c(256, 256);
  Mask plaque(256, 256);
  addEllipse(plaque, 128, 128, 110 * k, 110 * k);
  dropShadow(c, plaque, 3, 3, 4, 0.5f);
  paintFramedWood(c, plaque, 9 * k, 21);
  Mask sky(256, 256);
  addEllipse(sky, 128, 128, 96 * k, 96 * k);
  c.fill(sky, linearGradient(0, at(0, 40).y, 0, at(0, 220).y,
                             {{0, rgb(0x8EC3E8)}, {0.7f, rgb(0xF4DDA8)}, {1, rgb(0xE0B070)}}));
  Mask hill(256, 256);
  addEllipse(hill, 128, at(0, 250).y, 130 * k, 70 * k);
  c.fill(intersected(hill, sky), solid(rgb(0x5E8A3A)));
  Mask tower(256, 256);
  addPolygon(tower, {at(112, 190), at(144, 190), at(136, 110), at(120, 110)});
  addPolygon(tower, {at(114, 112), at(142, 112), at(128, 92)});
  paintWood(c, intersected(tower, sky), 5);
  const Point hubAt = at(128, 108);
  const float cx = hubAt.x, cy = hubAt.y;
  for (int n = 0; n < 4; ++n) {
    const float a = (n * 90.0f + frame * 15.0f) * std::numbers::pi_v<float> / 180;
    Mask sail(256, 256);
    const float ex = cx + 70 * k * std::cos(a), ey = cy + 70 * k * std::sin(a);
    const float nx = -std::sin(a) * 11 * k, ny = std::cos(a) * 11 * k;
    addPolygon(sail, {{cx + 12 * k * std::cos(a), cy + 12 * k * std::sin(a)},
                      {ex, ey},
                      {ex + nx, ey + ny},
                      {cx + 18 * k * std::cos(a) + nx, cy + 18 * k * std::sin(a) + ny}});
    c.fill(intersected(sail, sky), solid(rgb(0xF6EEDC)), Blend::Over, 0.95f);
    Mask spar(256, 256);
    addCapsule(spar, cx, cy, ex, ey, 3 * k);
    c.fill(intersected(spar, sky), solid(rgb(0x5A3A1A)));
  }
  Mask hub(256, 256);
  addEllipse(hub, cx, cy, 7 * k, 7 * k);
  paintGold(c, hub, cy - 7 * k, cy + 7 * k);
  return c;
}

}  // namespace

void registerGearsPictures(Registry& registry) {
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    addPngPicture(registry, "graphics/cog" + n + ".png", {}, "1", [i] { return cog(i, false); });
    addPngPicture(registry, "graphics/cog" + n + "m.png", {}, "1", [i] { return cog(i, true); });
  }
  addPngPicture(registry, "graphics/cog_handle.png", {}, "1", [] { return handle(); });
  addPngPicture(registry, "graphics/cog_spindle.png", {64, 64, 2}, "1", [] { return spindles(); });
  addPngPicture(registry, "graphics/cogcollider.png", {}, "1", [] { return collider(); });
  addPngPicture(registry, "graphics/gears_win.png", {256, 256, 6}, "2", [] {
    std::vector<Canvas> frames;
    for (int f = 0; f < 6; ++f) frames.push_back(winFrame(f));
    return joinedStrip(frames, 256, 256);
  });
}

}  // namespace pack
