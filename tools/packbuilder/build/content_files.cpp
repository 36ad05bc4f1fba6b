#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "games/puzzles/tubes/tube_layout.h"
#include "level/level_sections.h"
#include "platform/stream.h"
#include "pack.h"

namespace pack {

namespace {

// A level file's faults the game would play: a tube lock on no piece of the puzzle. Prints the file,
// line and fault and returns false.
bool levelFileSound(const std::string& path) {
  try {
    tubes::checkLocksOnPieces(platform::readTextLines(path).value_or(std::vector<std::string>{}), path);
  } catch (const level::tLevelFileError& e) {
    std::fprintf(stderr, "packbuilder: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace

void registerContentFiles(Registry& registry, const std::string& contentDir) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(contentDir) / "data";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return;
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().filename().string().starts_with(".")) continue;  // .keep and editor files
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  std::sort(files.begin(), files.end());  // the archive's order must not depend on the directory's
  for (const std::string& rel : files) {
    std::string full = (root / rel).string();
    registry.add({rel,
                  AssetKind::Text,
                  Destination::DataArchive,
                  {},
                  "file",
                  [full, level = rel.starts_with("leveldata/level")] {
                    std::ifstream in(full, std::ios::binary);
                    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                                    std::istreambuf_iterator<char>());
                    if (bytes.empty()) std::fprintf(stderr, "packbuilder: %s is empty or unreadable\n", full.c_str());
                    if (level && !levelFileSound(full)) bytes.clear();
                    return bytes;
                  },
                  false});
  }
}

}  // namespace pack
