/*
 * Evaluates and compiles the keyed graphs that drive particle attributes. Graph::walk interpolates
 * between nodes in list order, along a straight line or through a quadratic or cubic Bezier when a
 * node of the segment is curved. Base graphs are walked in ms; over-life graphs scale node frames
 * by a life. compileBase and compileOverLife sample walk at the module steps into a table capped
 * at kMaxTableEntries, and get and getOverLife read only that table, so a change to the nodes is
 * seen only after compiling again.
 */
#include "particles/graph.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "particles/vector2.h"

namespace particles {

// Steps below 1 are ignored, so the sampling loops in the compile methods always advance.
void SetLookupFrequency(float ms) {
  if (ms >= 1) detail::lookupFrequency = ms;
}
void SetLookupFrequencyOvertime(float step) {
  if (step >= 1) detail::lookupFrequencyOvertime = step;
}

// t is the curve parameter, not the frame; x is only clamped between the end points, and y to
// low..high when clamp is set.
tlPoint GetQuadBezier(tlPoint p0, tlPoint p1, tlPoint p2, float t, float low, float high, int clamp) {
  float u = 1 - t;
  tlPoint p{u * u * p0.x + 2 * t * u * p1.x + t * t * p2.x, u * u * p0.y + 2 * t * u * p1.y + t * t * p2.y};
  if (p.x < p0.x) p.x = p0.x;
  if (p.x > p2.x) p.x = p2.x;
  if (clamp) {
    if (p.y < low) p.y = low;
    if (p.y > high) p.y = high;
  }
  return p;
}

tlPoint GetCubicBezier(tlPoint p0, tlPoint p1, tlPoint p2, tlPoint p3, float t, float low, float high, int clamp) {
  float u = 1 - t;
  float a = u * u * u, b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
  tlPoint p{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
  if (p.x < p0.x) p.x = p0.x;
  if (p.x > p3.x) p.x = p3.x;
  if (clamp) {
    if (p.y < low) p.y = low;
    if (p.y > high) p.y = high;
  }
  return p;
}

// A null prev means the first segment, which stays straight. A straight segment returns exactly 0,
// and walk reads any 0 result as no curve, so a curved value of exactly 0 also takes the straight
// line.
float GetBezierValue(const tlAttributeNode* prev, const tlAttributeNode& node, float t, float low, float high) {
  if (prev == nullptr) return 0;
  tlPoint p0{prev->frame, prev->value};
  tlPoint p3{node.frame, node.value};
  // Both curved: cubic with prev's leaving handle and node's arriving handle; one curved:
  // quadratic with that node's handle.
  if (node.isCurve && prev->isCurve) {
    return GetCubicBezier(p0, {prev->c1x, prev->c1y}, {node.c0x, node.c0y}, p3, t, low, high, 1).y;
  }
  if (node.isCurve) return GetQuadBezier(p0, {node.c0x, node.c0y}, p3, t, low, high, 1).y;
  if (prev->isCurve) return GetQuadBezier(p0, {prev->c1x, prev->c1y}, p3, t, low, high, 1).y;
  return 0;
}

// Goes through the changing access, so the list becomes this graph's own; the returned reference
// lasts until the next add.
tlAttributeNode& Graph::add(float frame, float value) {
  tlAttributeNode node;
  node.frame = frame;
  node.value = value;
  nodes.push_back(node);
  return nodes.back();
}

void Graph::sortNodes() {
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const tlAttributeNode& a, const tlAttributeNode& b) { return a.compare(b) < 0; });
}

