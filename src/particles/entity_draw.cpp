/*
 * Walks entity trees for drawing. GetChildren gives an effect's emitters, an emitter's particles
 * through their sibling links and a particle's effects, and CaptureAll and Render recurse through
 * it depth first. Render interpolates each drawn value between the state Capture stored and the
 * current one, then passes a sprite to particleCanvas. The debug outlines are boxes and circles
 * placed about world positions.
 */
#include <cmath>

#include "particles/engine.h"

// Drawing outside the particle manager's camera: an entity tree drawn at its world positions, debug
// outlines and an emitter's shape frame.
namespace particles {

namespace {

// A (tweened) frame number wrapped into the sheet; a negative one counts back from the end.
int wrappedFrame(float f, int frames) {
  // fmod keeps the sign, so -1 with 4 frames becomes 3 and 41 becomes 1. The last check catches a
  // tiny negative remainder that rounds up to frames once frames is added.
  float r = std::fmod(f, static_cast<float>(frames));
  if (r < 0) r += static_cast<float>(frames);
  int frame = static_cast<int>(r);
  return frame < frames ? frame : frames - 1;
}

// Builds a magenta, half-transparent circle given by its top-left corner and its diameter.
ShapeDraw circleAbout(float x, float y, float radius) {
  ShapeDraw s;
  s.kind = ShapeDraw::Kind::Ellipse;
  s.x = x - radius;
  s.y = y - radius;
  s.width = s.height = radius * 2;
  s.red = 255;
  s.green = 0;
  s.blue = 255;
  s.alpha = 0.5f;
  return s;
}

}  // namespace

std::vector<tlEntity*> tlEffect::GetChildren() const {
  std::vector<tlEntity*> out;
  for (const auto& e : emitters) out.push_back(e.get());
  return out;
}

std::vector<tlEntity*> tlEmitter::GetChildren() const {
  std::vector<tlEntity*> out;
  for (tlParticle* p = firstParticle; p != nullptr; p = p->siblingNext) out.push_back(p);
  return out;
}

std::vector<tlEntity*> tlParticle::GetChildren() const {
  std::vector<tlEntity*> out;
  for (const auto& e : effects) out.push_back(e.get());
  return out;
}

void tlEntity::CaptureAll() {
  Capture();
  for (tlEntity* child : GetChildren()) child->CaptureAll();
}

void tlEntity::Render(float tween) {
  // The walk goes on into the children even when this entity draws nothing.
  if (avatar != nullptr && oktorender && avatar->frames > 0) {
    SpriteDraw d;
    d.sheet = avatar;
    d.handleX = autocenter ? avatar->centreHandleX() : static_cast<float>(handlex);
    d.handleY = autocenter ? avatar->centreHandleY() : static_cast<float>(handley);
    d.blendMode = blendmode;
    d.rotation = TweenValues(oldangle, angle, tween);
    const float zoom = TweenValues(oldz, z, tween);
    d.scaleX = TweenValues(oldscalex, scalex, tween) * zoom;
    d.scaleY = TweenValues(oldscaley, scaley, tween) * zoom;
    d.red = red;
    d.green = green;
    d.blue = blue;
    d.alpha = alpha;
    // A still entity's frame is not tweened, so 5.5 with 4 frames draws frame 1.
    d.frame =
        wrappedFrame(animating ? TweenValues(oldcurrentframe, currentframe, tween) : currentframe, avatar->frames);
    d.x = TweenValues(oldwx, wx, tween);
    d.y = TweenValues(oldwy, wy, tween);
    particleCanvas().drawSprite(d);
  }
  for (tlEntity* child : GetChildren()) child->Render(tween);
}

void tlEntity::DrawBoundingBox() const {
  ShapeDraw s;
  // The box offsets are relative to the world position, so the outline sits where the entity is.
  s.x = wx + AABB_xmin;
  s.y = wy + AABB_ymin;
  s.width = AABB_xmax - AABB_xmin;
  s.height = AABB_ymax - AABB_ymin;
  s.red = 0;
  s.green = 255;
  s.blue = 0;
  s.alpha = 0.1f;
  particleCanvas().drawShape(s);
}

void tlEntity::DrawImageBoundary() const { particleCanvas().drawShape(circleAbout(wx, wy, Image_Radius)); }

void tlEntity::DrawEntityBoundary() const { particleCanvas().drawShape(circleAbout(wx, wy, Entity_Radius)); }

void tlParticleManager::DrawBoundingBoxes() const {
  // Only top-level effects are outlined; their boxes already enclose their leaves.
  for (const auto& effect : effects_) effect->DrawBoundingBox();
}

void tlEmitter::drawcurrentframe(float x, float y, float w, float h) const {
  // Zero width or height is refused, which keeps the scale divisions finite. The scale stretches
  // one frame to w by h, so a width of 16 over an 8-wide sheet gives 2.
  if (!image || image->frames < 1 || image->width < 1 || image->height < 1) return;
  SpriteDraw d;
  d.sheet = image.get();
  d.frame = frame;
  d.x = x;
  d.y = y;
  d.scaleX = w / static_cast<float>(image->width);
  d.scaleY = h / static_cast<float>(image->height);
  d.blendMode = blendmode;
  particleCanvas().drawSprite(d);
}

}  // namespace particles
