// The drawing library's fast paths against plain forms of the same sums: the pack's bytes depend on
// every bit of them, so each must agree exactly, on shapes that leave whole lines empty or full, touch
// the edges and have soft borders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "art/effects.h"
#include "art/shapes.h"

namespace {

using art::Mask;

struct ShapeCase {
  std::string name;
  Mask mask;
};

std::vector<ShapeCase> shapes() {
  std::vector<ShapeCase> out;
  out.push_back({"empty", Mask(23, 9)});
  out.push_back({"full", Mask(9, 21, 1)});
  Mask small(41, 29);
  art::addEllipse(small, 12.3f, 9.7f, 5.2f, 3.9f);
  out.push_back({"small ellipse", small});
  Mask edge(37, 18);
  art::addRoundRect(edge, -4, 3.5f, 20.2f, 30, 3);
  art::addCapsule(edge, 30, 2, 36, 16, 2.5f);
  out.push_back({"touching the edges", edge});
  Mask tall(3, 40);
  art::addRect(tall, 0.5f, 10.25f, 2, 12.5f);
  out.push_back({"narrow", tall});
  return out;
}

// Signed distance as defined: edge pixels their coverage, the others the true distance to the nearest
// pixel on the other side of 0.5 (1e6 where there is none), less half a pixel.
std::vector<float> plainSignedDistance(const Mask& m) {
  const int w = m.width(), h = m.height();
  std::vector<float> out(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const float c = m.at(x, y);
      const bool inside = c >= 0.5f;
      double best = 1e12;
      for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u)
          if ((m.at(u, v) >= 0.5f) != inside) best = std::min(best, double(u - x) * (u - x) + double(v - y) * (v - y));
      const auto d = static_cast<float>(std::sqrt(best));
      float sd = inside ? -(d - 0.5f) : d - 0.5f;
      if (c > 0.0f && c < 1.0f) sd = 0.5f - c;
      out[static_cast<std::size_t>(y) * w + x] = sd;
    }
  }
  return out;
}

// Three box passes, each along every row and then down every column, one running sum at a time.
Mask plainBlur(const Mask& m, float radius) {
  Mask a = m;
  if (radius <= 0.25f) return a;
  const float sigma = radius * 0.5f;
  const int k = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f)));
  const float norm = 1.0f / (2 * k + 1);
  auto line = [&](auto read, auto write, int n) {
    float sum = 0;
    for (int i = 0; i <= k && i < n; ++i) sum += read(i);
    for (int i = 0; i < n; ++i) {
      write(i, sum * norm);
      if (i + k + 1 < n) sum += read(i + k + 1);
      if (i - k >= 0) sum -= read(i - k);
    }
  };
  Mask b(m.width(), m.height());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < m.height(); ++y)
      line([&](int i) { return a.at(i, y); }, [&](int i, float v) { b.at(i, y) = v; }, m.width());
    for (int x = 0; x < m.width(); ++x)
      line([&](int i) { return b.at(x, i); }, [&](int i, float v) { a.at(x, i) = v; }, m.height());
  }
  return a;
}

TEST(DrawingExactness, SignedDistanceIsTheTrueDistance) {
  for (const ShapeCase& c : shapes()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(art::signedDistance(c.mask), plainSignedDistance(c.mask));
  }
}

TEST(DrawingExactness, BlurTakesItsSumsInTheirOwnOrder) {
  Mask wide(70, 19);  // more rows than a batch of eight, and a width not a multiple of four
  art::addEllipse(wide, 30, 9, 25, 6.5f);
  art::addPolygon(wide, art::starPoints(58, 8, 5, 9, 4));
  std::vector<ShapeCase> cases = shapes();
  cases.push_back({"wide", wide});
  for (const ShapeCase& c : cases) {
    for (float radius : {0.2f, 1.0f, 3.0f, 7.5f}) {
      SCOPED_TRACE(c.name + " radius " + std::to_string(radius));
      EXPECT_EQ(art::blurred(c.mask, radius).values(), plainBlur(c.mask, radius).values());
    }
  }
}

TEST(DrawingExactness, ValueNoiseDoesNotDependOnWhatWasAskedBefore) {
  // Asked alone, then with other seeds' lookups between, in another order.
  std::vector<float> alone;
  for (int i = 0; i < 200; ++i) alone.push_back(art::valueNoise(i * 0.37f - 20, i * 0.11f, 7));
  for (int i = 199; i >= 0; --i) {
    art::valueNoise(i * 0.5f, 3, 7 + 16 * (i % 5));  // seeds that may share a cell's slot
    art::fbm(i * 0.3f, i * 0.2f, 5, 9);
    EXPECT_EQ(art::valueNoise(i * 0.37f - 20, i * 0.11f, 7), alone[i]) << i;
  }
}

}  // namespace