// Walks the nodes in list order. A segment starts one millisecond before its left node, the stretch
// before the first node ramps from 0 at frame 0, and the last value holds after the last node.
float Graph::walk(float frame, float lifeScale, const GraphFamily& family) const {
  if (nodes.empty()) return family.emptyValue;
  float lastValue = 0;
  float lastFrame = 0;
  const tlAttributeNode* prev = nullptr;
  for (const tlAttributeNode& node : nodes) {
    // Worked: nodes (0,0) and (100,10), base, frame 50: node 0 passes and lastFrame becomes -1; at
    // node 1 t = 51/101 ≈ 0.505, giving about 5.05. Over-life multiplies node frames by the life,
    // so a node at 0.5 over a life of 1000 sits at age 500.
    float threshold = lifeScale < 0 ? node.frame : node.frame * lifeScale;
    if (frame < threshold) {
      float t = (frame - lastFrame) / (threshold - lastFrame);
      if (family.curves) {
        float b = GetBezierValue(prev, node, t, family.low, family.high);
        if (b != 0) return b;
      }
      return lastValue - t * (lastValue - node.value);
    }
    lastValue = node.value;
    // Stepping back one ms keeps threshold - lastFrame nonzero when two nodes share a frame.
    lastFrame = threshold - 1;
    prev = &node;
  }
  return lastValue;
}

float Graph::interpolate(int frame, const GraphFamily& family) const {
  return walk(static_cast<float>(frame), -1, family);
}

float Graph::interpolateOverLife(int age, float life, const GraphFamily& family) const {
  return walk(static_cast<float>(age), life, family);
}

void Graph::compileBase(const GraphFamily& family) {
  auto compiled = std::make_shared<tlEmitterArray>();
  if (nodes.empty()) {
    compiled->changes.assign(1, family.emptyValue);
  } else {
    // Worked: step 30, last node at frame 100: samples at 0, 30, 60 and 90, then the last value,
    // five entries with lastframe 4; get reads by sample number, not ms.
    float step = family.step == SampleStep::Base ? detail::lookupFrequency : detail::lookupFrequencyOvertime;
    float lastFrame = std::as_const(nodes).back().frame;
    int frame = 0;
    while (frame < lastFrame && static_cast<int>(compiled->changes.size()) < kMaxTableEntries - 1) {
      compiled->changes.push_back(interpolate(frame, family));
      frame = truncateToIntSafe(frame + step);
    }
    compiled->changes.push_back(std::as_const(nodes).back().value);
  }
  compiled->lastframe = static_cast<int>(compiled->changes.size()) - 1;
  table = std::move(compiled);
}

void Graph::compileOverLife(const GraphFamily& family, float longestLife) {
  auto compiled = std::make_shared<tlEmitterArray>();
  if (nodes.empty()) {
    compiled->changes.assign(1, family.emptyValue);
  } else {
    // Clamping life to 0..100000 keeps a huge or negative longest life within kMaxTableEntries;
    // life 0 leaves only the final value.
    int life = truncateToIntSafe(longestLife);
    if (life > kMaxTableEntries - 1) life = kMaxTableEntries - 1;
    if (life < 0) life = 0;
    int age = 0;
    while (age < life) {
      compiled->changes.push_back(interpolateOverLife(age, static_cast<float>(life), family));
      age = truncateToIntSafe(age + detail::lookupFrequencyOvertime);
    }
    compiled->changes.push_back(std::as_const(nodes).back().value);
    compiled->life = life;
  }
  compiled->lastframe = static_cast<int>(compiled->changes.size()) - 1;
  table = std::move(compiled);
}

float Graph::getOverLife(float age, float lifetime) const {
  const tlEmitterArray* t = table.get();
  if (t == nullptr || t->changes.empty()) return 0;
  int index = 0;
  if (lifetime > 0) {
    // Maps age to a sample: table life 1000, age 250 of a 500 ms lifetime gives position 500,
    // index 500; past lastframe reads the final value, and a lifetime of 0 or less reads index 0.
    float position = age / lifetime * static_cast<float>(t->life);
    if (detail::lookupFrequencyOvertime != 1) position /= detail::lookupFrequencyOvertime;
    index = position > static_cast<float>(t->lastframe) ? t->lastframe : static_cast<int>(position);
    if (index < 0) index = 0;
  }
  return t->changes[static_cast<unsigned>(index)];
}

}  // namespace particles
