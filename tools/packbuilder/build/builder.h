#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pack.h"

namespace pack {

struct BuildOptions {
  std::string outDir;
  std::string cacheDir;
  int jobs = 0;  // 0: one per core
  bool verbose = false;
};

struct BuiltAsset {
  const Asset* asset = nullptr;
  std::vector<std::uint8_t> bytes;
  bool fromCache = false;
};

// Entry names match regardless of case in the game, so two that differ only in case collide: names
// the first asset registered again, or empty.
std::string caseCollision(const Registry& registry);

// Makes every asset, taking unchanged ones from the cache and making the rest in parallel threads.
// The results keep the registry's order. Prints one progress line per made asset. Stops the program
// with a message when an asset fails (empty output, or its generator throws).
std::vector<BuiltAsset> buildAssets(const Registry& registry, const BuildOptions& options);

// Writes data.bnk (every entry encrypted with the archive password) and the files beside the
// executable into the output folder. A file is rewritten only when its bytes change. Returns false
// when writing failed.
bool writeOutputs(const std::vector<BuiltAsset>& built, const BuildOptions& options);

// Replaces the file's content when it differs (through a temporary file and a rename). True when the
// file holds `bytes` afterwards; `changed` tells whether it was written.
bool writeFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes, bool* changed = nullptr);

// FNV-1a, 64 bits, as 16 hexadecimal digits: the cache key of a text.
std::string hashHex(std::string_view text);

}  // namespace pack
