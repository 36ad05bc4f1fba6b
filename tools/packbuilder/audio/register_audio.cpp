#include "audio/audio_assets.h"
#include "audio/ogg_vorbis_writer.h"
#include "pack.h"

namespace pack {

namespace {

// Bump when shared sound or music code changes every asset; a recipe's own change raises its revision.
constexpr const char* kAudioVersion = "audio-7";

void addRecipe(Registry& registry, const audio::AudioRecipe& recipe) {
  Asset asset;
  asset.path = recipe.path;
  asset.kind = recipe.music ? AssetKind::Music : AssetKind::Sound;
  asset.destination = Destination::DataArchive;
  asset.version = recipe.revision ? std::string(kAudioVersion) + "." + std::to_string(recipe.revision) : kAudioVersion;
  auto render = recipe.render;
  const bool music = recipe.music;
  asset.make = [render, music] {
    audio::Rendered r = render();
    // Effects at a higher quality: short, and loud noisy ones (blasts, thunder) would overshoot to
    // full scale where the encoder substitutes shaped noise for them at low quality.
    return audio::encodeOggVorbis(r.samples, r.channels, r.rate, music ? 0.3f : 0.7f);
  };
  registry.add(std::move(asset));
}

}  // namespace

void registerAudioAssets(Registry& registry) {
  for (const auto& recipe : audio::soundRecipes()) addRecipe(registry, recipe);
  for (const auto& recipe : audio::musicRecipes()) addRecipe(registry, recipe);
  for (const auto& recipe : audio::levelMusicRecipes()) addRecipe(registry, recipe);
}

}  // namespace pack
