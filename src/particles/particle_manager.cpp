/*
 * Runs the particle pool and the per-step update and draw. The constructor creates a fixed array
 * of particles. Each particle sits on one intrusive list, linked through poolPrev and poolNext:
 * either the unused list or the in-use list for its layer (0 to 8). The pooled flag records which
 * kind of list it is on. GrabParticle moves a particle from the unused list onto a layer, and
 * ReleaseParticle moves it back. Update advances CURRENT_TIME by one step and updates every effect
 * in effects_. DrawParticles walks the in-use lists in layer order, tweening each particle between
 * its old and new values.
 */
#include <algorithm>
#include <cmath>

#include "particles/engine.h"

namespace particles {

void tlParticle::update() {
  Capture();
  tlEmitter* e = emitter;
  // Once the emitter is dying or one-shot, or the particle is dead, a single particle stops
  // restarting its life.
  if (e->dying || e->oneshot || dead) releasesingleparticle = 1;
  age = PM->CURRENT_TIME - dob;
  // Single particle example: with a lifetime of 1000, once age exceeds 1000 both age and dob are
  // reset, so the particle lives on instead of ending.
  if (e->singleparticle && !releasesingleparticle && age > static_cast<float>(lifetime)) {
    // A single particle repeats its life for as long as its emitter lives.
    age = 0;
    dob = PM->CURRENT_TIME;
  }
  Update();
  // Setting dead to 2 ends the particle at once, whatever its age.
  if (age > static_cast<float>(lifetime) || dead == 2) {
    dead = 1;
    // A particle that still carries sub-effects is marked dead but is not released. It is released
    // on a later update, once effects is empty.
    if (effects.empty()) {
      // The particle leaves its emitter's list and returns to the pool before reset, because reset
      // clears emitter and the sibling links.
      e->removeParticle(*this);
      PM->ReleaseParticle(*this);
      reset();
    } else {
      KillChildren();  // wait for the sub-effects to end
    }
  } else {
    e->controlParticleInUpdate(*this);
  }
}

void tlParticle::UpdateChildren() {
  if (!effects.empty()) detail::updateEach(effects);  // most particles carry none
}

void tlParticle::KillChildren() {
  for (auto& effect : effects) {
    effect->KillChildren();
    // Each sub-effect's own children are killed before the sub-effect itself is marked dead.
    effect->dead = 1;
  }
}

void tlParticle::addSubEffect(std::shared_ptr<tlEffect> effect) {
  attachChild(*effect);
  effects.push_back(std::move(effect));
}

void tlParticle::removeSubEffect(const tlEffect* effect) {
  auto it = std::find_if(effects.begin(), effects.end(), [&](const auto& e) { return e.get() == effect; });
  if (it == effects.end()) return;
  (*it)->parent = nullptr;
  effects.erase(it);
  --childcount;
}

void tlParticle::RemoveChild(tlEntity& child) { removeSubEffect(dynamic_cast<tlEffect*>(&child)); }

void tlParticle::ClearChildren() {
  detail::destroyChildren(effects);
  childcount = 0;
}

// Follows the same order as the end of update: leave the emitter's list, return to the pool, then
// reset the fields.
void tlParticle::destroy() {
  if (emitter != nullptr) emitter->removeParticle(*this);
  if (PM != nullptr) PM->ReleaseParticle(*this);
  tlEntity::destroy();
  reset();
}

// Restores a particle to its defaults so it can be grabbed again. Note that z goes back to 1, not
// 0.
void tlParticle::reset() {
  age = 0;
  wx = wy = 0;
  z = 1;
  avatar = nullptr;
  dead = 0;
  destroyed = 0;
  // Sub-effects are destroyed here, so a reset particle carries none.
  ClearChildren();
  directionvariaion = direction = 0;
  directionlocked = 0;
  randomspeed = randomdirection = 0;
  parent = rootparent = nullptr;
  acycles = ccycles = 0;
  rptageA = rptageC = 0;
  releasesingleparticle = 0;
  gravity = weight = 0;
  emitter = nullptr;
  emissionangle = 0;
  timetracker = 0;
  siblingPrev = siblingNext = nullptr;
}

// Appends at the tail in constant time. The first append into an empty list also sets head.
void tlParticleManager::List::append(tlParticle& p) {
  p.poolPrev = tail;
  p.poolNext = nullptr;
  if (tail != nullptr) tail->poolNext = &p;
  else head = &p;
  tail = &p;
}

// The particle is assumed to be on this list; an end pointer is moved only when the particle was
// at that end. Its own links are cleared afterwards.
void tlParticleManager::List::remove(tlParticle& p) {
  if (p.poolPrev != nullptr) p.poolPrev->poolNext = p.poolNext;
  else head = p.poolNext;
  if (p.poolNext != nullptr) p.poolNext->poolPrev = p.poolPrev;
  else tail = p.poolPrev;
  p.poolPrev = p.poolNext = nullptr;
}

tlParticleManager::tlParticleManager(int particleCount) : alive_(std::make_shared<int>(0)) {
  // A negative count gives an empty pool, and every grab then returns null.
  poolSize_ = std::max(particleCount, 0);
  pool_ = std::make_unique<tlParticle[]>(static_cast<std::size_t>(poolSize_));
  for (int i = 0; i < poolSize_; ++i) {
    tlParticle& p = pool_[static_cast<std::size_t>(i)];
    // Pooled particles start out hidden, on the unused list, in array order.
    p.SetOKToRender(0);
    p.pooled = true;
    unused_.append(p);
  }
  unusedcount_ = poolSize_;
}

tlParticleManager::~tlParticleManager() { destroy(); }

tlParticle* tlParticleManager::GrabParticle(int layer) {
  // Returns null when the pool is used up, so callers must handle running out of particles.
  if (unusedcount_ == 0 || unused_.head == nullptr) return nullptr;
  // Out-of-range layers are clamped, so a request for layer 12 lands on layer 8 and one for -1
  // lands on layer 0.
  layer = std::clamp(layer, 0, 8);
  tlParticle* p = unused_.head;
  unused_.remove(*p);
  p->layer = layer;
  p->pooled = false;
  inUse_[static_cast<std::size_t>(layer)].append(*p);
  --unusedcount_;
  ++inusecount_;
  return p;
}

void tlParticleManager::ReleaseParticle(tlParticle& particle) {
  // The pooled flag makes a second release a no-op, so both update and destroy can call this
  // function.
  if (particle.pooled) return;
  // The particle is removed using the layer it was grabbed with.
  inUse_[static_cast<std::size_t>(particle.layer)].remove(particle);
  unused_.append(particle);
  particle.pooled = true;
  ++unusedcount_;
  --inusecount_;
}

namespace {
// Entities are made by make_shared or allocate_shared, which keeps the use counts (touched by each copy of the pointer
// the updates hold) in the bytes just before the object.
constexpr std::size_t kCountsBefore = 16;

// The fields an update reads come before the graphs (which it mostly leaves alone).
template <class Entity>
void prefetchUpdatedFields(const Entity& entity) {
  // The range starts 16 bytes before the entity and ends at its graphs member.
  const auto* start = reinterpret_cast<const char*>(&entity) - kCountsBefore;
  detail::prefetchBytes(start, static_cast<std::size_t>(reinterpret_cast<const char*>(&entity.graphs) - start));
}

// An effect's update reaches its emitters through two hops and their particles through a third: the
// memory of the effects just ahead is asked for a hop per effect, so each level has arrived by its turn.
void prefetchEffectsAhead(const std::vector<std::shared_ptr<tlEffect>>& effects, std::size_t i) {
  const std::size_t n = effects.size();
  if (i + 3 < n) {  // all of it: an update reads every graph
    detail::prefetchBytes(reinterpret_cast<const char*>(effects[i + 3].get()) - kCountsBefore,
                          kCountsBefore + sizeof(tlEffect));
  }
  // Two effects ahead, only the emitter vector's storage is fetched.
  if (i + 2 < n) __builtin_prefetch(effects[i + 2]->emitters.data());
  if (i + 1 < n) {
    for (const auto& emitter : effects[i + 1]->emitters) {
      prefetchUpdatedFields(*emitter);
      const tlEmitter& e = *emitter;
      // Only the Amount and AmountVariation table pointers are fetched ahead, beyond the fields
      // that come before the graphs.
      __builtin_prefetch(&e.graph(EmitterGraph::Amount).table);
      __builtin_prefetch(&e.graph(EmitterGraph::AmountVariation).table);
    }
  }
  for (const auto& emitter : effects[i]->emitters) {
    // Emitters with no live particles have nothing further to fetch.
    if (emitter->firstParticle == nullptr) continue;
    emitter->prefetchTableViews();
    prefetchParticle(emitter->firstParticle);
  }
}
}  // namespace

void tlParticleManager::Update() {
  // A paused manager neither advances time nor updates anything.
  if (paused) return;
  CURRENT_TIME += particleUpdateTime;
  // Ended effects leave the list in one pass afterwards: erased one by one, thousands ending in one
  // step (a shuffle starts one on every cell) would move the list's tail once each.
  bool anyEnded = false;
  for (std::size_t i = 0; i < effects_.size();) {
    prefetchEffectsAhead(effects_, i);
    // Holding a copy keeps the effect alive while its update may erase it from effects_.
    std::shared_ptr<tlEffect> effect = effects_[i];
    effect->update();
    // If an effect's update removes entries, slot i may now hold the next effect. In that case i
    // stays where it is, so no effect is skipped.
    const bool stillHere = i < effects_.size() && effects_[i] == effect;
    if (stillHere) {
      // Destroyed effects that are still in their slot stay put for now, and the single erase_if
      // pass afterwards removes them.
      anyEnded = anyEnded || effect->destroyed;
      ++i;
    } else if (effect->destroyed) {
      // The effect has already moved out of slot i. If it was destroyed, any remaining entry for
      // it is erased here.
      removeeffect(effect.get());
    }
  }
  if (anyEnded) std::erase_if(effects_, [](const std::shared_ptr<tlEffect>& e) { return e->destroyed != 0; });
  // Copying the origin into the old origin here means draws between updates show no camera motion,
  // unless SetOrigin is called in between.
  Old_Origin_X = Origin_X;
  Old_Origin_Y = Origin_Y;
  Old_Origin_Z = Origin_Z;
}

void tlParticleManager::SetOrigin(float x, float y, float z) {
  Old_Origin_X = Origin_X;
  Old_Origin_Y = Origin_Y;
  Old_Origin_Z = Origin_Z;
  Origin_X = x;
  Origin_Y = y;
  Origin_Z = z;
}

void tlParticleManager::DrawParticles(float tween, float alphaMultiplier) {
  // The camera offset is the negated origin, tweened between the last two origins.
  camtx = -TweenValues(Old_Origin_X, Origin_X, tween);
  camty = -TweenValues(Old_Origin_Y, Origin_Y, tween);
  camtz = TweenValues(Old_Origin_Z, Origin_Z, tween);
  ParticleCanvas& canvas = particleCanvas();
  canvas.saveState();
  // The world rotation matrix is built once per draw and reused for every particle, and only when
  // the angle is non-zero.
  if (angle != 0) {
    angletweened = TweenValues(oldangle, angle, tween);
    matrix = tlMatrix2::rotation(angletweened);
  } else {
    angletweened = 0;
  }
  SpriteDraw draw;
  for (const List& list : inUse_) {
    for (const tlParticle* p = list.head; p != nullptr; p = p->poolNext) {
      prefetchParticle(p->poolNext);
      const tlEmitter* e = p->emitter;
      if (e == nullptr) continue;
      // A particle whose age is still 0 is skipped, except a single particle.
      if (p->age == 0 && !e->singleparticle) continue;
      const TAnimImage* sheet = p->avatar;
      if (sheet == nullptr) continue;
      float px = TweenValues(p->oldwx, p->wx, tween);
      float py = TweenValues(p->oldwy, p->wy, tween);
      if (angle != 0) {
        tlVector2 v = matrix.transformvector({px, py});
        px = v.x;
        py = v.y;
      }
      // This equals (px - origin) * zoom + centre. For example, origin x 400, zoom 2 and centre
      // 400 put world x 10 at (10 - 400) * 2 + 400 = -380.
      float screenX = px * camtz + center_x + camtz * camtx;
      float screenY = py * camtz + center_y + camtz * camty;
      float d = p->Image_Diameter;
      // The particle is kept only when strictly inside the viewport widened by its diameter.
      // Because the test is negated, a NaN position is also culled.
      if (!(screenX > vp_x - d && screenX < vp_x + vp_w + d && screenY > vp_y - d && screenY < vp_y + vp_h + d)) {
        continue;
      }
      draw.sheet = sheet;
      if (e->handlecenter) {
        draw.handleX = sheet->centreHandleX();
        draw.handleY = sheet->centreHandleY();
      } else {
        draw.handleX = static_cast<float>(p->handlex);
        draw.handleY = static_cast<float>(p->handley);
      }
      draw.blendMode = e->blendmode;
      float rotation = TweenValues(p->oldangle, p->angle, tween);
      if (e->anglerelative) {
        // A jump of more than 180 degrees is taken as wrapping. For example, an old angle of 350
        // and a new one of 10 tweens from -10 to 10, giving 0 at 0.5.
        if (std::fabs(p->oldrelativeangle - p->relativeangle) > 180) {
          rotation += TweenValues(p->oldrelativeangle - 360, p->relativeangle, tween);
        } else {
          rotation += TweenValues(p->oldrelativeangle, p->relativeangle, tween);
        }
      }
      draw.rotation = rotation + angletweened;
      float z = TweenValues(p->oldz, p->z, tween);
      // The scale multiplies the particle's own scale by its tweened z and the camera zoom.
      draw.scaleX = TweenValues(p->oldscalex, p->scalex, tween) * z * camtz;
      draw.scaleY = TweenValues(p->oldscaley, p->scaley, tween) * z * camtz;
      draw.red = p->red;
      draw.green = p->green;
      draw.blue = p->blue;
      draw.alpha = p->alpha * alphaMultiplier;
      float f = p->animating ? TweenValues(p->oldcurrentframe, p->currentframe, tween) : p->currentframe;
      int frames = sheet->frames > 0 ? sheet->frames : 1;
      // The frame index is the absolute frame modulo the frame count. For example, -5.5 with 4
      // frames gives frame 1. A sheet reporting 0 frames counts as 1.
      draw.frame = static_cast<int>(std::fmod(std::fabs(f), static_cast<float>(frames)));
      draw.x = screenX;
      draw.y = screenY;
      canvas.drawSprite(draw);
    }
  }
  canvas.restoreState();
}

void tlParticleManager::AddPreLoadedEffect(const std::shared_ptr<tlEffect>& effect, int steps) {
  if (!effect) return;
  float saved = CURRENT_TIME;
  // The clock is wound back so the effect is born in the past. With 3 steps of length t, the
  // updates run at saved-2t, saved-t and saved, and then the clock is restored.
  CURRENT_TIME -= static_cast<float>(steps) * particleUpdateTime;
  effect->ChangeDob(CURRENT_TIME);
  for (int i = 0; i < steps; ++i) {
    CURRENT_TIME += particleUpdateTime;
    effect->update();
  }
  CURRENT_TIME = saved;
  // The effect is added only after its catch-up updates, and a null effect is ignored.
  effects_.push_back(effect);
}

void tlParticleManager::addeffect(const std::shared_ptr<tlEffect>& effect) {
  if (effect) effects_.push_back(effect);
}

void tlParticleManager::removeeffect(const tlEffect* effect) {
  auto it = std::find_if(effects_.begin(), effects_.end(), [&](const auto& e) { return e.get() == effect; });
  if (it != effects_.end()) effects_.erase(it);
}

void tlParticleManager::ClearInUse() {
  for (List& list : inUse_) {
    // ReleaseParticle unlinks the head, so looping while the head is non-null drains each list.
    while (list.head != nullptr) {
      tlParticle& p = *list.head;
      if (p.emitter != nullptr) p.emitter->removeParticle(p);
      ReleaseParticle(p);
      p.reset();
    }
  }
}

void tlParticleManager::ClearAll() {
  std::vector<std::shared_ptr<tlEffect>> running;
  // Swapping effects_ out first means any removeeffect reached from destroy searches an empty list
  // instead of the vector being walked.
  running.swap(effects_);
  for (auto& effect : running) effect->destroy();
}

void tlParticleManager::destroy() {
  // Effects are destroyed first, and then any particles still in use are returned to the pool.
  ClearAll();
  ClearInUse();
}

void tlParticleManager::ReleaseParticles() {
  for (List& list : inUse_) {
    // Marking every in-use particle lets single particles finish their current life instead of
    // restarting it.
    for (tlParticle* p = list.head; p != nullptr; p = p->poolNext) p->releasesingleparticle = 1;
  }
}

}  // namespace particles
