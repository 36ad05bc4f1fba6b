/*
 * Builds the game's particle effects in code. Each shape picture is computed pixel by pixel as
 * white with a varying alpha. Each emitter look starts from a preset for its kind and is adjusted
 * by a small builder, and emitter turns a look into named settings and graphs. effect groups looks
 * into an EffectDescription with a spawn area, and archiveWith packs effects together with all
 * seven shape pictures. gameEffectArchives builds one named archive per screen and rebuilds every
 * picture on each call; requiredGameEffects is the only thing kept.
 */
#include "particles/game_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace particles {

namespace {

// Shape pictures: white with an alpha shape; the emitters colour them.
enum Shape { kGlow, kSpark, kStar, kSmoke, kRing, kStreak, kFlame, kShapeCount };

// Packs alpha into the top byte over white RGB, with rounding: a = 0.5 gives 128. Clamping turns
// the negative or above-one values of the shape formulas into 0 and 255.
std::uint32_t white(float a) {
  a = std::clamp(a, 0.0f, 1.0f);
  return (static_cast<std::uint32_t>(a * 255.0f + 0.5f) << 24) | 0xFFFFFFu;
}

// Gives a fixed value between 0 and 1 for each integer cell by multiplying and xor-shifting the
// coordinates. The same cell always gives the same value, so the pictures come out identical on
// every call.
float hash(int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// r is 0 at the centre and 1 at half the size. Alpha falls as (1 - r) to the power and is 0 from r
// = 1 outward. The centre (size - 1) / 2, which is 31.5 for 64, keeps the picture symmetric
// between pixel centres.
platform::Pixmap radial(int size, float power) {
  platform::Pixmap p(size, size, 0);
  float c = (size - 1) / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = std::hypot(x - c, y - c) / (size / 2.0f);
      p.setPixel(x, y, white(r >= 1 ? 0 : std::pow(1 - r, power)));
    }
  return p;
}

platform::Pixmap shapePicture(Shape shape) {
  switch (shape) {
    // The glow falls off with power 2 over 64 px. The spark is smaller and uses a flatter power of
    // 1.2, so it stays brighter towards its edge.
    case kGlow:
      return radial(64, 2.0f);
    case kSpark:
      return radial(32, 1.2f);
    case kStar: {
      platform::Pixmap p(64, 64, 0);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          // Distances from the centre, as fractions of half the size.
          float dx = std::fabs(x - 31.5f) / 32, dy = std::fabs(y - 31.5f) / 32;
          // Each arm fades along its length as (1 - d) to the sixth power, and across its width it
          // reaches zero at 1/14 of half the size, about 2 px. The core disc reaches zero at 0.4
          // of half the size.
          float arms = std::max(std::pow(std::max(0.0f, 1 - dx), 6.0f) * std::max(0.0f, 1 - dy * 14),
                                std::pow(std::max(0.0f, 1 - dy), 6.0f) * std::max(0.0f, 1 - dx * 14));
          float core = std::pow(std::max(0.0f, 1 - std::hypot(dx, dy) * 2.5f), 2.0f);
          p.setPixel(x, y, white(std::max(arms, core)));
        }
      return p;
    }
    case kSmoke: {
      platform::Pixmap p(64, 64, 0);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          float r = std::hypot(x - 31.5f, y - 31.5f) / 32;
          // Noise on 4 x 4 cells gives a blotchy density between 0.75 and 1, scaled down to at
          // most 0.7 alpha.
          float n = 0.75f + 0.25f * hash(x / 4, y / 4);
          p.setPixel(x, y, white(r >= 1 ? 0 : 0.7f * n * std::pow(1 - r, 1.5f)));
        }
      return p;
    }
    case kRing: {
      platform::Pixmap p(64, 64, 0);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          float r = std::hypot(x - 31.5f, y - 31.5f);
          // Full alpha on radius 26, fading to 0 five pixels either side, at 21 and 31; the
          // negative values further out clamp to 0.
          p.setPixel(x, y, white(1 - std::fabs(r - 26) / 5));
        }
      return p;
    }
    case kStreak: {
      platform::Pixmap p(16, 64, 0);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x) {
          // A 16 x 64 upright streak, with a cubic fall-off across it and 1 - dy squared along its
          // length.
          float dx = std::fabs(x - 7.5f) / 8, dy = std::fabs(y - 31.5f) / 32;
          p.setPixel(x, y, white(std::pow(std::max(0.0f, 1 - dx), 3.0f) * (1 - dy * dy)));
        }
      return p;
    }
    case kFlame: {
      // Four frames of a flickering tongue of flame, 32 x 32 each, in one row.
      platform::Pixmap p(128, 32, 0);
      // Frame f is drawn at x offset f * 32. Shifting the sine's phase by 5 rows per frame makes
      // the four frames sway differently.
      for (int f = 0; f < 4; ++f)
        for (int y = 0; y < 32; ++y)
          for (int x = 0; x < 32; ++x) {
            // The sway is strongest at the top row and fades to nothing at row 32.
            float sway = std::sin((y + f * 5) * 0.45f) * 2.5f * (1 - y / 32.0f);
            // The flame widens downward: its half-width is 11 times 0.35, about 3.85 px, at row 0
            // and about 12.4 px at row 31.
            float dx = std::fabs(x - 15.5f - sway) / (11 * (0.35f + y / 40.0f));
            // Centred on row 20 with a reach of 14, so alpha is non-zero from row 7 down to the
            // bottom edge.
            float dy = std::fabs(y - 20.0f) / 14;
            float a = std::max(0.0f, 1 - dx) * std::max(0.0f, 1 - dy * dy);
            p.setPixel(f * 32 + x, y, white(a * (0.85f + 0.15f * hash(x + f * 7, y))));
          }
      return p;
    }
    // kShapeCount, or any other value, gives an empty picture.
    default:
      return {};
  }
}

