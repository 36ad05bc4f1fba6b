#pragma once
#include <string>
#include <vector>

#include "particles/effect_archive_writer.h"

namespace particles {

// The effect archives the game loads ("fx/" + name + ".fx") with every effect its screens ask for. The
// pack builder writes them; tests load them. Effects that a screen waits on (the spell build-ups run in
// the match-three spell manager) end by themselves.
struct GameEffectArchive {
  std::string name;  // "mousepointer" -> "fx/mousepointer.fx"
  EffectArchiveDescription content;
};

std::vector<GameEffectArchive> gameEffectArchives();

// The effects each archive must hold, by archive name, and the ones that must end by themselves.
struct RequiredEffect {
  const char* archive;
  const char* effect;
  bool endsByItself;
};
const std::vector<RequiredEffect>& requiredGameEffects();

}  // namespace particles
