/*
 * Moves the entities of a particle tree one update at a time and keeps their derived state: world
 * position, rotation matrix, animation frame, bounding box and radius. Update applies speed and
 * gravity to the local x and y. It then places a relative entity in the world through its parent's
 * matrix, refreshes box and radius, and only then calls UpdateChildren, so a parent is placed
 * before its children read its wx, wy, z and matrix. A leaf pushes its box up into its ancestors
 * and its radius into its root, and those values only grow until the ancestor's own next update
 * resets them.
 */
#include <bit>
#include <cmath>
#include <cstdint>

#include "particles/engine.h"

namespace particles {

namespace {
// The candidate when it beats the current value, else the current value (kept as well when either is
// NaN). Written without a branch: the per-particle bounds would mispredict it half the time.
inline float largerOf(float candidate, float current) { return candidate > current ? candidate : current; }
inline float smallerOf(float candidate, float current) { return candidate < current ? candidate : current; }
}  // namespace

// Rejects zero, negative and NaN rates, because !(hertz > 0) is true for NaN. At 60 Hz the update
// time is 1000 / 60, about 16.67 ms.
void SetUpdateFrequency(float hertz) {
  if (!(hertz > 0)) return;
  particleUpdateFrequency = hertz;
  particleUpdateTime = 1000.0f / hertz;
  particleStepRate = hertz;
}

void tlEntity::Update() {
  const float stepRate = particleStepRate;
  // Motion: direction 0 moves up the screen, 90 to the right.
  if (UpdateSpeed != 0 && speed != 0) {
    // Turns the per-second speed into a distance per update: speed 60 at 60 steps a second moves 1
    // px each update.
    pixelspersecond = speed / stepRate;
    // Sine and cosine are recomputed only when the direction changed since the last update. At 90
    // degrees sin is 1 and cos is 0, so the whole step goes to x.
    if (direction != trigDirection) {
      trigDirection = direction;
      trigSin = sinDeg(direction);
      trigCos = cosDeg(direction);
    }
    speedvec = {trigSin * pixelspersecond, trigCos * pixelspersecond};
    // A relative entity moves unscaled in its parent's space; z is applied later, when its world
    // position is built from the parent's.
    float factor = relative ? 1 : z;
    x += speedvec.x * factor;
    y -= speedvec.y * factor;
  }
  if (weight != 0) {
    // Gravity accumulates weight on each update and is then applied per update. Weight 120 at 60
    // Hz adds 2 to gravity each step, so y moves 2/60 px, then 4/60 px.
    gravity += weight / stepRate;
    y += gravity / stepRate * (relative ? 1 : z);
  }
  if (relative) matrix = rotationByAngle();
  // Children read the parent's z, matrix and world position, so the parent must already have been
  // updated this step.
  if (parent != nullptr && relative) {
    SetZ(parent->z);
    matrix = matrix.transform(parent->matrix);
    rotvec = parent->matrix.transformvector({x, y});
    wx = parent->wx + rotvec.x * z;
    wy = parent->wy + rotvec.y * z;
    relativeangle = parent->relativeangle + angle;
  } else {
    wx = x;
    wy = y;
  }
  if (parent == nullptr) relativeangle = angle;
  if (avatar != nullptr && animating) {
    currentframe += framerate / stepRate;
    // A play-once animation stops at the last frame, or at 0 when it runs backwards. A looping
    // frame number grows without bound and is wrapped only when drawn.
    if (animateonce) {
      float last = static_cast<float>(avatar->frames - 1);
      if (currentframe > last) currentframe = last;
      else if (currentframe <= 0) currentframe = 0;
    }
  }
  // Both run before UpdateChildren, so each entity resets its own box and radius before its
  // children widen them.
  if (AABB_Calculate) UpdateBoundingBox();
  if (Radius_Calculate) UpdateEntityRadius();
  UpdateChildren();
}

// Returns the rotation for angle as {cos, sin, -sin, cos}. It takes sin and cos from
// tlMatrix2::rotation only when the angle's bits changed, and reuses the cached pair otherwise.
tlMatrix2 tlEntity::rotationByAngle() {
  // Compared bit for bit: -0 has another sin than +0.
  if (std::bit_cast<std::uint32_t>(angle) != std::bit_cast<std::uint32_t>(rotationAngle)) {
    const tlMatrix2 turn = tlMatrix2::rotation(angle);
    rotationAngle = angle;
    rotationSin = turn.ab;
    rotationCos = turn.aa;
  }
  return {rotationCos, rotationSin, -rotationSin, rotationCos};
}

void tlEntity::MiniUpdate() {
  // Places the entity without moving or animating it. Unlike Update, it rebuilds the matrix even
  // when the entity is not relative, and a non-relative child still takes its parent's z.
  matrix = rotationByAngle();
  if (parent != nullptr && relative) {
    SetZ(parent->z);
    matrix = matrix.transform(parent->matrix);
    tlVector2 v = parent->matrix.transformvector({x, y});
    wx = parent->wx + v.x * z;
    wy = parent->wy + v.y * z;
  } else {
    if (parent != nullptr) SetZ(parent->z);
    wx = x;
    wy = y;
  }
}

void tlEntity::Capture() {
  // Stores every value that Render interpolates from; taken before an update, it becomes the old
  // end of the tween.
  oldz = z;
  oldwx = wx;
  oldwy = wy;
  oldx = x;
  oldy = y;
  oldangle = angle;
  oldrelativeangle = relativeangle;
  oldscalex = scalex;
  oldscaley = scaley;
  oldcurrentframe = currentframe;
}

void tlEntity::UpdateBoundingBox() {
  // Scales the sprite's half extents by scale and z and keeps them relative to wx, wy: an 8 x 8
  // sprite at scale 1 and z 1 gives -4 to 4 on both axes. Collision_* keeps this box unwidened,
  // while AABB_* may later be widened by children.
  Collision_xmin = AABB_MinWidth * scalex * z;
  Collision_ymin = AABB_MinHeight * scaley * z;
  Collision_xmax = AABB_MaxWidth * scalex * z;
  Collision_ymax = AABB_MaxHeight * scaley * z;
  AABB_xmin = Collision_xmin;
  AABB_ymin = Collision_ymin;
  AABB_xmax = Collision_xmax;
  AABB_ymax = Collision_ymax;
  // Only leaves push their box upward; an entity with children has its box enlarged by them
  // instead.
  if (!hasChildren()) UpdateParentBoundingBox();
}

void tlEntity::UpdateParentBoundingBox() {
  const tlEntity* child = this;
  // Climbs through every ancestor, each time shifting the current child's box by the child's
  // offset from that ancestor. A leaf at x 101 with box -4 to 4 under an effect at 100 gives dx 1,
  // so the effect's box reaches -3 to 5. The next ancestor up then takes the already widened box.
  for (tlEntity* p = parent; p != nullptr; child = p, p = p->parent) {
    float dx = child->wx - p->wx;
    float dy = child->wy - p->wy;
    p->AABB_xmax = largerOf(dx + child->AABB_xmax, p->AABB_xmax);
    p->AABB_ymax = largerOf(dy + child->AABB_ymax, p->AABB_ymax);
    p->AABB_xmin = smallerOf(dx + child->AABB_xmin, p->AABB_xmin);
    p->AABB_ymin = smallerOf(dy + child->AABB_ymin, p->AABB_ymin);
  }
}

void tlEntity::UpdateEntityRadius() {
  if (avatar == nullptr) {
    Image_Radius = 0;
  } else {
    float w = static_cast<float>(avatar->width);
    float h = static_cast<float>(avatar->height);
    // The halving is done in integers, so a sprite 9 pixels wide has a half width of 4.
    float hw = static_cast<float>(avatar->width / 2);
    float hh = static_cast<float>(avatar->height / 2);
    float sx = scalex * z;
    float sy = scaley * z;
    float maxRadius = avatar->Max_Radius;
    if (autocenter) {
      // When Max_Radius is set it replaces the corner distance, and the larger of the two axis
      // scales keeps the circle around a stretched sprite.
      if (maxRadius != 0) Image_Radius = std::fmax(maxRadius * sx, maxRadius * sy);
      else Image_Radius = GetDistance(hw * sx, hh * sy, w * sx, h * sy);
    } else {
      // Without autocenter the radius is measured from the handle: to the far corner, or to the
      // centre plus Max_Radius.
      float hx = static_cast<float>(handlex) * sx;
      float hy = static_cast<float>(handley) * sy;
      if (maxRadius != 0)
        Image_Radius = GetDistance(hx, hy, hw * sx, hh * sy) + std::fmax(maxRadius * sx, maxRadius * sy);
      else Image_Radius = GetDistance(hx, hy, w * sx, h * sy);
    }
  }
  // The entity radius restarts at the image radius on each update; the root's radius is then
  // enlarged by its descendants.
  Entity_Radius = Image_Radius;
  Image_Diameter = Image_Radius * 2;
  if (rootparent != nullptr) UpdateRootParentEntityRadius();
}

void tlEntity::UpdateRootParentEntityRadius() {
  // A fully transparent entity does not widen the root. Otherwise the root grows to reach this
  // entity's far edge: an entity 1 px away with radius r gives 1 + r.
  if (rootparent == nullptr || alpha == 0) return;
  float d = GetDistance(wx, wy, rootparent->wx, rootparent->wy) + Image_Radius;
  rootparent->Entity_Radius = largerOf(d, rootparent->Entity_Radius);
}

void tlEntity::UpdateParentEntityRadius() {
  const tlEntity* child = this;
  for (tlEntity* p = parent; p != nullptr; child = p, p = p->parent) {
    // A child that has children contributes its whole entity radius; a leaf contributes only its
    // image radius.
    float r = child->hasChildren() ? child->Entity_Radius : child->Image_Radius;
    float d = GetDistance(child->wx, child->wy, p->wx, p->wy) + r;
    if (d > p->Entity_Radius) p->Entity_Radius = d;
  }
}

void tlEntity::attachChild(tlEntity& child) {
  // The child takes this entity's radius setting, and its root is found by climbing from the child
  // itself. If this entity has no parent, it becomes the child's root.
  child.parent = this;
  child.Radius_Calculate = Radius_Calculate;
  child.AssignRootParent(child);
  ++childcount;
}

void tlEntity::AssignRootParent(tlEntity& entity) {
  tlEntity* top = this;
  while (top->parent != nullptr) top = top->parent;
  // An entity at the top of its own chain gets no root parent.
  entity.rootparent = top == &entity ? nullptr : top;
}

void tlEntity::destroy() {
  // Detaches the entity and drops its sprite; its children are left as they are.
  parent = nullptr;
  avatar = nullptr;
  rootparent = nullptr;
  childcount = 0;
  destroyed = 1;
}

void tlEntity::SetSprite(const TAnimImage* sprite) {
  avatar = sprite;
  // A null sprite clears avatar but keeps the previous box extents. A sprite of width 8 and height
  // 4 gives a box from -4 to 4 and from -2 to 2.
  if (sprite == nullptr) return;
  AABB_MaxWidth = static_cast<float>(sprite->width) * 0.5f;
  AABB_MaxHeight = static_cast<float>(sprite->height) * 0.5f;
  AABB_MinWidth = static_cast<float>(sprite->width) * -0.5f;
  AABB_MinHeight = static_cast<float>(sprite->height) * -0.5f;
}

}  // namespace particles