const char* shapeFile(Shape shape) {
  // Indexed by Shape value, so this order must follow the enum; kShapeCount lies past the end.
  static const char* files[kShapeCount] = {"glow.png", "spark.png",  "star.png", "smoke.png",
                                           "ring.png", "streak.png", "flame.png"};
  return files[shape];
}

struct Colour {
  // Channels on the 0 to 255 scale, as written into the red, green and blue graphs.
  float r, g, b;
};

// What a kind of emitter keeps in every effect it serves (see kEmitterPresets).
struct Preset {
  Shape shape = kGlow;
  float life = 800, lifeVar = 200;
  float size = 24, sizeVar = 8;
  float speed = 0, speedVar = 0;
  float range = 180;
  float weight = 0;
  float spin = 0, spinVar = 0;
  float wander = 0;
  float endSpeed = 1;  // speed factor at the end of life
  float alpha = 1;
  float fadeIn = 0.1f;  // fraction of life spent fading in
  float startScale = 1, endScale = 0.4f;
  // blend and layer are passed through as BLENDMODE and LAYER.
  int blend = 4;
  int layer = 1;
};

// One emitter's look. Loops keep their amount; bursts emit for `burstMs` and then stop.
struct Look : Preset {
  std::string name;
  float amount = 30;    // per second
  float burstMs = 0;    // 0: runs until the screen kills the effect
  bool single = false;  // one particle (one life when bursting, kept alive when looping)
  float angle = 0;
  // Used only when above 0, as a flat STRETCH_OVERTIME graph.
  float stretch = 0;
  Colour from{255, 255, 255}, to{255, 255, 255};
  bool animate = false;
  // Used only when animate is set.
  float frameRate = 0;
  bool relative = false;
  // When set, ANGLE_TYPE and ANGLE_OFFSET are both written as 0, whatever angleType and
  // angleOffset hold.
  bool lockAngle = false;
  int angleType = 1;  // random angle up to 360
  int angleOffset = 360;
};

