#pragma once
// The pack's synthesised sounds and music: each recipe renders float samples for one archive entry.
#include <string>
#include <vector>

#include "audio/synth.h"

namespace pack::audio {

// Sample rates: effects are mono at kEffectRate, music stereo at kMusicRate.
constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 44100;

struct Rendered {
  int rate = kEffectRate;
  int channels = 1;
  std::vector<float> samples;  // interleaved when stereo
};

struct AudioRecipe {
  std::string path;  // entry inside data.bnk, e.g. "sounds/gui/click.ogg"
  bool music = false;
  bool looping = false;  // rendered so the last sample runs on into the first
  Rendered (*render)() = nullptr;
  // Raised when this recipe's audio changes: with the audio version it keys the recipe's build cache.
  int revision = 0;
};

// Every sound effect of the sound banks, the cut-scene incidentals and every music track.
const std::vector<AudioRecipe>& soundRecipes();
const std::vector<AudioRecipe>& musicRecipes();
// The level music of the later islands (audio/level_music.cpp).
const std::vector<AudioRecipe>& levelMusicRecipes();

}  // namespace pack::audio
