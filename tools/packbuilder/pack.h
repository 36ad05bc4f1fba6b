#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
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
  // Cheap assets (files copied from content/) skip the cache.
  bool cached = true;
};

class Registry {
 public:
  void add(Asset asset) { assets_.push_back(std::move(asset)); }
  const std::vector<Asset>& assets() const { return assets_; }

 private:
  std::vector<Asset> assets_;
};

// Each family of generators registers its assets here; main calls them all.
void registerAudioAssets(Registry& registry);       // tools/packbuilder/audio/
void registerEffectArchives(Registry& registry);    // tools/packbuilder/effects/
void registerFonts(Registry& registry);             // tools/packbuilder/fonts/
void registerFrontEndPictures(Registry& registry);  // tools/packbuilder/frontend/
// Every file under <contentDir>/data/ is packed as it stands, at its path below that folder.
void registerContentFiles(Registry& registry, const std::string& contentDir);

// A zip archive in memory, written by the game's own ZipWriter (deterministic). Entries keep their
// order; an empty password leaves them unencrypted. Empty when writing failed.
using ZipEntries = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;
std::vector<std::uint8_t> makeZip(const ZipEntries& entries, std::string_view password = {});

}  // namespace pack