EmitterDescription emitter(const Look& k) {
  EmitterDescription e;
  e.name = k.name;
  e.shapeIndex = k.shape;
  e.set("BLENDMODE", k.blend).set("LAYER", k.layer).set("RELATIVE", k.relative ? 1 : 0);
  e.set("ANGLE_TYPE", k.lockAngle ? 0 : k.angleType).set("ANGLE_OFFSET", k.lockAngle ? 0 : k.angleOffset);
  e.set("LOCK_ANGLE", k.lockAngle ? 1 : 0);
  // A single particle is one-shot only when it bursts; a looping single particle gets no ONE_SHOT
  // setting at all.
  if (k.single) e.set("SINGLE_PARTICLE", 1).set("ONE_SHOT", k.burstMs > 0 ? 1 : 0);
  if (k.animate) e.set("ANIMATE", 1).set("RANDOM_START_FRAME", 1);
  GraphNodes amount{{0, k.amount}};
  // A burst of many particles holds its amount until burstMs and drops to 0 one unit later: amount
  // 60 with burstMs 150 gives nodes (0, 60), (150, 60) and (151, 0). A single particle keeps the
  // flat graph and ends through ONE_SHOT instead.
  if (k.burstMs > 0 && !k.single) amount = {{0, k.amount}, {k.burstMs, k.amount}, {k.burstMs + 1, 0}};
  // Each value becomes a flat graph with one node, except the over-time curves. Speed goes from 1
  // to endSpeed, alpha rises from 0 to alpha at fadeIn and falls to 0 at the end, scale goes from
  // startScale to endScale, and colour goes from from to to.
  e.graph("LIFE", {{0, k.life}})
      .graph("LIFE_VARIATION", {{0, k.lifeVar}})
      .graph("AMOUNT", amount)
      .graph("BASE_SIZE_X", {{0, k.size}})
      .graph("SIZE_X_VARIATION", {{0, k.sizeVar}})
      .graph("BASE_SPEED", {{0, k.speed}})
      .graph("VELOCITY_VARIATION", {{0, k.speedVar}})
      .graph("BASE_WEIGHT", {{0, k.weight}})
      .graph("BASE_SPIN", {{0, k.spin}})
      .graph("SPIN_VARIATION", {{0, k.spinVar}})
      .graph("DIRECTION_VARIATION", {{0, k.wander}})
      .graph("EMISSION_ANGLE", {{0, k.angle}})
      .graph("EMISSION_RANGE", {{0, k.range}})
      .graph("GLOBAL_VELOCITY", {{0, 1}})
      .graph("VELOCITY_OVERTIME", {{0, 1}, {1, k.endSpeed}})
      .graph("WEIGHT_OVERTIME", {{0, 1}})
      .graph("SPIN_OVERTIME", {{0, 1}})
      .graph("DIRECTION_VARIATIONOT", {{0, 1}})
      .graph("ALPHA_OVERTIME", {{0, 0}, {k.fadeIn, k.alpha}, {1, 0}})
      .graph("SCALE_X_OVERTIME", {{0, k.startScale}, {1, k.endScale}})
      .graph("RED_OVERTIME", {{0, k.from.r}, {1, k.to.r}})
      .graph("GREEN_OVERTIME", {{0, k.from.g}, {1, k.to.g}})
      .graph("BLUE_OVERTIME", {{0, k.from.b}, {1, k.to.b}});
  // The stretch and frame-rate graphs are left out entirely unless they are used.
  if (k.stretch > 0) e.graph("STRETCH_OVERTIME", {{0, k.stretch}});
  if (k.animate) e.graph("FRAMERATE_OVERTIME", {{0, k.frameRate}});
  return e;
}

