#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "particles/engine.h"

namespace particles {

// The effects and emitters of one effect archive, each under its upper-cased path ("SPARKS/GLOW",
// "SPARKS/GLOW/DOT"), plus the shapes they draw. Library effects are templates: screens run copies.
class tlEffectsLibrary {
 public:
  std::map<std::string, std::shared_ptr<tlEntity>> effects;  // effects and emitters share one key space
  std::string name;
  std::vector<std::shared_ptr<TAnimImage>> shapelist;

  ~tlEffectsLibrary();
  // Registers the effect, its emitters and their sub-effects; a later entry replaces an earlier one.
  void AddEffect(const std::shared_ptr<tlEffect>& effect);
  void AddEmitter(const std::shared_ptr<tlEmitter>& emitter);
  void ClearAll();
  // Case-insensitive; nothing for a missing name or one that names the other kind.
  std::shared_ptr<tlEffect> GetEffect(std::string_view path) const;
  std::shared_ptr<tlEmitter> GetEmitter(std::string_view path) const;
};

std::shared_ptr<tlParticleManager> CreateParticleManager(int particleCount);
std::shared_ptr<tlEmitter> CreateEmitter();
// An emitter / effect with one default node per graph (handy for building effects in code).
std::shared_ptr<tlEmitter> CreateParticle(tlEffect* effect);
std::shared_ptr<tlEffect> CreateEffect(tlEmitter* parentEmitter);

// A deep copy bound to the manager and born at its clock, with its own settings and the source's node
// lists (until the copy changes one) and compiled tables shared. The copy is not yet added to the manager. Copying nothing gives
// nothing (and a warning on the standard error stream), so a missing effect name cannot crash later.
std::shared_ptr<tlEffect> CopyEffect(const std::shared_ptr<tlEffect>& effect, tlParticleManager* manager,
                                     int buildDirectory = 0);
std::shared_ptr<tlEmitter> CopyEmitter(const tlEmitter& emitter, tlParticleManager* manager);
// The light copies carried by each spawned particle: tables and settings, no node lists but the angle's.
std::shared_ptr<tlEffect> CopySubEffect(const tlEffect& effect, tlParticleManager* manager, int registerCopy);
std::shared_ptr<tlEmitter> CopySubEmitter(const tlEmitter& emitter, tlParticleManager* manager);
void CopyEffectTables(const tlEffect& source, tlEffect& target);
void CopyEmitterTables(const tlEmitter& source, tlEmitter& target);

// Seeds the generator the engine draws from (the game's one generator); for tests.
void seedParticleRandom(long seed);

}  // namespace particles
