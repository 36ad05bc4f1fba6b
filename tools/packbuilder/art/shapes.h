#pragma once
#include <vector>

#include "art/canvas.h"

// Anti-aliased shapes as masks, and the mask operations that effects are built from. Coordinates
// are in pixels with (0, 0) at the top-left corner of the mask; pixel centres lie at +0.5.
namespace art {

inline constexpr float kPi = 3.14159265358979f;

struct Point {
  float x = 0, y = 0;
};

// Shapes are added into an existing mask (union, by maximum), so several calls build one shape.
void addRect(Mask& m, float x, float y, float w, float h);
void addRoundRect(Mask& m, float x, float y, float w, float h, float radius);
void addEllipse(Mask& m, float cx, float cy, float rx, float ry);
// A closed polygon (non-zero winding), edges anti-aliased.
void addPolygon(Mask& m, const std::vector<Point>& points);
// A thick line with round caps.
void addCapsule(Mask& m, float x0, float y0, float x1, float y1, float width);
// A ring between two radii.
void addRing(Mask& m, float cx, float cy, float outerRadius, float innerRadius);

std::vector<Point> starPoints(float cx, float cy, int spikes, float outerRadius, float innerRadius,
                              float rotationDegrees = -90);
std::vector<Point> regularPolygon(float cx, float cy, int sides, float radius, float rotationDegrees = -90);
// A quadratic curve sampled into points (for leaf, flame and quill outlines).
void appendQuadratic(std::vector<Point>& out, Point p0, Point control, Point p1, int steps = 12);

// Operations returning new masks.
Mask blurred(const Mask& m, float radius);        // approximately Gaussian (three box passes)
Mask grown(const Mask& m, float radius);          // dilated by radius pixels (true distance)
Mask shrunk(const Mask& m, float radius);         // eroded by radius pixels
Mask outlineOf(const Mask& m, float outerWidth);  // the band just outside the shape
Mask shifted(const Mask& m, int dx, int dy);      // moved, same size
Mask subtracted(const Mask& a, const Mask& b);    // a and not b
Mask intersected(const Mask& a, const Mask& b);   // a and b (product)
Mask united(const Mask& a, const Mask& b);        // a or b (maximum)
Mask scaledMask(const Mask& m, float k);          // every value times k, limited to 0..1
// Signed distance to the shape's edge (negative inside), from the 0.5 level of the mask.
std::vector<float> signedDistance(const Mask& m);

}  // namespace art