// Shape of the spawn area: 0 point, 1 area, 2 line, 3 ellipse.
EffectDescription effect(const std::string& name, std::vector<Look> looks, int type = 0, float width = 0,
                         float height = 0, float angle = 0) {
  EffectDescription fx;
  fx.name = name;
  fx.set("TYPE", type);
  // Every global multiplier is held at 1, so the emitters' own values apply unchanged.
  for (const char* g : {"AMOUNT", "LIFE", "SIZEX", "SIZEY", "VELOCITY", "WEIGHT", "SPIN", "ALPHA"})
    fx.graph(g, {{0, 1}});
  // A point effect gets no area size, so width and height are ignored for type 0.
  if (type != 0) fx.graph("AREA_WIDTH", {{0, width}}).graph("AREA_HEIGHT", {{0, height}});
  // An angle of 0 writes no ANGLE graph.
  if (angle != 0) fx.graph("ANGLE", {{0, angle}});
  if (type != 0) fx.set("EMISSION_TYPE", 1);  // outwards from the centre
  // The emitters keep the order of the looks.
  for (const Look& k : looks) fx.emitters.push_back(emitter(k));
  return fx;
}

constexpr Colour kGold{255, 215, 120}, kWhite{255, 255, 255}, kPaleGold{255, 245, 200}, kOrange{255, 140, 40},
    kRed{220, 50, 20}, kBlue{110, 170, 255}, kCyan{150, 240, 255}, kViolet{190, 120, 255}, kGreen{130, 255, 150},
    kGrey{200, 200, 210}, kPink{255, 150, 220};

// The emitters the effects are built from, each a look of its own.
enum class EmitterKind { Sparkle, Glow, Sparks, Smoke, Ring, Bolts, Swirl };

// What sets each kind apart: its shape and the values it keeps in every effect. The builders below
// give the rest: the name, colours, amount and burst, and a kind's own size, speed or life (0 here
// where its builder always gives it).
// clang-format off
constexpr Preset kEmitterPresets[] = {
    // shape, life, lifeVar, size, sizeVar, speed, speedVar, range, weight, spin, spinVar, wander, endSpeed,
    // alpha, fadeIn, startScale, endScale, blend, layer
    {kStar,   700,  200, 22, 8,  40, 30, 180, 0,   90, 90, 0, 1,     1,     0.1f,  1,    0.4f, 4, 1},  // Sparkle
    {kGlow,   500,  0,   0,  0,  0,  0,  180, 0,   0,  0,  0, 1,     0.8f,  0.3f,  0.9f, 1.1f, 4, 0},  // Glow
    {kSpark,  600,  250, 10, 6,  0,  0,  180, 120, 0,  0,  0, 0.3f,  1,     0.02f, 1,    0.4f, 4, 2},  // Sparks
    {kSmoke,  1200, 300, 26, 10, 0,  0,  25,  -20, 0,  40, 2, 0.5f,  0.55f, 0.2f,  0.5f, 1.6f, 3, 0},  // Smoke
    {kRing,   0,    0,   0,  0,  0,  0,  180, 0,   0,  0,  0, 1,     1,     0.05f, 0.2f, 1.6f, 4, 3},  // Ring
    {kStreak, 250,  100, 12, 6,  30, 30, 180, 0,   0,  0,  0, 1,     1,     0.01f, 1.2f, 0.6f, 4, 3},  // Bolts
    {kSpark,  600,  100, 12, 8,  90, 20, 180, 0,   90, 90, 6, -0.6f, 1,     0.1f,  1,    0.4f, 4, 1},  // Swirl
};
// clang-format on

Look lookOf(EmitterKind kind, const std::string& name, Colour from, Colour to, float amount, float burstMs) {
  Look k;
  // Assigning through the Preset base copies only the kind's row, indexed by the enum value, so
  // kEmitterPresets must stay in EmitterKind order. Look's own fields keep their defaults until
  // they are set below.
  static_cast<Preset&>(k) = kEmitterPresets[static_cast<int>(kind)];
  k.name = name;
  k.amount = amount;
  k.burstMs = burstMs;
  k.from = from;
  k.to = to;
  return k;
}

