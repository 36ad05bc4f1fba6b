#include "scenes/wolf_art.h"

#include <cmath>
#include <vector>

#include "art/effects.h"
#include "art/shapes.h"

namespace pack {
namespace {

using namespace art;

constexpr Color kWolfLine = rgb(0x1A1A20);

// Places a point of the wolf's own drawing (x forward from the body's middle, y up from the ground)
// on the canvas.
struct WolfFrame {
  float x, ground, s, d;
  Point at(float u, float v) const { return {x + d * u * s, ground - v * s}; }
};

// A tapering tuft along a quadratic curve.
void addTuft(Mask& m, Point a, Point ctrl, Point b, float width) {
  std::vector<Point> spine;
  appendQuadratic(spine, a, ctrl, b, 8);
  std::vector<Point> left, right;
  for (std::size_t i = 0; i < spine.size(); ++i) {
    const Point from = spine[i == 0 ? 0 : i - 1], to = spine[i + 1 < spine.size() ? i + 1 : i];
    const float dx = to.x - from.x, dy = to.y - from.y, len = std::max(std::sqrt(dx * dx + dy * dy), 1e-3f);
    const float half = width * 0.5f * (1 - static_cast<float>(i) / static_cast<float>(spine.size() - 1));
    left.push_back({spine[i].x - dy / len * half, spine[i].y + dx / len * half});
    right.push_back({spine[i].x + dy / len * half, spine[i].y - dx / len * half});
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  addPolygon(m, left);
}

void polygonAt(Mask& m, const WolfFrame& w, std::initializer_list<Point> pts) {
  std::vector<Point> out;
  for (const Point& p : pts) out.push_back(w.at(p.x, p.y));
  addPolygon(m, out);
}

void capsuleAt(Mask& m, const WolfFrame& w, Point a, Point b, float width) {
  const Point pa = w.at(a.x, a.y), pb = w.at(b.x, b.y);
  addCapsule(m, pa.x, pa.y, pb.x, pb.y, width * w.s);
}

// One leg from the hip or shoulder down to the paw, bent at the hock for a hind leg.
void addLeg(Mask& m, const WolfFrame& w, Point top, Point knee, Point foot, float width) {
  capsuleAt(m, w, top, knee, width);
  capsuleAt(m, w, knee, foot, width * 0.72f);
  const Point paw = w.at(foot.x + 4, 3);
  addEllipse(m, paw.x, paw.y, 8 * w.s, 4.5f * w.s);
}

}  // namespace

void drawWolf(Canvas& c, float x, float groundY, float scale, bool faceLeft, unsigned seed) {
  const WolfFrame w{x, groundY, scale, faceLeft ? -1.0f : 1.0f};
  auto blank = [&] { return Mask(c.width(), c.height()); };
  // The far legs, in shadow.
  Mask far = blank();
  addLeg(far, w, {28, 56}, {26, 28}, {24, 2}, 12);
  addLeg(far, w, {-50, 58}, {-44, 30}, {-58, 4}, 14);
  c.fill(subtracted(grown(far, 1.6f), far), solid(kWolfLine));
  c.fill(far, linearGradient(0, groundY - 60 * scale, 0, groundY, {{0, rgb(0x5E6068)}, {1, rgb(0x3E4046)}}));
  // Body, neck, head, ears, near legs and the bushy tail as one coat.
  Mask coat = blank();
  std::vector<Point> torso;
  appendQuadratic(torso, w.at(-66, 60), w.at(-24, 86), w.at(24, 80), 10);
  appendQuadratic(torso, w.at(24, 80), w.at(58, 76), w.at(52, 44), 8);
  appendQuadratic(torso, w.at(52, 44), w.at(30, 24), w.at(8, 30), 8);
  appendQuadratic(torso, w.at(8, 30), w.at(-20, 36), w.at(-50, 34), 8);
  appendQuadratic(torso, w.at(-50, 36), w.at(-70, 40), w.at(-66, 60), 6);
  addPolygon(coat, torso);
  polygonAt(coat, w, {{10, 78}, {44, 92}, {66, 72}, {50, 48}});  // neck, the head held low
  const Point skull = w.at(58, 80);
  addEllipse(coat, skull.x, skull.y, 18 * scale, 15 * scale);
  polygonAt(coat, w, {{60, 92}, {92, 80}, {96, 74}, {90, 70}, {64, 66}});  // muzzle
  polygonAt(coat, w, {{44, 88}, {46, 112}, {58, 92}});                     // ears
  polygonAt(coat, w, {{54, 92}, {62, 112}, {68, 88}});
  addLeg(coat, w, {40, 50}, {42, 26}, {44, 2}, 13);
  addLeg(coat, w, {-40, 54}, {-30, 30}, {-42, 4}, 16);
  // The brush hangs from the rump, full in the middle.
  addTuft(coat, w.at(-60, 64), w.at(-86, 60), w.at(-84, 12), 24 * scale);
  const Point brush = w.at(-80, 40);
  addEllipse(coat, brush.x, brush.y, 10 * scale, 20 * scale);
  // Ruffs of fur at the throat, the belly and the tail's edge.
  for (int i = 0; i < 5; ++i) {
    addTuft(coat, w.at(44 + i * 3.0f, 54 - i * 2.0f), w.at(44 + i * 3.0f, 50 - i * 2.0f),
            w.at(42 + i * 3.5f, 44 - i * 1.5f), 7 * scale);
    addTuft(coat, w.at(-30 + i * 12.0f, 36), w.at(-30 + i * 12.0f, 33), w.at(-33 + i * 12.0f, 30), 6 * scale);
  }
  c.fill(blurred(coat, 6 * scale), solid(rgb(0x000000)), Blend::Over, 0.25f);
  c.fill(subtracted(grown(coat, 1.8f), coat), solid(kWolfLine));
  // Countershaded: dark along the back, pale under the belly, throat and muzzle.
  c.fill(coat, linearGradient(0, groundY - 110 * scale, 0, groundY - 20 * scale,
                              {{0, rgb(0x6A6C76)}, {0.45f, rgb(0x8A8C96)}, {0.8f, rgb(0xC4C6CC)}, {1, rgb(0xB0B2B8)}}));
  Mask saddle = blank();
  capsuleAt(saddle, w, {-58, 70}, {20, 80}, 18);
  capsuleAt(saddle, w, {20, 80}, {46, 90}, 12);
  c.fill(intersected(blurred(saddle, 5 * scale), coat), solid(rgb(0x3A3C44)), Blend::Over, 0.65f);
  Mask pale = blank();
  const Point throat = w.at(52, 58), cheek = w.at(72, 72);
  addEllipse(pale, throat.x, throat.y, 12 * scale, 16 * scale);
  addEllipse(pale, cheek.x, cheek.y, 16 * scale, 6 * scale);
  c.fill(intersected(blurred(pale, 3 * scale), coat), solid(rgb(0xE4E4E8)), Blend::Over, 0.7f);
  // Strokes of fur along the coat.
  Mask fur = blank();
  for (int i = 0; i < 46; ++i) {
    const float u = -90 + 170 * hash01(static_cast<std::uint32_t>(i), 1, seed),
                v = 20 + 80 * hash01(static_cast<std::uint32_t>(i), 2, seed);
    addTuft(fur, w.at(u, v), w.at(u - 4, v - 3), w.at(u - 9, v - 6), 2.4f * scale);
  }
  c.fill(intersected(fur, shrunk(coat, 1)), solid(rgb(0x2E3036)), Blend::Over, 0.45f);
  bevel(c, coat, 5 * scale, 0.35f);
  // Inner ears, the eye under a frowning brow, the nose and the snarling mouth with its fangs.
  Mask inner = blank();
  polygonAt(inner, w, {{47, 92}, {48, 106}, {55, 93}});
  c.fill(inner, solid(rgb(0x5A3A3A)));
  Mask eye = blank();
  polygonAt(eye, w, {{62, 84}, {67, 87}, {73, 84}, {67, 82}});
  glow(c, eye, 5 * scale, rgb(0xFFC020), 0.8f);
  c.fill(eye, solid(rgb(0xFFE060)));
  const Point pupil = w.at(67.5f, 84.5f);
  Mask slit = blank();
  addEllipse(slit, pupil.x, pupil.y, 0.9f * scale, 2 * scale);
  c.fill(slit, solid(rgb(0x100800)));
  Mask marks = blank();
  capsuleAt(marks, w, {58, 89}, {74, 86}, 2.2f);  // brow
  capsuleAt(marks, w, {92, 72}, {70, 68}, 1.8f);  // mouth
  capsuleAt(marks, w, {70, 68}, {66, 72}, 1.6f);
  c.fill(marks, solid(kWolfLine));
  Mask nose = blank();
  const Point tip = w.at(94, 77);
  addEllipse(nose, tip.x, tip.y, 4 * scale, 3.4f * scale);
  c.fill(nose, solid(rgb(0x0E0E12)));
  Mask fangs = blank();
  for (float u : {76.0f, 86.0f}) polygonAt(fangs, w, {{u - 2, 70.5f}, {u + 2, 70.5f}, {u, 65}});
  c.fill(fangs, solid(rgb(0xF4F0E4)));
}

}  // namespace pack
