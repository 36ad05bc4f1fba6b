/*
 * Produces each named effect archive's bytes by having the particle library write the game's
 * archive of that name to a temporary file and reading the file back, then deleting it. Twelve
 * archives are registered as assets beside the executable under fx/, each built only when the
 * registry calls its make function.
 */
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "pack.h"
#include "particles/game_effects.h"

namespace pack {

namespace {
std::vector<std::uint8_t> archiveBytes(const std::string& name) {
  static std::atomic<int> counter{0};
  namespace fs = std::filesystem;
  std::error_code ec;
  // The process id and a process-wide atomic counter go into the name, so concurrent calls in one
  // process and parallel builder processes never share a temporary file.
  fs::path path = fs::temp_directory_path(ec) /
                  ("qh-fx-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".fx");
  std::vector<std::uint8_t> bytes;
  // With no archive of that name, or a failed write, the result stays empty; if several archives
  // share the name, the last one written successfully wins.
  for (const auto& archive : particles::gameEffectArchives()) {
    if (archive.name != name) continue;
    if (particles::writeEffectArchive(path.string(), archive.content)) {
      std::ifstream in(path, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  // The error-code overload never throws, even when nothing was written.
  fs::remove(path, ec);
  return bytes;
}
}  // namespace

// One archive per screen or service, beside the executable under fx/.
void registerEffectArchives(Registry& registry) {
  for (const char* name : {"infoscroll", "mousepointer", "help", "potionshelf", "matchthree", "gamemap", "trophyroom",
                           "cutscene", "alchemy", "curse", "mirrors", "amulets"}) {
    Asset asset;
    asset.path = std::string("fx/") + name + ".fx";
    asset.kind = AssetKind::EffectArchive;
    asset.destination = Destination::BesideExecutable;
    asset.version = "e1";
    // The lambda owns its copy of the name, so it stays valid however late the registry calls it.
    asset.make = [archive = std::string(name)] { return archiveBytes(archive); };
    registry.add(std::move(asset));
  }
}

}  // namespace pack
