// qh-packbuilder: makes the content pack. Usage:
//   qh-packbuilder --content DIR --out DIR --cache DIR [--contact-sheet FILE.png [--shots DIR]] [--jobs N] [--verbose]
// Writes data.bnk, the effect archives under fx/ and the window icon into the output folder; only
// assets whose generator changed are remade, and only files whose bytes changed are rewritten.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#include "boards/board_pictures.h"
#include "boards/level_backgrounds.h"
#include "boards/sidebar_pictures.h"
#include "build/builder.h"
#include "build/contact_sheet.h"
#include "frontend/trophy_pictures.h"
#include "hud/help_pictures.h"
#include "hud/level_services.h"
#include "hud/screen_effects.h"
#include "map/map_pictures.h"
#include "map/shop_pictures.h"
#include "puzzles/gears_pictures.h"
#include "puzzles/jigsaw_pictures.h"
#include "puzzles/puzzle_pictures.h"
#include "puzzles/solitaire_pictures.h"
#include "puzzles/tube_pictures.h"
#include "scenes/scene_people.h"
#include "scenes/scene_pictures.h"
#include "pack.h"

namespace {

void usage() {
  std::fprintf(stderr,
               "usage: qh-packbuilder --content DIR --out DIR --cache DIR [--contact-sheet FILE.png] "
               "[--shots DIR] [--jobs N] [--verbose]\n");
  std::exit(2);
}

// Pictures and songs take many buffers of megabytes, made and freed per asset. Freed memory is kept for
// the next one rather than handed back to the system, and taken again from it (a fault and a zeroing per
// page) each time.
void keepFreedMemory() {
#if defined(__GLIBC__)
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
}

// The allocator's memory in huge pages where the system allows them: a fault and a page-table entry per
// 2 MiB instead of per 4 KiB. glibc reads this setting only as a program starts, so the builder starts
// itself again with it, unless its caller set tunables of its own; if that fails it carries on as it is.
void useHugePages(char** argv) {
#if defined(__GLIBC__)
  if (std::getenv("GLIBC_TUNABLES") != nullptr) return;
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();  // keeps its name
  if (error) return;
  ::setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1);
  ::execv(self.c_str(), argv);
#else
  (void)argv;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::string content, contactSheet, shots;
  pack::BuildOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    if (arg == "--content") content = value();
    else if (arg == "--out") options.outDir = value();
    else if (arg == "--cache") options.cacheDir = value();
    else if (arg == "--contact-sheet") contactSheet = value();
    else if (arg == "--shots") shots = value();
    else if (arg == "--jobs") options.jobs = std::atoi(value().c_str());
    else if (arg == "--verbose") options.verbose = true;
    else usage();
  }
  if (content.empty() || options.outDir.empty() || options.cacheDir.empty()) usage();
  useHugePages(argv);
  keepFreedMemory();

  auto t0 = std::chrono::steady_clock::now();
  pack::Registry registry;
  try {
    pack::registerFonts(registry);
    pack::registerFrontEndPictures(registry);
    pack::registerLevelServicePictures(registry);
    pack::registerHelpPictures(registry);
    pack::registerScreenEffectPictures(registry);
    pack::registerBoardPictures(registry);
    pack::registerSidebarPictures(registry);
    pack::registerLevelBackgrounds(registry);
    pack::registerJigsawPictures(registry);
    pack::registerScenePictures(registry);
    pack::registerSceneCharacters(registry);
    pack::registerContentFiles(registry, content);
    pack::registerAudioAssets(registry);
    pack::registerEffectArchives(registry);
    pack::registerProgressGaugePicture(registry);
    pack::registerPairsPictures(registry);
    pack::registerSolitairePictures(registry);
    pack::registerTubePictures(registry);
    pack::registerGearsPictures(registry);
    pack::registerZodiacPictures(registry);
    pack::registerMirrorPictures(registry);
    pack::registerCursePictures(registry);
    pack::registerMapPictures(registry);
    pack::registerTrophyPictures(registry);
    pack::registerShopPictures(registry);
    pack::registerStoryPictures(registry);
    pack::registerMirrorFriendsCache(registry, content);
    pack::registerAmuletPictures(registry);
    pack::registerJourneyScenePictures(registry);
    pack::registerHomewardScenePictures(registry);
  } catch (const std::exception& e) {  // a family whose own table breaks its rules (the map's layout)
    std::fprintf(stderr, "packbuilder: %s\n", e.what());
    return 1;
  }
  if (const std::string collision = pack::caseCollision(registry); !collision.empty()) {
    std::fprintf(stderr, "packbuilder: %s\n", collision.c_str());
    return 1;
  }

  std::vector<pack::BuiltAsset> built = pack::buildAssets(registry, options);
  bool ok = pack::writeOutputs(built, options);
  if (!contactSheet.empty()) ok = pack::writeContactSheet(built, contactSheet, shots) && ok;
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("packbuilder: %s in %.1f s\n", ok ? "done" : "FAILED", took);
  return ok ? 0 : 1;
}
