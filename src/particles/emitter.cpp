/*
 * Evaluates, compiles and runs an emitter's graphs each frame. compile_all bakes every graph into
 * a table: base graphs by frame, and over-life graphs over the longest particle life.
 * Analyse_Emitter then sets bypass flags for graphs that stay at zero or keep one value. update
 * places the emitter against its parent, refreshes cached table views, updates each particle, and
 * spawns while alive, or tears down once dying with no particles left. Particles form a doubly
 * linked list through firstParticle, lastParticle and each particle's sibling links.
 * controlParticleInUpdate reads the views cached for the current update, or the graphs themselves
 * in update mode 1.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "particles/engine.h"

namespace particles {

namespace {
// Looks up by enum value, so kEmitterGraphFamilies must list families in EmitterGraph order.
constexpr const GraphFamily& family(EmitterGraph g) { return kEmitterGraphFamilies[static_cast<std::size_t>(g)]; }

// The graphs a particle reads over its life (the only ones with table views).
constexpr auto kOverLifeGraphs = [] {
  std::array<std::size_t, 13> list{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < kEmitterGraphCount; ++i) {
    if (kEmitterGraphFamilies[i].kind == GraphKind::OverLife) list[n++] = i;
  }
  return list;
}();
// Every entry, unused slots included, must be at or after Alpha, the base of the views_ indexing.
static_assert(std::ranges::all_of(kOverLifeGraphs,
                                  [](std::size_t i) { return i >= static_cast<std::size_t>(EmitterGraph::Alpha); }));

}  // namespace

tlEmitter::tlEmitter() = default;
tlEmitter::~tlEmitter() = default;

float tlEmitter::interpolate(EmitterGraph g, int frame) const { return graph(g).interpolate(frame, family(g)); }

float tlEmitter::interpolate(EmitterGraph g, int age, float lifetime) const {
  return graph(g).interpolateOverLife(age, lifetime, family(g));
}

// Evaluates the graph at the given age over the particle's lifetime; the particle is read only for
// its lifetime.
float tlEmitter::randomise(EmitterGraph g, const tlParticle& p, int age) const {
  return interpolate(g, age, static_cast<float>(p.lifetime));
}

// Sorts every graph except the seven listed, whose node lists keep their order.
void tlEmitter::sortall() {
  using G = EmitterGraph;
  constexpr G kUnsorted[] = {
      G::BaseWeight,           G::Weight,  G::WeightVariation, G::Direction, G::DirectionVariation,
      G::DirectionVariationOT, G::Splatter};
  for (std::size_t i = 0; i < kEmitterGraphCount; ++i) {
    if (std::find(std::begin(kUnsorted), std::end(kUnsorted), static_cast<G>(i)) == std::end(kUnsorted)) {
      graphs[i].sortNodes();
    }
  }
}

// Takes the highest (variation + life) × effect-life factor over indices 0 to the largest
// lastIndex of the three graphs. For example, with single-node Life 1000, LifeVariation 200 and
// effect Life 0.5, one pass gives (200 + 1000) × 0.5 = 600. Without a parent effect the factor is
// 1, and a result below 0 leaves 0.
float tlEmitter::getlongestlife() const {
  const Graph& life = graph(EmitterGraph::Life);
  const Graph& variation = graph(EmitterGraph::LifeVariation);
  int last = std::max(life.lastIndex(), variation.lastIndex());
  if (parentEffect != nullptr) last = std::max(last, parentEffect->graph(EffectGraph::Life).lastIndex());
  float longest = 0;
  for (int i = 0; i <= last; ++i) {
    float effectLife = parentEffect != nullptr ? parentEffect->get(EffectGraph::Life, i) : 1.0f;
    float v = (variation.get(i) + life.get(i)) * effectLife;
    if (v > longest) longest = v;
  }
  return longest;
}

// The longest life is computed once, and only if an over-life graph is met. Sub-effects are
// compiled next, and the bypass flags are set last.
void tlEmitter::compile_all() {
  float longest = 0;
  bool lifeKnown = false;
  for (std::size_t i = 0; i < kEmitterGraphCount; ++i) {
    const GraphFamily& s = kEmitterGraphFamilies[i];
    if (s.kind == GraphKind::Base) {
      graphs[i].compileBase(s);
    } else {
      if (!lifeKnown) {
        longest = getlongestlife();
        lifeKnown = true;
      }
      graphs[i].compileOverLife(s, longest);
    }
  }
  for (auto& sub : effects) sub->compile_all();
  Analyse_Emitter();
}

// Gives each listed over-life graph a one-entry table holding its value at age 0, and gives
// Splatter one holding its frame-0 value. Tables of all other graphs are left as they were.
void tlEmitter::Compile_Quick() {
  float longest = getlongestlife();
  for (EmitterGraph g : {EmitterGraph::Alpha, EmitterGraph::R, EmitterGraph::G, EmitterGraph::B, EmitterGraph::ScaleX,
                         EmitterGraph::ScaleY, EmitterGraph::Velocity, EmitterGraph::Weight, EmitterGraph::Direction,
                         EmitterGraph::DirectionVariationOT, EmitterGraph::FrameRate, EmitterGraph::Stretch}) {
    auto t = std::make_shared<tlEmitterArray>();
    t->changes.assign(1, interpolate(g, 0, longest));
    graph(g).table = std::move(t);
  }
  auto t = std::make_shared<tlEmitterArray>();
  t->changes.assign(1, interpolate(EmitterGraph::Splatter, 0));
  graph(EmitterGraph::Splatter).table = std::move(t);
}

void tlEmitter::ResetByPassers() {
  bypass_weight = bypass_speed = bypass_spin = bypass_directionvariation = bypass_colour = 0;
  b_red = b_green = b_blue = 0;
  bypass_scalex = bypass_scaley = bypass_lifevariaton = bypass_framerate = bypass_stretch = bypass_splatter = 0;
}

// A graph counts as constant when its lastIndex is 0. For example, single-node BaseSpeed 0 and
// VelVariation 0 set bypass_speed, so a particle's speed is then just its random speed. Colour is
// bypassed on the red graph's node count alone, and the start colour is cached in b_red, b_green
// and b_blue.
void tlEmitter::Analyse_Emitter() {
  ResetByPassers();
  const tlEmitter& self = *this;
  auto constant = [&](EmitterGraph g) { return self.graph(g).lastIndex() == 0; };
  auto base0 = [&](EmitterGraph g) { return get(g, 0); };
  auto life0 = [&](EmitterGraph g) { return get(g, 0.0f, 1.0f); };
  using G = EmitterGraph;
  bypass_lifevariaton = constant(G::LifeVariation) && base0(G::LifeVariation) == 0;
  // Stretch is bypassed on its start value alone, whatever nodes follow.
  bypass_stretch = life0(G::Stretch) == 0;
  bypass_framerate = constant(G::FrameRate) && life0(G::FrameRate) == 0;
  bypass_splatter = constant(G::Splatter) && base0(G::Splatter) == 0;
  // Weight is skipped either when base weight and its variation are both constant zero, or when
  // the over-life weight is constant zero.
  bypass_weight = (constant(G::BaseWeight) && constant(G::WeightVariation) && base0(G::BaseWeight) == 0 &&
                   base0(G::WeightVariation) == 0) ||
                  (constant(G::Weight) && life0(G::Weight) == 0);
  bypass_speed =
      constant(G::BaseSpeed) && constant(G::VelVariation) && base0(G::BaseSpeed) == 0 && base0(G::VelVariation) == 0;
  bypass_spin =
      constant(G::BaseSpin) && constant(G::SpinVariation) && base0(G::BaseSpin) == 0 && base0(G::SpinVariation) == 0;
  bypass_directionvariation = constant(G::DirectionVariation) && base0(G::DirectionVariation) == 0;
  if (self.graph(G::R).nodes.size() <= 1) {
    b_red = truncateToIntSafe(life0(G::R));
    b_green = truncateToIntSafe(life0(G::G));
    b_blue = truncateToIntSafe(life0(G::B));
    bypass_colour = 1;
  }
  bypass_scalex = self.graph(G::ScaleX).nodes.size() <= 1;
  bypass_scaley = self.graph(G::ScaleY).nodes.size() <= 1;
}

// Extents are half the shape's size each way: a 16×8 shape gives ±8 by ±4. A null shape gives all
// zeros.
void tlEmitter::setimage(std::shared_ptr<TAnimImage> shape) {
  image = std::move(shape);
  float w = image ? static_cast<float>(image->width) : 0;
  float h = image ? static_cast<float>(image->height) : 0;
  AABB_ParticleMaxWidth = w * 0.5f;
  AABB_ParticleMaxHeight = h * 0.5f;
  AABB_ParticleMinWidth = w * -0.5f;
  AABB_ParticleMinHeight = h * -0.5f;
}

void tlEmitter::showall() {
  visible = 1;
  for (auto& sub : effects) sub->showall();
}

void tlEmitter::hideall() {
  visible = 0;
  for (auto& sub : effects) sub->hideall();
}

void tlEmitter::ChangeDob(float time) {
  dob = time;
  for (auto& sub : effects) sub->ChangeDob(time);
}

void tlEmitter::SetRadiusCalculate(int flag) {
  Radius_Calculate = flag;
  for (tlParticle* p = firstParticle; p != nullptr; p = p->siblingNext) p->SetRadiusCalculate(flag);
  for (auto& sub : effects) sub->SetRadiusCalculate(flag);
}

// Wraps to 0 past the last frame; with no image the frame count is 0, so the frame stays 0.
void tlEmitter::nextframe() {
  int frames = image ? image->frames : 0;
  frame = frame + 1 >= frames ? 0 : frame + 1;
}

// Below 0 it wraps to the last frame, or to 0 when there is no image.
void tlEmitter::previousframe() {
  int frames = image ? image->frames : 0;
  frame = frame - 1 < 0 ? std::max(frames - 1, 0) : frame - 1;
}

// Appends at the tail, so particles are updated in spawn order.
void tlEmitter::addParticle(tlParticle& p) {
  p.siblingPrev = lastParticle;
  p.siblingNext = nullptr;
  if (lastParticle != nullptr) lastParticle->siblingNext = &p;
  else firstParticle = &p;
  lastParticle = &p;
  attachChild(p);
}

void tlEmitter::removeParticle(tlParticle& p) {
  // A particle with no previous link that is not the head is taken as outside this list; the call
  // returns without touching childcount.
  if (p.siblingPrev == nullptr && firstParticle != &p) return;  // not in this list
  if (p.siblingPrev != nullptr) p.siblingPrev->siblingNext = p.siblingNext;
  else firstParticle = p.siblingNext;
  if (p.siblingNext != nullptr) p.siblingNext->siblingPrev = p.siblingPrev;
  else lastParticle = p.siblingPrev;
  p.siblingPrev = p.siblingNext = nullptr;
  p.parent = nullptr;
  --childcount;
}

// Only marks particles and their children dead; nothing is unlinked here.
void tlEmitter::KillChildren() {
  for (tlParticle* p = firstParticle; p != nullptr; p = p->siblingNext) {
    p->KillChildren();
    p->dead = 1;
  }
}

void tlEmitter::RemoveChild(tlEntity& child) {
  if (auto* p = dynamic_cast<tlParticle*>(&child)) removeParticle(*p);
}

void tlEmitter::ClearChildren() {
  // The next link is read before destroy, so the walk does not use p's links afterwards.
  for (tlParticle* p = firstParticle; p != nullptr;) {
    tlParticle* next = p->siblingNext;
    p->destroy();
    p = next;
  }
  firstParticle = lastParticle = nullptr;
  childcount = 0;
}

void tlEmitter::destroy() {
  // The destroyed flag makes repeated calls do nothing.
  if (destroyed) return;
  // Clearing parentEffect first makes any later update return at once.
  parentEffect = nullptr;
  detail::destroyChildren(effects);
  ClearChildren();
  image.reset();
  tlEntity::destroy();
}

void tlEmitter::UpdateChildren() {
  // The next link is read and prefetched before p updates, so the walk does not depend on p's
  // links after its update.
  for (tlParticle* p = firstParticle; p != nullptr;) {
    tlParticle* next = p->siblingNext;
    prefetchParticle(next);
    p->update();
    p = next;
  }
}

void tlEmitter::update() {
  if (destroyed || parentEffect == nullptr) return;
  Capture();
  matrix = rotationByAngle();
  // A relative emitter takes its world position from the parent's matrix, scaled by z when z is
  // not 1, and adds its angle to the parent's.
  if (parent != nullptr && relative) {
    SetZ(parent->z);
    matrix = matrix.transform(parent->matrix);
    tlVector2 v = parent->matrix.transformvector({x, y});
    if (z != 1) v = v.Scale(z);
    wx = parent->wx + v.x;
    wy = parent->wy + v.y;
    relativeangle = parent->relativeangle + angle;
  } else {
    wx = x;
    wy = y;
  }
  // On the first update Capture runs again after the world position is set; tweenspawns stops it
  // repeating.
  if (!tweenspawns) {
    Capture();
    tweenspawns = 1;
  }
  dying = parentEffect->dying;
  UpdateBoundingBox();
  if (Radius_Calculate) UpdateEntityRadius();
  // Views are refreshed only when there are particles to read them.
  if (firstParticle != nullptr) {
    refreshTableViews();
    UpdateChildren();
  }
  // A live emitter spawns only while visible and while the manager allows spawning. A dying
  // emitter with no particles destroys itself and leaves its effect; one with particles left kills
  // them, so a later update finds the list empty.
  if (!dead && !dying) {
    tlParticleManager* pm = parentEffect->PM;
    if (visible && pm != nullptr && pm->spawningallowed) updatespawns(nullptr);
  } else if (firstParticle == nullptr) {
    // The effect pointer is saved first, because destroy clears parentEffect.
    tlEffect* effect = parentEffect;
    destroy();
    effect->removeEmitter(this);
  } else {
    KillChildren();
  }
}

// Caches each over-life table's data, last index and life. A missing or empty table points at a
// single zero, so every lookup reads 0. Life is divided by lookupFrequencyOvertime when that is
// not 1: life 1000 with frequency 2 gives 500.
void tlEmitter::refreshTableViews() {
  static const float kZero = 0;
  for (std::size_t i : kOverLifeGraphs) {
    const tlEmitterArray* t = std::as_const(graphs)[i].table.get();
    TableView& v = views_[i - kFirstViewed];
    if (t == nullptr || t->changes.empty()) {
      v = {&kZero, 0, 0, 0};
    } else {
      v = {t->changes.data(), t->lastframe, static_cast<float>(t->life)};
      if (lookupFrequencyOvertime() != 1) v.life /= lookupFrequencyOvertime();
      v.lastAsFloat = static_cast<float>(v.last);
    }
  }
  // The same for every particle of this update.
  const tlEffect& fx = *parentEffect;
  step_.direct = fx.PM != nullptr && fx.PM->updatemode == 1;
  // A missing or zero-sized image gives 0, which later switches off scaling and stretch.
  step_.imageW = image && image->width > 0 ? static_cast<float>(image->width) : 0;
  step_.imageH = image && image->height > 0 ? static_cast<float>(image->height) : 0;
  // The global velocity is read only when speed is not bypassed: at the effect's truncated age in
  // direct mode, otherwise from the table at fx.tableIndex.
  if (!bypass_speed) {
    step_.globalVelocity = step_.direct ? interpolate(EmitterGraph::GlobalVelocity, truncateToIntSafe(fx.age))
                                        : get(EmitterGraph::GlobalVelocity, fx.tableIndex);
  }
}

void tlEmitter::prefetchTableViews() const {
  for (std::size_t i : kOverLifeGraphs) {
    __builtin_prefetch(&graphs[i].table);
    __builtin_prefetch(&views_[i - kFirstViewed]);
  }
}

// Refreshes the views first, so one particle can be controlled outside the update loop.
void tlEmitter::controlparticle(tlParticle& p) {
  refreshTableViews();
  controlParticleInUpdate(p);
}

void tlEmitter::controlParticleInUpdate(tlParticle& p) {
  const tlEffect& fx = *parentEffect;
  using G = EmitterGraph;
  const float life = static_cast<float>(p.lifetime);
  // A zero lifetime gives fraction 0 instead of dividing by zero.
  const float fraction = life > 0 ? p.age / life : 0;
  // Update mode 1 evaluates the graphs directly; mode 0 (the game's) reads the tables.
  const bool direct = step_.direct;
  // Position is fraction × view life, capped at the last index and floored at 0. For example,
  // fraction 0.25 with life 1000 and last 999 gives index 250, while fraction 1.2 gives 1200,
  // capped to 999. An empty view always gives index 0, which reads zero.
  auto overLife = [&](G g) {
    if (direct) return interpolate(g, truncateToIntSafe(p.age), life);
    const TableView& v = views_[static_cast<std::size_t>(g) - kFirstViewed];
    float position = fraction * v.life;
    int index = position > v.lastAsFloat ? v.last : static_cast<int>(position);
    return v.data[index < 0 ? 0 : index];
  };
  // Reads at an arbitrary clock, used by the repeating alpha and colour.
  auto atClock = [&](G g, float clock) {
    return direct ? interpolate(g, truncateToIntSafe(clock), life) : get(g, clock, life);
  };

  // Alpha, optionally repeating over the life.
  if (alpharepeat < 2) {
    p.alpha = overLife(G::Alpha) * fx.currentalpha;
  } else {
    p.rptageA += static_cast<float>(alpharepeat) * particleUpdateTime;
    p.alpha = atClock(G::Alpha, p.rptageA) * fx.currentalpha;
    if (p.rptageA > life && p.acycles < alpharepeat) {
      p.rptageA -= life;
      ++p.acycles;
    }
  }

  // Angle: locked to the direction of travel, or spinning.
  if (lockedangle && angletype == 0) {
    if (p.directionlocked) {
      p.angle = static_cast<float>(angleoffset) + fx.angle + angle;
    } else if (!(bypass_weight || fx.bypass_weight) || p.direction != 0) {
      // Only a move along both axes turns the particle.
      if (p.wx != p.oldwx && p.wy != p.oldwy) {
        p.angle = p.relative ? GetDirection(p.oldx, p.oldy, p.x, p.y) : GetDirection(p.oldwx, p.oldwy, p.wx, p.wy);
      }
      // Keeps oldangle within 180 of the new angle: old 350 and new 10 differ by 340, so old
      // becomes -10.
      if (std::fabs(p.oldangle - p.angle) > 180) p.oldangle += p.oldangle <= p.angle ? 360.0f : -360.0f;
    } else {
      p.angle = static_cast<float>(angleoffset) + p.direction + angle;
    }
  } else if (!bypass_spin) {
    // Spin is divided by the step rate to give a per-step turn.
    p.angle += overLife(G::Spin) * p.spinvariation * fx.currentspin / particleStepRate;
  }

  // Direction with its random wander, or along a traversed line.
  if (!p.directionlocked) {
    if (!bypass_directionvariation) {
      float d = p.directionvariaion * overLife(G::DirectionVariationOT);
      p.timetracker = truncateToIntSafe(static_cast<float>(p.timetracker) + particleUpdateTime);
      // Once more than 30 units of update time build up, direction gets a random nudge of up to
      // ±22.5 × d and speed one of up to ±30 × d.
      if (p.timetracker > 30) {
        p.randomdirection += 22.5f * Rnd(-d, d);
        p.randomspeed += 30 * Rnd(-d, d);
        p.timetracker = 0;
      }
    }
    p.direction = p.emissionangle + overLife(G::Direction) + p.randomdirection;
  } else {
    // A locked particle travels at 90; class 2 effects then place or bound it along the effect's
    // width.
    p.direction = 90;
    if (fx.class_ == 2) {
      float w = fx.currentwidth;
      float hx = static_cast<float>(fx.handlex);
      if (fx.distancesetbylife) {
        // Position follows life: width 200 and handle 100 put a half-aged particle at x = 0.
        p.x = fraction * w - hx;
      } else if (fx.endbehaviour == 0) {
        // End behaviour 0 kills a particle that leaves the span; behaviour 1 wraps it to the other
        // end and sets the old positions to the new ones, so no movement is recorded across the
        // jump.
        if (p.x > w - hx || p.x < -hx) p.dead = 2;
      } else if (fx.endbehaviour == 1) {
        auto jump = [&](float to) {
          p.x = to;
          p.MiniUpdate();
          p.oldx = p.x;
          p.oldwx = p.wx;
          p.oldwy = p.wy;
        };
        if (p.x > w - hx) jump(-hx);
        if (p.x < -hx) jump(w - hx);
      }
    }
  }

  const float imageW = step_.imageW;
  const float imageH = step_.imageH;
  if (imageW > 0 && imageH > 0) {
    if (!uniform) {
      if (!bypass_scalex) p.scalex = overLife(G::ScaleX) * p.gsizex * p.width / imageW;
      if (!bypass_scaley) p.scaley = overLife(G::ScaleY) * p.gsizey * p.height / imageH;
    } else if (!bypass_scalex) {
      p.scalex = overLife(G::ScaleX) * p.gsizex * p.width / imageW;
      p.scaley = p.scalex;
    }
  }

  if (!bypass_colour && !randomcolor) {
    if (colorrepeat < 2) {
      p.red = truncateToIntSafe(overLife(G::R));
      p.green = truncateToIntSafe(overLife(G::G));
      p.blue = truncateToIntSafe(overLife(G::B));
    } else {
      p.rptageC += static_cast<float>(colorrepeat) * particleUpdateTime;
      p.red = truncateToIntSafe(atClock(G::R, p.rptageC));
      p.green = truncateToIntSafe(atClock(G::G, p.rptageC));
      p.blue = truncateToIntSafe(atClock(G::B, p.rptageC));
      if (p.rptageC > life && p.ccycles < colorrepeat) {
        p.rptageC -= life;
        ++p.ccycles;
      }
    }
  }

  if (!bypass_framerate) p.framerate = static_cast<float>(animationdirection) * overLife(G::FrameRate);

  if (!bypass_speed) {
    p.speed = overLife(G::Velocity) * p.basespeed * step_.globalVelocity + p.randomspeed;
  } else {
    p.speed = p.randomspeed;
  }

  // Stretch lengthens the y scale by the speed magnitude × stretch, counting gravity when weight
  // is active, and never lets it fall below the x scale.
  if (!bypass_stretch && imageW > 0 && imageH > 0) {
    float m;
    if (!bypass_weight && !fx.bypass_weight) {
      if (p.speed == 0) {
        // A particle at rest moves only by gravity.
        p.speedvec = {0, -p.gravity};
      } else {
        p.speedvec.x *= particleStepRate;
        p.speedvec.y = p.speedvec.y * particleStepRate - p.gravity;
      }
      m = p.speedvec.Length();
    } else {
      m = std::fabs(p.speed);
    }
    float stretch = overLife(G::Stretch) * fx.currentstretch;
    if (uniform) p.scaley = overLife(G::ScaleX) * p.gsizex * (p.width + m * stretch) / imageW;
    else p.scaley = overLife(G::ScaleY) * p.gsizey * (p.height + m * stretch) / imageH;
    if (p.scaley < p.scalex) p.scaley = p.scalex;
  }

  // Weight is the over-life factor times the particle's base weight.
  if (!bypass_weight) p.weight = overLife(G::Weight) * p.baseweight;
}

}  // namespace particles