// Stars that turn from white to the colour as they drift.
Look sparkle(const std::string& name, Colour c, float amount, float burstMs) {
  // The stars start white and end in c.
  return lookOf(EmitterKind::Sparkle, name, kWhite, c, amount, burstMs);
}

// A soft glow of `size`: one held particle, or a stream of them.
Look glowBlob(const std::string& name, Colour c, float size, bool single, float burstMs = 0) {
  // A single glow emits 1 and lives 600 instead of the preset's 500; a stream emits 20.
  Look k = lookOf(EmitterKind::Glow, name, c, c, single ? 1 : 20, burstMs);
  k.single = single;
  if (single) k.life = 600;
  k.size = size;
  return k;
}

// The look moving at `speed`, give or take half of it.
Look atSpeed(Look k, float speed) {
  k.speed = speed;
  // A speed of 220 gives a variation of 110.
  k.speedVar = speed / 2;
  return k;
}

// Sparks thrown out at `speed` that fall and slow.
Look sparks(const std::string& name, Colour from, Colour to, float amount, float burstMs, float speed) {
  return atSpeed(lookOf(EmitterKind::Sparks, name, from, to, amount, burstMs), speed);
}

// Smoke rising at `rise`, spreading as it goes.
Look smoke(const std::string& name, Colour c, float amount, float burstMs, float rise) {
  return atSpeed(lookOf(EmitterKind::Smoke, name, c, c, amount, burstMs), rise);
}

// One ring growing to `size` over `life`.
Look ring(const std::string& name, Colour c, float size, float life) {
  // burstMs 1 makes the single ring one-shot in emitter, and because it is single its amount graph
  // stays flat at the default 30.
  Look k = lookOf(EmitterKind::Ring, name, kWhite, c, Look{}.amount, 1);
  k.single = true;
  k.size = size;
  k.life = life;
  return k;
}

// Short streaks of lightning.
Look bolts(const std::string& name, Colour c, float amount, float burstMs) {
  return lookOf(EmitterKind::Bolts, name, kWhite, c, amount, burstMs);
}

// Sparks flung out that turn back in towards the centre.
Look swirl(const std::string& name, Colour c, float amount, float burstMs) {
  return lookOf(EmitterKind::Swirl, name, kWhite, c, amount, burstMs);
}

EffectDescription explosion(const std::string& name, float scale, Colour c) {
  // scale multiplies the ring, the flash and the sparks' amount and speed. At 0.7 that gives a
  // ring of 33.6, a flash of 49 and 280 sparks at 154 over a 120 burst. The smoke is the same at
  // every scale.
  return effect(name, {ring(name + " ring", c, 48 * scale, 450), glowBlob(name + " flash", c, 70 * scale, true, 1),
                       sparks(name + " sparks", kPaleGold, c, 400 * scale, 120, 220 * scale),
                       smoke(name + " smoke", kGrey, 60, 200, 40)});
}

EffectDescription electric(const std::string& name, float angle) {
  Look zap = bolts(name + " bolts", kCyan, 500, 350);
  // The bolts and the glow are relative, so their world positions follow the effect; the sparks
  // are not.
  zap.relative = true;
  Look glow = glowBlob(name + " glow", kBlue, 40, false, 350);
  glow.amount = 120;
  glow.life = 300;
  glow.relative = true;
  // A line spawn area (type 2), 520 wide and 0 high. The horizontal and vertical effects differ
  // only in this angle, 0 and 90.
  return effect(name, {zap, glow, sparks(name + " sparks", kWhite, kCyan, 160, 300, 120)}, 2, 520, 0, angle);
}

