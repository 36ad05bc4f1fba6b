#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "boards/level_backgrounds.h"
#include "games/puzzles/tubes/tube_layout.h"
#include "level/level_sections.h"
#include "level/weather.h"
#include "platform/text.h"
#include "platform/stream.h"
#include "pack.h"

namespace pack {

namespace {

// The least share of a sky its clouds must visibly cover for rain or snow to fall from it: the skies
// of fair weather read 3 to 12%, the overcast and stormy ones 22 to 51%.
constexpr float kCloudedSky = 0.2f;

// A level's weather that its background's sky cannot give: rain or snow under a sky without
// clouds, or in a room (fog drifts anywhere; thunder is heard, and its flash seen, through windows).
// Reads the keys as the game does (the last line of a key holds); throws tLevelFileError naming the
// line at fault.
void checkWeatherUnderItsSky(const std::vector<std::string>& lines, const std::string& path) {
  std::string background;
  int weather = 0, weatherLine = 0, backgroundLine = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.empty() || line.front() == '\'') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view keyText = line.substr(0, colon);
    if (i == 0 && keyText.starts_with("\xEF\xBB\xBF")) keyText.remove_prefix(3);
    const std::string key = platform::upperText(keyText);
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
    if (key == "WEATHERTYPE") {
      weather = platform::stringToInt(value);
      weatherLine = static_cast<int>(i) + 1;
    } else if (key == "BACKGROUNDFILE") {
      background = value;
      backgroundLine = static_cast<int>(i) + 1;
    }
  }
  const int falling = weather & (level::WEATHER_RAIN | level::WEATHER_SNOW);
  if (falling == 0 || background.empty()) return;
  const std::optional<float> clouds = levelBackgroundCloudShare(background);
  if (!clouds) {
    throw level::tLevelFileError(path, backgroundLine, "BACKGROUNDFILE",
                                 background + " is none of the level backgrounds the pack draws");
  }
  if (*clouds >= kCloudedSky) return;
  std::string what;
  for (auto [bit, name] : {std::pair{level::WEATHER_RAIN, "rain"}, {level::WEATHER_SNOW, "snow"}})
    if (falling & bit) what += (what.empty() ? "" : " and ") + std::string(name);
  char share[16];
  std::snprintf(share, sizeof share, "%.0f%%", *clouds * 100);
  throw level::tLevelFileError(path, weatherLine, "WEATHERTYPE",
                               what + " under the sky of " + background + ", which holds no clouds to give it (" +
                                   share + " of it clouded, " + std::to_string(static_cast<int>(kCloudedSky * 100)) +
                                   "% needed)");
}

// A level file's faults the game would play: a tube lock on no piece of the puzzle, weather its sky
// cannot give. Prints the file, line and fault and returns false.
bool levelFileSound(const std::string& path) {
  try {
    const std::vector<std::string> lines = platform::readTextLines(path).value_or(std::vector<std::string>{});
    tubes::checkLocksOnPieces(lines, path);
    checkWeatherUnderItsSky(lines, path);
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
