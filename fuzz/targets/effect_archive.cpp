// An effect archive (.fx: a zip of "DATA.XML" and shape pictures), compiled as the game loads it.
#include "fuzz_support.h"
#include "particles/effect_loader.h"
#include "platform/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::closeCachedArchives();
  const std::string path = fuzz::writeTempFile(data, size, "effects.fx");
  particles::EffectLoadError error;
  particles::loadEffectsLibrary(path, 1, &error);
  return 0;
}
