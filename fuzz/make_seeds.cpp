// Writes the seed corpus of every fuzz target: data files and small pictures, sounds, fonts and
// effect archives taken from the content pack, and user files written by the game's own writers.
//   qh-fuzz-seeds <build folder holding data.bnk and fx/> <output folder>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "services/game_stats.h"
#include "fuzz_support.h"
#include "services/player_profiles.h"
#include "level/best_times.h"
#include "services/user_files.h"
#include "level/level_types.h"
#include "platform/secrets.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "platform/zip_writer.h"

namespace fs = std::filesystem;

namespace {

// The output folder, set once by main; every seed goes into a subfolder of it named after its fuzz
// target.
fs::path outRoot;
// Counts the calls to writeSeed for the closing report, so a seed that replaces an earlier one of
// the same target and name is counted twice.
int written = 0;

// Creates the target's folder on demand and overwrites any file of the same name there, so two
// pack entries with the same base name leave only the later one.
void writeSeed(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const fs::path folder = outRoot / target;
  fs::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ++written;
}

std::string baseName(const std::string& entry) { return fs::path(entry).filename().string(); }

// Only `text` is lowered, so `end` must be given in lower case: "Music/Theme.OGG" ends in ".ogg",
// but nothing ends in ".OGG".
bool endsWith(const std::string& text, const std::string& end) {
  const std::string lower = platform::lowerText(text);
  return lower.size() >= end.size() && lower.compare(lower.size() - end.size(), end.size(), end) == 0;
}

struct Entry {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// The `count` smallest entries whose names end in `extension`.
std::vector<Entry> smallest(const std::vector<Entry>& entries, const std::string& extension, std::size_t count) {
  std::vector<Entry> found;
  for (const Entry& e : entries) {
    if (endsWith(e.name, extension)) found.push_back(e);
  }
  std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.bytes.size() < b.bytes.size(); });
  if (found.size() > count) found.resize(count);
  return found;
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qh-fuzz-seeds <build folder> <output folder>\n");
    return 2;
  }
  const fs::path build = argv[1];
  outRoot = argv[2];
  // Clears the earlier run's output, so seeds from entries since removed from the pack do not
  // linger.
  fs::remove_all(outRoot);
  const std::string pack = (build / "data.bnk").string();
  // The password is registered before the pack's entries are listed or read.
  platform::setArchivePassword(pack, platform::dataArchivePassword());

  std::vector<Entry> entries;
  for (const std::string& name : platform::archiveEntryNames(pack)) {
    // Entries that give no bytes are left out; if none is read the pack is taken as unreadable.
    if (auto bytes = platform::readArchiveEntry(pack, name)) entries.push_back({name, std::move(*bytes)});
  }
  if (entries.empty()) {
    std::fprintf(stderr, "qh-fuzz-seeds: cannot read the pack %s\n", pack.c_str());
    return 1;
  }

  // The level table, for the kind of each level file.
  level::tLevelTypes levels;
  // A pass of its own, so the loop below can find any level's kind whatever order the pack lists
  // its entries in.
  for (const Entry& e : entries) {
    if (platform::lowerText(e.name) == "leveldata/types.bin") levels.addLines(fuzz::linesOf(e.bytes.data(), e.bytes.size()));
  }

  // Data files of the pack.
  std::vector<std::uint8_t> casual;
  for (const Entry& e : entries) {
    const std::string lower = platform::lowerText(e.name);
    if (lower == "leveldata/types.bin") writeSeed("level_table", "types.bin", e.bytes);
    if (lower.starts_with("leveldata/level") && endsWith(lower, ".bin")) {
      writeSeed("level_file", baseName(e.name), e.bytes);
      writeSeed("match_three_board", baseName(e.name), e.bytes);
      writeSeed("pairs_board", baseName(e.name), e.bytes);
      // Strips the 15-character prefix and the 4-character extension: "leveldata/level73.bin" has
      // 21 characters, so substr(15, 2) gives "73".
      const std::string number = lower.substr(15, lower.size() - 15 - 4);  // "leveldata/level<N>.bin"
      // Levels the table does not list get only the three seeds above, not the seed of a kind's
      // target.
      if (const level::tLevelInfo* info = levels.ValueForKey(platform::stringToInt(number))) {
        // The kind in lower case gives the target's name, as in "level_gears".
        writeSeed("level_" + platform::lowerText(info->levelType), baseName(e.name), e.bytes);
      }
    }
    if (lower == "shop/shopnames.bin") writeSeed("shop_names", "shopnames.bin", e.bytes);
    if (lower == "scenes/characters/characters.bin" || lower == "scenes/hotspots.bin") {
      writeSeed("verb_sentence_tables", baseName(e.name), e.bytes);
    }
    if (lower == "miscdata/casual.bin") {
      writeSeed("time_trial_list", "casual.bin", e.bytes);
      // Kept for the best-times seed below; without the entry it stays empty.
      casual = e.bytes;
    }
    if (lower == "help/helpevents.bin") writeSeed("help_events", "helpevents.bin", e.bytes);
    if (lower.starts_with("mapdata/")) writeSeed("map_files", baseName(e.name), e.bytes);
    if (lower == "shop/itemlist.bin" || (lower.starts_with("miscdata/") && lower.find("shelf") != std::string::npos)) {
      writeSeed("shop_and_shelf_files", baseName(e.name), e.bytes);
    }
    if (lower == "leveldata/level73.bin") writeSeed("mirror_rooms", "level73.bin", e.bytes);
    if (lower.starts_with("scenes/") && (endsWith(lower, ".scene") || endsWith(lower, ".char") ||
                                         endsWith(lower, ".bin"))) {
      writeSeed("scene_files", baseName(e.name), e.bytes);
    }
    if (lower == "inventory/inventory.bin") writeSeed("scene_files", "inventory.bin", e.bytes);
    if (endsWith(lower, ".ini")) writeSeed("font_description", baseName(e.name), e.bytes);
  }
  for (const Entry& e : smallest(entries, ".png", 4)) writeSeed("picture", baseName(e.name), e.bytes);
  for (const Entry& e : smallest(entries, ".jpg", 2)) writeSeed("picture", baseName(e.name), e.bytes);
  for (const Entry& e : smallest(entries, ".ogg", 3)) writeSeed("ogg_sound", baseName(e.name), e.bytes);

  // Effect archives beside the executable; the smallest also seeds the zip reader.
  std::vector<Entry> effects;
  // The fx folder is optional; without it there are no effect seeds, and the zip target gets only
  // the zip made below.
  if (fs::is_directory(build / "fx")) {
    for (const auto& file : fs::directory_iterator(build / "fx")) {
      if (endsWith(file.path().string(), ".fx")) effects.push_back({file.path().filename().string(), readFile(file.path())});
    }
  }
  for (const Entry& e : smallest(effects, ".fx", 3)) writeSeed("effect_archive", e.name, e.bytes);
  for (const Entry& e : smallest(effects, ".fx", 1)) writeSeed("zip_archive", e.name, e.bytes);

  // A zip of a stored, a deflated and an encrypted entry (the password the zip target registers).
  const fs::path scratch = fs::temp_directory_path() / ("qh-fuzz-seeds-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  {
    platform::ZipWriter zip((scratch / "small.zip").string());
    zip.addEntry("stored.txt", std::string_view("ab"));
    zip.addEntry("folder/deflated.txt", std::string(200, 'q'));
    zip.addEntry("secret.bin", std::string_view("hidden hidden hidden hidden"), "fuzz-password");
    zip.finish();
  }
  writeSeed("zip_archive", "small.zip", readFile(scratch / "small.zip"));

  // User files, written by the game.
  app::tGameStats stats;
  // A fresh tGameStats gives the default settings; the second seed changes the last player and the
  // colour depth.
  writeSeed("settings", "default.bin", stats.prefsBytes());
  stats.lastPlayerUsed = {"Rowan", "0A1B-0123456789AB-CDEF0123"};
  stats.display.depth = 32;
  writeSeed("settings", "last-player.bin", stats.prefsBytes());

  writeSeed("player_index", "index", app::tPlayerProfiles::encodeIndex({{"Rowan", "0A1B-0123456789AB-CDEF0123"},
                                                                        {"Mira Fen", "0A1C-0123456789AB-CDEF0124"}}));

  app::tPlayer player;
  player.name = "Rowan";
  player.level = 12;
  player.groats = 4321;
  player.spellcasts = {3, 3, 2, 1, 0, 0, 5, 0, 0, 1};
  player.randomSeed = 777;
  player.highestCasualLevel = 7;
  player.heldItems = "3|14|27";
  player.helpItemsShown = {{"5", "5"}, {"12", "12"}};
  player.resetSceneMap();
  player.markSceneCompleted(2);
  writeSeed("save_file", "player.sav", app::tPlayerProfiles::encodePlayer(player));

  // The best-times handler is set up on the casual level list read from the pack and a file in the
  // scratch folder, and its bytes are taken before that folder is removed.
  auto cache = std::make_shared<level::tCasualLevelCache>(fuzz::linesOf(casual.data(), casual.size()));
  app::UserFiles files;
  auto handler = level::tHighScoreHandler::Init(cache, (scratch / "hiscores.bin").string(), files);
  writeSeed("best_times", "hiscores.bin", handler->fileBytes());
  fs::remove_all(scratch);

  std::printf("qh-fuzz-seeds: %d seeds in %s\n", written, outRoot.string().c_str());
  return 0;
}
