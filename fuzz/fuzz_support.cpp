/*
 * Gives the fuzz targets one temp folder per process, made on first use and removed with all its
 * files at exit, and writes each input there as a whole file under the caller's name, replacing
 * the last one.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace fuzz {

namespace {

// Kept alive to the end, so the clean-up at exit can still name it.
const std::filesystem::path& tempFolder() {
  static const std::filesystem::path* folder = [] {
    auto* base = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                 ("qh-fuzz-" + std::to_string(static_cast<long>(getpid()))));
    std::filesystem::create_directories(*base);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(tempFolder(), ignored);
    });
    return base;
  }();
  return *folder;
}

}  // namespace

std::string writeTempFile(const std::uint8_t* data, std::size_t size, const char* name) {
  const std::string path = (tempFolder() / name).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // Failing to open or fully write the file aborts the run instead of passing a partial input on
  // to the reader.
  if (!f) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

}  // namespace fuzz