EffectArchiveDescription archiveWith(std::vector<EffectDescription> effects) {
  EffectArchiveDescription a;
  // Every archive carries all seven shapes, whichever ones its effects use, and index s matches
  // the shapeIndex that emitter writes from Look::shape.
  for (int s = 0; s < kShapeCount; ++s) {
    Shape shape = static_cast<Shape>(s);
    EffectArchiveShape entry;
    entry.url = shapeFile(shape);
    entry.index = s;
    entry.picture = shapePicture(shape);
    // The flame picture is 128 wide and holds four frames, each 32 wide; every other shape is a
    // single frame the size of its whole picture.
    entry.frames = shape == kFlame ? 4 : 1;
    entry.width = static_cast<float>(shape == kFlame ? 32 : entry.picture.width());
    entry.height = static_cast<float>(entry.picture.height());
    a.shapes.push_back(std::move(entry));
  }
  a.effects = std::move(effects);
  return a;
}

EffectDescription wandGlow(const std::string& name, Colour c) {
  // A held, relative core that stays with the effect, with stars that drop away from it under
  // weight 30.
  Look core = glowBlob("core", c, 28, true);
  core.relative = true;
  core.life = 400;
  core.alpha = 0.7f;
  Look trail = sparkle("trail", c, 45, 0);
  trail.size = 12;
  trail.speed = 15;
  trail.life = 500;
  trail.weight = 30;
  return effect(name, {core, trail});
}

std::vector<EffectDescription> matchThreeEffects() {
  std::vector<EffectDescription> fx;
  // Tile removal and hints (bursts in the board's manager).
  fx.push_back(effect("twinkles", {sparkle("twinkle", kGold, 60, 150)}));
  fx.push_back(effect("sparks", {sparks("sparks", kPaleGold, kOrange, 150, 100, 160)}));
  fx.push_back(effect("restart", {ring("ring", kGold, 60, 600), sparkle("stars", kGold, 80, 300)}));
  fx.push_back(effect("spellcast", {swirl("swirl", kViolet, 120, 300), glowBlob("glow", kViolet, 50, true, 1)}));
  fx.push_back(effect("premulti", {sparkle("stars", kPink, 90, 300), ring("ring", kPink, 50, 500)}));
  fx.push_back(effect("preshuffle", {swirl("swirl", kGreen, 100, 300)}));
  fx.push_back(effect("preshufflebig", {swirl("swirl", kGreen, 200, 400), ring("ring", kGreen, 60, 600)}));
  fx.push_back(effect("bighint", {ring("ring", kGold, 56, 700), sparkle("stars", kPaleGold, 50, 400)}));
  fx.push_back(explosion("Explosion Small", 0.7f, kOrange));
  fx.push_back(effect("tilesswapped", {sparkle("stars", kCyan, 80, 200), glowBlob("glow", kBlue, 40, true, 1)}));
  fx.push_back(effect("chainremove", {sparks("links", kGrey, kWhite, 180, 100, 140), ring("ring", kGrey, 40, 400)}));
  fx.push_back(
      effect("frozenremove", {sparks("ice", kWhite, kCyan, 200, 100, 150), smoke("frost", kCyan, 40, 150, 30)}));
  fx.push_back(effect("multi", {sparkle("stars", kPink, 160, 250), ring("ring", kPink, 60, 500)}));
  fx.push_back(explosion("Explosion Large", 1.4f, kRed));
  fx.push_back(electric("horizontal electric", 0));
  fx.push_back(electric("vertical electric", 90));
  // Build-ups run in the spell manager: each ends by itself, and its length sets the spell's timing.
  fx.push_back(effect("spellcast 1", {swirl("swirl", kViolet, 160, 500), glowBlob("glow", kViolet, 60, true, 1)}));
  fx.push_back(effect("spellcast 2", {swirl("swirl", kBlue, 200, 600), glowBlob("glow", kBlue, 70, true, 1)}));
  fx.push_back(effect("spellcast 3", {swirl("swirl", kGold, 260, 700), ring("ring", kGold, 70, 800)}));
  fx.push_back(effect("swaptiles", {swirl("swirl", kCyan, 120, 400)}));
  fx.push_back(effect("dummymulti", {sparkle("stars", kPink, 40, 300)}));
  fx.push_back(effect("electricbuild", {bolts("bolts", kCyan, 200, 500), glowBlob("glow", kBlue, 50, true, 1)}));
  fx.push_back(effect("dummyshuffle", {swirl("swirl", kGreen, 60, 300)}));
  fx.push_back(effect("dummyautoshuffle", {swirl("swirl", kGreen, 60, 300)}));
  fx.push_back(effect("shuffle", {sparkle("stars", kGreen, 50, 150)}));
  return fx;
}

}  // namespace

