/*
 * Keeps an effect archive's effects and emitters in one map keyed by upper-cased path, and builds
 * and copies effects and emitters. AddEffect and AddEmitter call each other, so registering one
 * effect stores its whole tree; lookups upper-case the query and cast to the kind asked for.
 * CopyEffect and CopyEmitter make full copies that share the source's graphs. CopySubEffect and
 * CopySubEmitter make lighter copies that take the settings and the Angle nodes, then share the
 * compiled tables. Both copy paths use the same two settings helpers.
 */
#include "particles/effects_library.h"

#include "particles/entity_memory.h"

#include "platform/text.h"
#include "platform/fatal.h"

#include <cstdio>
#include <set>
#include <utility>

namespace particles {

namespace {

// Copies the plain settings only: graphs, emitters and birth time are left to the caller.
// setspawndirection runs last, so it reads the copied values rather than the defaults.
void copyEffectSettings(const tlEffect& source, tlEffect& copy) {
  copy.class_ = source.class_;
  copy.lockaspect = source.lockaspect;
  copy.SetEllipseArc(source.ellipsearc);
  copy.name = source.name;
  copy.mgx = source.mgx;
  copy.mgy = source.mgy;
  copy.emitatpoints = source.emitatpoints;
  copy.emissiontype = source.emissiontype;
  copy.effectlength = source.effectlength;
  copy.traverseedge = source.traverseedge;
  copy.endbehaviour = source.endbehaviour;
  copy.reversespawn = source.reversespawn;
  copy.distancesetbylife = source.distancesetbylife;
  copy.handlecenter = source.handlecenter;
  copy.handlex = source.handlex;
  copy.handley = source.handley;
  copy.path = source.path;
  copy.setspawndirection();
}

// setimage is used instead of a plain assignment so the copy's particle extents follow the shape.
// The bypass flags are copied rather than recomputed, so the copy skips the same graphs as its
// source without running Analyse_Emitter; SetOKToRender(0) keeps the copy from rendering.
void copyEmitterSettings(const tlEmitter& source, tlEmitter& copy) {
  copy.useeffectemission = source.useeffectemission;
  copy.setimage(source.image);
  copy.frame = source.frame;
  copy.angletype = source.angletype;
  copy.angleoffset = source.angleoffset;
  copy.angle = source.angle;
  copy.blendmode = source.blendmode;
  copy.particlesrelative = source.particlesrelative;
  copy.uniform = source.uniform;
  copy.lockedangle = source.lockedangle;
  copy.anglerelative = source.anglerelative;
  copy.handlex = source.handlex;
  copy.handley = source.handley;
  copy.name = source.name;
  copy.singleparticle = source.singleparticle;
  copy.visible = source.visible;
  copy.randomcolor = source.randomcolor;
  copy.zlayer = source.zlayer;
  copy.animate = source.animate;
  copy.randomstartframe = source.randomstartframe;
  copy.animationdirection = source.animationdirection;
  copy.colorrepeat = source.colorrepeat;
  copy.alpharepeat = source.alpharepeat;
  copy.oneshot = source.oneshot;
  copy.handlecenter = source.handlecenter;
  copy.once = source.once;
  copy.path = source.path;
  copy.SetOKToRender(0);
  copy.bypass_weight = source.bypass_weight;
  copy.bypass_speed = source.bypass_speed;
  copy.bypass_spin = source.bypass_spin;
  copy.bypass_directionvariation = source.bypass_directionvariation;
  copy.bypass_colour = source.bypass_colour;
  copy.b_red = source.b_red;
  copy.b_green = source.b_green;
  copy.b_blue = source.b_blue;
  copy.bypass_scalex = source.bypass_scalex;
  copy.bypass_scaley = source.bypass_scaley;
  copy.bypass_lifevariaton = source.bypass_lifevariaton;
  copy.bypass_framerate = source.bypass_framerate;
  copy.bypass_stretch = source.bypass_stretch;
  copy.bypass_splatter = source.bypass_splatter;
}
}  // namespace

// Destroying the library clears it, so its effects are destroyed along with it.
tlEffectsLibrary::~tlEffectsLibrary() { ClearAll(); }

void tlEffectsLibrary::AddEffect(const std::shared_ptr<tlEffect>& effect) {
  if (!effect) return;
  // Paths are upper-cased, so "sparks/glow" and "SPARKS/GLOW" are one key, and a later entry
  // overwrites an earlier one.
  effects[platform::upperText(effect->path)] = effect;
  for (auto& emitter : effect->emitters) AddEmitter(emitter);
}

void tlEffectsLibrary::AddEmitter(const std::shared_ptr<tlEmitter>& emitter) {
  if (!emitter) return;
  effects[platform::upperText(emitter->path)] = emitter;
  // Recursion alternates effect, emitter, sub-effect until a level has no children.
  for (auto& sub : emitter->effects) AddEffect(sub);
}

void tlEffectsLibrary::ClearAll() {
  name.clear();
  // Swapping first leaves the member map already empty while the destroy calls run. Only tlEffect
  // entries get destroy(); emitter entries are released when the local map goes out of scope.
  std::map<std::string, std::shared_ptr<tlEntity>> entries;
  entries.swap(effects);
  for (auto& [key, entity] : entries) {
    if (auto* effect = dynamic_cast<tlEffect*>(entity.get())) effect->destroy();
  }
  shapelist.clear();
}

std::shared_ptr<tlEffect> tlEffectsLibrary::GetEffect(std::string_view path) const {
  auto it = effects.find(platform::upperText(path));
  if (it == effects.end()) return nullptr;
  // The cast gives null when the path names an emitter, so the wrong kind reads as not found.
  return std::dynamic_pointer_cast<tlEffect>(it->second);
}

std::shared_ptr<tlEmitter> tlEffectsLibrary::GetEmitter(std::string_view path) const {
  auto it = effects.find(platform::upperText(path));
  if (it == effects.end()) return nullptr;
  return std::dynamic_pointer_cast<tlEmitter>(it->second);
}

std::shared_ptr<tlParticleManager> CreateParticleManager(int particleCount) {
  return std::make_shared<tlParticleManager>(particleCount);
}

std::shared_ptr<tlEmitter> CreateEmitter() { return makeEntity<tlEmitter>(); }

// Adds one node at frame 0 to each listed graph: for example Life 1000, SizeX and SizeY 200, alpha
// 1, and red, green and blue 255, which is white. It only points the emitter at the effect; the
// caller must still add it with addEmitter.
std::shared_ptr<tlEmitter> CreateParticle(tlEffect* effect) {
  using G = EmitterGraph;
  auto e = CreateEmitter();
  e->name = "New Particle";
  const std::pair<G, float> defaults[] = {
      {G::Amount, 1},
      {G::Life, 1000},
      {G::SizeX, 200},
      {G::SizeY, 200},
      {G::BaseSpeed, 0},
      {G::BaseSpin, 0},
      {G::BaseWeight, 0},
      {G::VelVariation, 0},
      {G::LifeVariation, 0},
      {G::AmountVariation, 0},
      {G::SizeXVariation, 0},
      {G::SizeYVariation, 0},
      {G::SpinVariation, 0},
      {G::DirectionVariation, 0},
      {G::WeightVariation, 0},
      {G::Alpha, 1},
      {G::R, 255},
      {G::G, 255},
      {G::B, 255},
      {G::ScaleX, 1},
      {G::ScaleY, 1},
      {G::Spin, 0},
      {G::Velocity, 0},
      {G::Weight, 0},
      {G::Direction, 0},
      {G::DirectionVariationOT, 0},
      {G::FrameRate, 30},
      {G::GlobalVelocity, 1},
  };
  for (auto [g, value] : defaults) e->add(g, 0, value);
  e->useeffectemission = 1;
  e->blendmode = 4;
  e->handlecenter = 1;
  e->parentEffect = effect;
  return e;
}

std::shared_ptr<tlEffect> CreateEffect(tlEmitter* parentEmitter) {
  using G = EffectGraph;
  auto fx = std::make_shared<tlEffect>();
  fx->name = "New Effect";
  const std::pair<G, float> defaults[] = {
      {G::Amount, 1}, {G::Life, 1},   {G::SizeX, 1},         {G::SizeY, 1},         {G::Velocity, 1},
      {G::Spin, 1},   {G::Alpha, 1},  {G::EmissionAngle, 0}, {G::EmissionRange, 0}, {G::Width, 1},
      {G::Height, 1}, {G::Weight, 1}, {G::Angle, 0},
  };
  for (auto [g, value] : defaults) fx->add(g, 0, value);
  // A null parent leaves the effect's parentEmitter as it was constructed.
  if (parentEmitter != nullptr) fx->parentEmitter = parentEmitter;
  fx->SetEllipseArc(360);
  fx->handlecenter = 1;
  return fx;
}

std::shared_ptr<tlEffect> CopyEffect(const std::shared_ptr<tlEffect>& effect, tlParticleManager* manager,
                                     int buildDirectory) {
  // A null source prints a single warning per process, guarded by the static flag, and returns
  // null on every call.
  if (!effect) {
    static bool warned = false;
    if (!warned) platform::printError("particles: an effect that does not exist was asked for");
    warned = true;
    return nullptr;
  }
  auto copy = makeEntity<tlEffect>();
  copy->graphs = effect->graphs;  // node lists and tables shared
  copyEffectSettings(*effect, *copy);
  // Without a manager the birth time is 0.
  copy->dob = manager != nullptr ? manager->CURRENT_TIME : 0;
  copy->assignParticleManager(manager);
  copy->SetOKToRender(0);
  // Each emitter copy in turn copies its own sub-effects with buildDirectory 0, so only this
  // top-level copy can register itself.
  for (auto& emitter : effect->emitters) copy->addEmitter(CopyEmitter(*emitter, manager));
  // Registers the copy only when buildDirectory is nonzero.
  if (buildDirectory) copy->AddEffect(*copy);
  return copy;
}

std::shared_ptr<tlEmitter> CopyEmitter(const tlEmitter& emitter, tlParticleManager* manager) {
  auto copy = CreateEmitter();
  copy->dob = manager != nullptr ? manager->CURRENT_TIME : 0;
  copy->graphs = emitter.graphs;  // node lists and tables shared
  copyEmitterSettings(emitter, *copy);
  for (auto& sub : emitter.effects) {
    // Sub-effects that copy to null are skipped, so the emitter's effect list never gets an empty
    // entry.
    if (auto subCopy = CopyEffect(sub, manager, 0)) copy->addeffect(std::move(subCopy));
  }
  return copy;
}

void CopyEffectTables(const tlEffect& source, tlEffect& target) {
  // Table pointers are assigned, so the target shares the source's compiled tables instead of
  // copying them; as_const makes the read go through the const graph access.
  for (std::size_t i = 0; i < kEffectGraphCount; ++i) target.graphs[i].table = std::as_const(source.graphs)[i].table;
}

void CopyEmitterTables(const tlEmitter& source, tlEmitter& target) {
  for (std::size_t i = 0; i < kEmitterGraphCount; ++i) target.graphs[i].table = std::as_const(source.graphs)[i].table;
}

std::shared_ptr<tlEffect> CopySubEffect(const tlEffect& effect, tlParticleManager* manager, int registerCopy) {
  auto copy = makeEntity<tlEffect>();
  // Only the Angle node list is copied; every other graph keeps the copy's own default nodes.
  copy->graph(EffectGraph::Angle).nodes = effect.graph(EffectGraph::Angle).nodes;
  copyEffectSettings(effect, *copy);
  copy->dob = manager != nullptr ? manager->CURRENT_TIME : 0;
  copy->assignParticleManager(manager);
  copy->SetOKToRender(0);
  for (auto& emitter : effect.emitters) copy->addEmitter(CopySubEmitter(*emitter, manager));
  // Tables are shared after the emitters are added, so the copy reads the source's compiled values
  // without being compiled itself.
  CopyEffectTables(effect, *copy);
  if (registerCopy) copy->AddEffect(*copy);
  return copy;
}

std::shared_ptr<tlEmitter> CopySubEmitter(const tlEmitter& emitter, tlParticleManager* manager) {
  auto copy = CreateEmitter();
  copy->dob = manager != nullptr ? manager->CURRENT_TIME : 0;
  copyEmitterSettings(emitter, *copy);
  // Sub-effects are copied the same light way and are never registered.
  for (auto& sub : emitter.effects) copy->addeffect(CopySubEffect(*sub, manager, 0));
  CopyEmitterTables(emitter, *copy);
  return copy;
}

}  // namespace particles
