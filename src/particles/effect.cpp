/*
 * Runs a particle effect: each update advances its age against the manager's clock, reads its
 * graphs into current values, passes control to the emitters, and retires the effect once it has
 * stayed idle too long. An effect holds its emitters as shared children. It keeps a weak token for
 * its manager, so it stops once that manager is gone. It may also keep a directory of every nested
 * effect and emitter, keyed by upper-cased path. An effect nested under an emitter scales its
 * values by the effect that owns that emitter.
 */
#include <algorithm>

#include "particles/effect_loader.h"
#include "particles/engine.h"
#include "platform/text.h"

namespace particles {

namespace {}  // namespace

tlEffect::tlEffect() = default;
tlEffect::~tlEffect() = default;

float tlEffect::interpolate(EffectGraph g, int frame) const {
  // Graph g is read at the given frame using the family settings stored for that graph's slot.
  return graph(g).interpolate(frame, kEffectGraphFamilies[static_cast<std::size_t>(g)]);
}

void tlEffect::compile_all() {
  // The effect's own graphs are compiled before each emitter compiles its own.
  for (std::size_t i = 0; i < kEffectGraphCount; ++i) graphs[i].compileBase(kEffectGraphFamilies[i]);
  for (auto& emitter : emitters) emitter->compile_all();
}

void tlEffect::compile_quick() {
  for (auto& emitter : emitters) {
    // Only the emitters recompile here; the effect's own graphs are left as they were.
    emitter->Compile_Quick();
    emitter->ResetByPassers();
  }
}

void tlEffect::sortall() {
  for (Graph& g : graphs) g.sortNodes();
}

void tlEffect::assignshapes(const std::vector<std::shared_ptr<TAnimImage>>& shapes) {
  // Each emitter's image is replaced by the shape in the list with the same name; an emitter with
  // no image gets none.
  for (auto& e : emitters) e->setimage(e->image ? GetShapeByName(shapes, e->image->name) : nullptr);
}

void tlEffect::assignParticleManager(tlParticleManager* manager) {
  PM = manager;
  // The weak token lets update and hardkill tell a manager that has gone away from a live one.
  if (manager != nullptr) managerAlive_ = manager->aliveToken();
  else managerAlive_.reset();
}

void tlEffect::SetEllipseArc(float degrees) {
  ellipsearc = degrees;
  // Example: an arc of 90 gives an offset of 45, and an arc of 360 gives -90.
  ellipseoffset = truncateToIntSafe(90.0 - degrees / 2.0);
}

int tlEffect::GetEllipseArc() const { return truncateToIntSafe(ellipsearc); }

void tlEffect::showall() {
  for (auto& e : emitters) e->showall();
}
void tlEffect::hideall() {
  for (auto& e : emitters) e->hideall();
}
void tlEffect::showone(tlEmitter* emitter) {
  // Every emitter is hidden first, so at most the given one stays visible.
  for (auto& e : emitters) e->setvisible(0);
  if (emitter != nullptr) emitter->setvisible(1);
}

void tlEffect::addEmitter(std::shared_ptr<tlEmitter> emitter) {
  attachChild(*emitter);
  emitter->parentEffect = this;
  emitters.push_back(std::move(emitter));
}

void tlEffect::removeEmitter(const tlEmitter* emitter) {
  auto it = std::find_if(emitters.begin(), emitters.end(), [&](const auto& e) { return e.get() == emitter; });
  if (it == emitters.end()) return;
  (*it)->parent = nullptr;
  emitters.erase(it);
  --childcount;
}

void tlEffect::update() {
  // Nothing runs once the effect is destroyed, when it has no manager, or after the manager's
  // token has expired.
  if (destroyed || PM == nullptr || managerAlive_.expired()) return;
  tlParticleManager& pm = *PM;
  Capture();
  age = pm.CURRENT_TIME - dob;
  if (static_cast<float>(spawnage) < age) spawnage = truncateToIntSafe(age);
  // Looping: past effectlength the effect is reborn at the current time. Example: with a length of
  // 1000 and an age of 1200, dob becomes now and age 0. A length of 0 never loops.
  if (effectlength != 0 && age > static_cast<float>(effectlength)) {
    dob = pm.CURRENT_TIME;
    age = 0;
  }
  // In update mode 0 values come from precomputed tables at this index; mode 1 interpolates at the
  // age in whole milliseconds. Any other mode leaves every graph-driven value unchanged.
  tableIndex = truncateToIntSafe(age / lookupFrequency());
  const int mode = pm.updatemode;
  const int ms = truncateToIntSafe(age);
  auto read = [&](EffectGraph g) { return mode == 0 ? get(g, tableIndex) : interpolate(g, ms); };

  if (!OverrideSize && (mode == 0 || mode == 1)) {
    float w = read(EffectGraph::Width);
    float h = read(EffectGraph::Height);
    // Class 0 has no area, class 2 has only a width, and classes 1 and 3 take both sizes.
    switch (class_) {
      case 0:
        currentwidth = 0;
        currentheight = 0;
        break;
      case 1:
      case 3:
        currentwidth = w;
        currentheight = h;
        break;
      case 2:
        currentwidth = w;
        currentheight = 0;
        break;
      default:
        break;
    }
  }
  if (handlecenter) {
    if (class_ != 0) {
      handlex = truncateToIntSafe(currentwidth / 2);
      handley = truncateToIntSafe(currentheight / 2);
    } else {
      handlex = handley = 0;
    }
  }
  // idletime counts consecutive updates in which no emitter has a live particle.
  if (HasParticles()) idletime = 0;
  else ++idletime;

  if (mode == 0 || mode == 1) {
    // A sub-effect scales most values by the effect that owns its parent emitter.
    const tlEffect* owner = parentEmitter != nullptr ? parentEmitter->parentEffect : nullptr;
    // Multiplies by the owner's current value of the same field. Example: an owner at alpha 0.5
    // turns a graph alpha of 0.8 into 0.4.
    auto scaled = [&](float v, float tlEffect::*field) { return owner != nullptr ? v * (owner->*field) : v; };
    if (!OverrideLife) currentlife = scaled(read(EffectGraph::Life), &tlEffect::currentlife);
    if (!OverrideAmount) currentamount = scaled(read(EffectGraph::Amount), &tlEffect::currentamount);
    if (!OverrideSizex) currentsizex = scaled(read(EffectGraph::SizeX), &tlEffect::currentsizex);
    if (!OverrideSizey) {
      currentsizey = lockaspect ? currentsizex : scaled(read(EffectGraph::SizeY), &tlEffect::currentsizey);
    }
    if (!OverrideVelocity) currentvelocity = scaled(read(EffectGraph::Velocity), &tlEffect::currentvelocity);
    if (!OverrideWeight) currentweight = scaled(read(EffectGraph::Weight), &tlEffect::currentweight);
    if (!OverrideSpin) currentspin = scaled(read(EffectGraph::Spin), &tlEffect::currentspin);
    if (!OverrideAlpha) currentalpha = scaled(read(EffectGraph::Alpha), &tlEffect::currentalpha);
    if (!OverrideEmissionAngle) currentemissionangle = read(EffectGraph::EmissionAngle);
    if (!OverrideEmissionRange) currentemissionrange = read(EffectGraph::EmissionRange);
    // Angle is always interpolated, even in table mode.
    if (!OverrideAngle) angle = interpolate(EffectGraph::Angle, ms);
    // In table mode, stretch and global z are indexed by milliseconds rather than by tableIndex.
    auto readMs = [&](EffectGraph g) { return mode == 0 ? get(g, ms) : interpolate(g, ms); };
    if (!OverrideStretch) currentstretch = scaled(readMs(EffectGraph::Stretch), &tlEffect::currentstretch);
    if (!OverrideGlobalz) currentglobalz = scaled(readMs(EffectGraph::GlobalZ), &tlEffect::currentglobalz);
  }
  if (!OverrideGlobalz) z = currentglobalz;
  // bypass_weight is only ever set here, never cleared.
  if (currentweight == 0) bypass_weight = 1;
  if (parentEmitter != nullptr) dying = parentEmitter->dying;

  Update();

  // Once idle past the manager's limit, the effect dies. While it still has emitters it only marks
  // them dead. It is removed from its carrier particle and destroyed on an update when no emitters
  // remain.
  if (idletime > pm.idletimelimit) dead = 1;
  if (dead) {
    if (!emitters.empty()) {
      KillChildren();
    } else {
      if (auto* carrier = dynamic_cast<tlParticle*>(parent)) carrier->removeSubEffect(this);
      destroy();
    }
  }
}

void tlEffect::UpdateChildren() { detail::updateEach(emitters); }

void tlEffect::KillChildren() {
  for (auto& emitter : emitters) {
    emitter->KillChildren();
    emitter->dead = 1;
  }
}

void tlEffect::hardkill() {
  // The manager is read before destroy, because destroy clears PM.
  tlParticleManager* manager = managerAlive_.expired() ? nullptr : PM;
  destroy();
  if (manager != nullptr) manager->removeeffect(this);
}

void tlEffect::RemoveChild(tlEntity& child) { removeEmitter(dynamic_cast<tlEmitter*>(&child)); }

void tlEffect::ClearChildren() {
  detail::destroyChildren(emitters);
  childcount = 0;
}

void tlEffect::destroy() {
  // Repeated calls return at once; PM is cleared last, after the children and the base entity.
  if (destroyed) return;
  parentEmitter = nullptr;
  directory.reset();
  ClearChildren();
  tlEntity::destroy();
  PM = nullptr;
}

int tlEffect::HasParticles() const {
  for (const auto& e : emitters) {
    if (e->firstParticle != nullptr) return 1;
  }
  return 0;
}

int tlEffect::getParticlecount() {
  particlecount = 0;
  for (auto& e : emitters) {
    // Counts each emitter's children plus, recursively, the particles of the effects carried by
    // each of its particles.
    for (tlParticle* p = e->firstParticle; p != nullptr; p = p->siblingNext) {
      for (auto& sub : p->effects) particlecount += sub->getParticlecount();
    }
    particlecount += e->childcount;
  }
  return particlecount;
}

void tlEffect::ChangeDob(float time) {
  dob = time;
  for (auto& e : emitters) e->ChangeDob(time);
}

void tlEffect::AddEffect(tlEffect& effect) {
  // The directory is made on first use. Keys are upper-cased paths, so lookups ignore case, and a
  // repeated path replaces the earlier entry. Nested emitters and effects are added recursively.
  if (!directory) directory = std::make_unique<std::map<std::string, tlEntity*>>();
  (*directory)[platform::upperText(effect.path)] = &effect;
  for (auto& e : effect.emitters) AddEmitter(*e);
}

void tlEffect::AddEmitter(tlEmitter& emitter) {
  if (!directory) directory = std::make_unique<std::map<std::string, tlEntity*>>();
  (*directory)[platform::upperText(emitter.path)] = &emitter;
  for (auto& sub : emitter.effects) AddEffect(*sub);
}

tlEffect* tlEffect::GetEffect(std::string_view path) const {
  if (!directory) return nullptr;
  auto it = directory->find(platform::upperText(path));
  // A path naming the other kind of entity yields nullptr through the dynamic_cast.
  return it == directory->end() ? nullptr : dynamic_cast<tlEffect*>(it->second);
}

tlEmitter* tlEffect::GetEmitter(std::string_view path) const {
  if (!directory) return nullptr;
  auto it = directory->find(platform::upperText(path));
  return it == directory->end() ? nullptr : dynamic_cast<tlEmitter*>(it->second);
}

}  // namespace particles