std::vector<GameEffectArchive> gameEffectArchives() {
  std::vector<GameEffectArchive> out;
  // Each archive is named by its first argument and built from the given effects.
  auto add = [&](const char* name, std::vector<EffectDescription> effects) {
    out.push_back({name, archiveWith(std::move(effects))});
  };
  add("mousepointer", {wandGlow("wandglow", kPaleGold)});
  add("infoscroll",
      {effect("scrollstars", {sparkle("stars", kGold, 70, 1000), ring("ring", kGold, 90, 900)}, 1, 200, 60)});
  {
    // Each block keeps one screen's tuned looks local to it.
    Look halo = glowBlob("halo", kPink, 30, true);
    halo.relative = true;
    halo.life = 1500;
    halo.alpha = 0.6f;
    Look dust = sparkle("dust", kPaleGold, 12, 0);
    dust.size = 6;
    dust.speed = 12;
    dust.life = 1200;
    // Negative weight, as the smoke preset uses for rising, makes the dust drift upward instead of
    // falling.
    dust.weight = -10;
    add("help", {effect("faerieglow", {halo, dust})});
  }
  add("matchthree", matchThreeEffects());
  {
    Look bubbles = glowBlob("bubbles", kViolet, 18, false);
    bubbles.relative = true;
    bubbles.amount = 8;
    bubbles.life = 900;
    bubbles.alpha = 0.5f;
    add("potionshelf", {effect("spellselect", {sparkle("stars", kViolet, 90, 250), ring("ring", kViolet, 40, 500)}),
                        effect("highlight", {bubbles, sparkle("stars", kPaleGold, 10, 0)})});
  }
  add("gamemap", {effect("newitemhighlight", {glowBlob("glow", kGold, 40, true), sparkle("stars", kGold, 15, 0)}),
                  effect("itemSelect", {sparkle("stars", kPaleGold, 100, 200), ring("ring", kGold, 40, 500)})});
  add("trophyroom", {effect("levelselect", {sparkle("stars", kGold, 60, 200), ring("ring", kGold, 30, 500)}),
                     effect("unlocklevel", {sparkle("stars", kPaleGold, 150, 400), ring("ring", kWhite, 50, 800),
                                            sparks("sparks", kWhite, kGold, 100, 200, 160)})});
  add("cutscene", {effect("itemselect", {sparkle("stars", kPaleGold, 100, 200), ring("ring", kGold, 40, 500)})});
  {
    Look steam = smoke("steam", kWhite, 14, 0, 50);
    steam.life = 1500;
    Look bubbles = glowBlob("bubbles", kGreen, 10, false);
    bubbles.amount = 10;
    bubbles.speed = 30;
    bubbles.range = 20;
    bubbles.life = 500;
    // A 30 x 6 area spawn (type 1) spreads the steam and bubbles over a small area instead of a
    // point.
    add("alchemy", {effect("flaskboil", {steam, bubbles}, 1, 30, 6)});
  }
  add("curse", {wandGlow("wandglow", kViolet)});
  {
    // ring builds a one-shot single particle; clearing single and burstMs turns it into a stream
    // at amount 3.
    Look portal = ring("portal", kBlue, 40, 900);
    portal.single = false;
    portal.burstMs = 0;
    portal.amount = 3;
    portal.relative = true;
    Look motes = swirl("motes", kCyan, 30, 0);
    Look spot = glowBlob("spot", kRed, 26, true);
    spot.relative = true;
    spot.life = 300;
    Look fire = sparks("fire", kOrange, kRed, 60, 0, 90);
    // The sparks are redrawn with the four-frame flame, animating at a frame rate of 12 and rising
    // under weight -80 through a narrow range of 30.
    fire.shape = kFlame;
    fire.animate = true;
    fire.frameRate = 12;
    fire.size = 24;
    fire.weight = -80;
    fire.angle = 0;
    fire.range = 30;
    // angleType 2 with offset 0 replaces the random angle up to 360 that Look uses by default.
    fire.angleType = 2;
    fire.angleOffset = 0;
    add("mirrors", {explosion("explosion", 1.0f, kOrange), effect("teleporter", {portal, motes}),
                    effect("laserend", {spot, sparks("sparks", kWhite, kRed, 30, 0, 80)}),
                    effect("laserendfire", {spot, fire, smoke("smoke", kGrey, 8, 0, 40)})});
  }
  {
    Look elements = swirl("elements", kGold, 40, 0);
    // Swirl's preset ends at a speed factor of -0.6, which turns the sparks back; 0.2 makes these
    // slow down instead.
    elements.endSpeed = 0.2f;
    Look node = glowBlob("node", kCyan, 30, true);
    node.relative = true;
    node.life = 1000;
    add("amulets", {effect("hotdrycoldwet", {elements, glowBlob("heart", kOrange, 60, true)}),
                    effect("gemnodes", {node, sparkle("stars", kCyan, 10, 0)}),
                    effect("flash", {glowBlob("flash", kWhite, 120, true, 1), ring("ring", kWhite, 80, 600)})});
  }
  return out;
}

