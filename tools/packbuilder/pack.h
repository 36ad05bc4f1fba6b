#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pack {

enum class AssetKind { Image, Sound, Music, Font, Text, Binary, EffectArchive, Icon };

// Where an asset goes: an entry of data.bnk (encrypted with the archive password), or a file beside the
// executable (fx/*.fx, the icon, the splash archive).
enum class Destination { DataArchive, BesideExecutable };

// For pictures: the cell size and frame count the game cuts the picture with (0 = the whole picture).
struct FrameLayout {
  int cellWidth = 0;
  int cellHeight = 0;
  int frames = 1;
};

struct Asset {
  std::string path;  // entry name inside data.bnk ("gfx/title.png"), or a path relative to the output folder
  AssetKind kind = AssetKind::Binary;
  Destination destination = Destination::DataArchive;
  FrameLayout layout;
  // Changes whenever the generator's output would change; with the path it keys the build cache, so only
  // what changed is remade. Bump it when you change a generator.
  std::string version = "1";
  std::function<std::vector<std::uint8_t>()> make;  // deterministic: the same bytes on every run
};

class Registry {
 public:
  void add(Asset asset) { assets_.push_back(std::move(asset)); }
  const std::vector<Asset>& assets() const { return assets_; }

 private:
  std::vector<Asset> assets_;
};

// Each family of generators registers its assets here; main calls them all.
void registerAudioAssets(Registry& registry);     // tools/packbuilder/audio/
void registerEffectArchives(Registry& registry);  // tools/packbuilder/effects/

}  // namespace pack