const std::vector<RequiredEffect>& requiredGameEffects() {
  // Built on the first call and kept; each entry names an archive and an effect within it.
  static const std::vector<RequiredEffect> required = {
      {"mousepointer", "wandglow", false},
      {"infoscroll", "scrollstars", true},
      {"help", "faerieglow", false},
      {"matchthree", "twinkles", true},
      {"matchthree", "sparks", true},
      {"matchthree", "restart", true},
      {"matchthree", "spellcast", true},
      {"matchthree", "premulti", true},
      {"matchthree", "preshuffle", true},
      {"matchthree", "preshufflebig", true},
      {"matchthree", "bighint", true},
      {"matchthree", "Explosion Small", true},
      {"matchthree", "tilesswapped", true},
      {"matchthree", "chainremove", true},
      {"matchthree", "frozenremove", true},
      {"matchthree", "multi", true},
      {"matchthree", "Explosion Large", true},
      {"matchthree", "horizontal electric", true},
      {"matchthree", "vertical electric", true},
      {"matchthree", "spellcast 1", true},
      {"matchthree", "spellcast 2", true},
      {"matchthree", "spellcast 3", true},
      {"matchthree", "swaptiles", true},
      {"matchthree", "dummymulti", true},
      {"matchthree", "electricbuild", true},
      {"matchthree", "dummyshuffle", true},
      {"matchthree", "dummyautoshuffle", true},
      {"matchthree", "shuffle", true},
      {"potionshelf", "spellselect", true},
      {"potionshelf", "highlight", false},
      {"gamemap", "newitemhighlight", false},
      {"gamemap", "itemselect", true},
      {"trophyroom", "levelselect", true},
      {"trophyroom", "unlocklevel", true},
      {"cutscene", "itemselect", true},
      {"alchemy", "flaskboil", false},
      {"curse", "wandglow", false},
      {"mirrors", "explosion", true},
      {"mirrors", "teleporter", false},
      {"mirrors", "laserend", false},
      {"mirrors", "laserendfire", false},
      {"amulets", "hotdrycoldwet", false},
      {"amulets", "gemnodes", false},
      {"amulets", "flash", true},
  };
  return required;
}

}  // namespace particles
