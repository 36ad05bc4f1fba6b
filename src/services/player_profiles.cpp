/*
 * Keeps the list of named players and their save files in players/, and loads, creates, saves and
 * deletes each player's progress. The constructor reads the index through cacheData, rebuilding it
 * from the save files when it is missing or refused and adding back saves it leaves out; from then
 * on the in-memory list is what the game consults. Every index write first merges the index on
 * disk, and deletedFiles_ stops players removed this run from coming back through that merge or a
 * rebuild. Save records are written and checked field by field by encodePlayer and decodePlayer,
 * and here only loadCurrentPlayer signs a player in. Players made while saving is off live only in
 * runOnly_.
 */
#include "services/player_profiles.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "services/game_stats.h"
#include "services/notices.h"
#include "services/string_encryptor.h"
#include "services/user_files.h"
#include "platform/clock.h"
#include "platform/fatal.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace app {

// The hooks are filled in from outside; each use in this file checks that a hook is set before
// calling it, so an unset hook just skips that step.
InventoryHooks& inventoryHooks() {
  static InventoryHooks hooks;
  return hooks;
}

namespace {

std::optional<std::vector<int>> heldItemIdsOfInventory() {
  const InventoryHooks& hooks = inventoryHooks();
  // Nothing both when no hook is set and when the hook itself gives no answer; savePlayer then
  // keeps the stored item text as it is.
  return hooks.heldItemIds ? hooks.heldItemIds() : std::nullopt;
}

// Spells 0..8 are stored; the shuffle (9) is not, and decodePlayer sets it to 1.
constexpr int kSpellsStored = 9;
// A new player's highestCasualLevel; decodePlayer accepts 1..CASUAL_LEVEL_COUNT.
constexpr int CASUAL_LEVELS_AT_START = 3;
// Upper end of the shop-name seed that addPlayer draws and decodePlayer checks.
constexpr int kMaxRandomSeed = 16384;
// Compared with the lower-cased name, so any capitalisation of it turns the cheat on.
constexpr std::string_view kCheatName = "zephyrwick";

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

std::optional<std::int64_t> parseGroats(std::string_view text) {
  std::int64_t value = 0;
  // A minus sign passes here, and decodePlayer then refuses the negative count as out of range.
  if (text.empty() || text.front() == '+') return std::nullopt;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Overflow or trailing characters refuse the text: "120x" stops at 'x' and gives nothing, as
  // does a number beyond the int64 range.
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void writeCountedText(RecordWriter& out, const std::string& text) {
  // A count, then the bytes only when there are any.
  out.scrambledString(text);
}

// A held-items or help-items field: a count below 1 gives "" without bytes.
std::optional<std::string> readCountedText(platform::ReadStream& in) {
  // The count is read as a signed 32-bit value before any bytes.
  const std::int32_t count = in.readInt();
  if (in.failed()) return std::nullopt;
  // Nothing more is read for 0 or a negative count, so the stream stays lined up with the next
  // field.
  if (count < 1) return std::string();
  return readScrambledChars(in, count);
}

// The held-item ids of a save: "" or decimal ids of 1..199 joined by "|", each once (as the
// inventory writes them); nothing for any other text.
std::optional<std::vector<int>> heldItemIds(std::string_view text) {
  std::vector<int> ids;
  // Empty text is a valid empty list, not a failure.
  if (text.empty()) return ids;
  for (const std::string& piece : platform::stringSplit(text, "|")) {
    int id = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), id);
    // Example: "3|17|42" gives {3, 17, 42} in that order; "3||4" (empty piece), "3|3" (repeat),
    // "0", "+5" or " 5" each refuse the whole text.
    if (piece.empty() || ec != std::errc{} || end != piece.data() + piece.size() || id < 1 ||
        id >= HELD_ITEM_ID_LIMIT || std::find(ids.begin(), ids.end(), id) != ids.end())
      return std::nullopt;
    ids.push_back(id);
  }
  return ids;
}

// A save holds only items the game can have given by its level. When the pack's tables cannot be
// read nothing is judged: the inventory then keeps every id so that saving loses none.
bool itemsPossibleAtLevel(const tPlayer& player, std::string& why) {
  const InventoryHooks& hooks = inventoryHooks();
  if (!hooks.holdableItems || !hooks.holdableAt) return true;
  const std::optional<std::map<int, int>> holdable = hooks.holdableItems();
  if (!holdable) return true;
  // Item text that does not parse is judged as empty here; decodePlayer refuses such text for
  // every save read from disk.
  for (int id : heldItemIds(player.heldItems).value_or(std::vector<int>{})) {
    // The first id not holdable at the player's level decides, and why names that id and the
    // level.
    if (!hooks.holdableAt(*holdable, id, player.level)) {
      why = "it holds item " + std::to_string(id) + ", which no player has at level " + std::to_string(player.level);
      return false;
    }
  }
  return true;
}

// The name inside a save must be the one it was chosen by, and the index's name for its file.
bool namedAsListed(const tPlayer& player, const std::string& name, const std::string& filename,
                   const std::vector<tCachedPlayer>& list, std::string& why) {
  const auto listed =
      std::find_if(list.begin(), list.end(), [&](const tCachedPlayer& e) { return e.filename == filename; });
  // Example: a save holding "Ada" opened as "Bo" fails; opened as "Ada" it passes when the list
  // has no entry for the file or that entry's name is exactly "Ada", case included.
  if (player.name == name && (listed == list.end() || listed->name == player.name)) return true;
  why = "it holds the name of another player";
  return false;
}

const FileHolds kIndexHolds{"the list of players"};

// Built per call because the wording names the player.
FileHolds progressOf(const std::string& name) { return {"the progress of '" + name + "'", true}; }

void updateCheatMode(const std::string& name) { spellCheatMode = platform::lowerText(name) == kCheatName ? 1 : 0; }

}  // namespace

bool isSaveFileName(std::string_view filename) {
  // Uppercase hex everywhere except dashes at 4 and 17, the layout createFilename makes;
  // lower-case hex is refused.
  if (filename.size() != 26) return false;
  for (std::size_t i = 0; i < filename.size(); ++i) {
    const bool dash = i == 4 || i == 17;
    if (dash ? filename[i] != '-' : !isUpperHex(filename[i])) return false;
  }
  return true;
}

void removeLeftoverTemporaryFiles(const std::string& dataFolder) {
  // removeIn deletes only regular files whose name temporaryFileTarget maps to a target that
  // isOurs accepts; other files, folders and unmapped names are left.
  const auto removeIn = [](const std::string& folder, const auto& isOurs) {
    for (const platform::FolderEntry& entry : platform::listFolder(folder)) {
      const std::optional<std::string> target = platform::temporaryFileTarget(entry.name);
      if (entry.kind == platform::FileKind::File && target && isOurs(*target))
        platform::deleteFile(folder + entry.name);
    }
  };
  // In the data folder only temporaries of the three named files go; in players/ those of the
  // index and of save-file names.
  removeIn(dataFolder, [](const std::string& target) {
    return target == "display.bin" || target == "hiscores.bin" || target == "wallpaper.bmp";
  });
  removeIn(dataFolder + "players/",
           [](const std::string& target) { return target == "index" || isSaveFileName(target); });
}

tPlayerProfiles::tPlayerProfiles(std::string dataFolder, tGameStats& stats, UserFiles& files)
    : folder_(std::move(dataFolder)), stats_(stats), files_(files) {
  // Adds the missing slash so paths join as folder + name; an empty folder string stays empty.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
  // The index is read here, so a constructed store already holds the list or its rebuild.
  cacheData();
}

// Records are name then file name, both scrambled, with no count: decodeIndex reads pairs until
// the stream ends.
std::vector<std::uint8_t> tPlayerProfiles::encodeIndex(const std::vector<tCachedPlayer>& entries) {
  RecordWriter out;
  for (const tCachedPlayer& entry : entries) {
    out.scrambledString(entry.name);
    out.scrambledString(entry.filename);
  }
  return out.bytes();
}

std::optional<std::vector<tCachedPlayer>> tPlayerProfiles::decodeIndex(std::span<const std::uint8_t> bytes,
                                                                       std::string& why) {
  platform::ReadStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  std::vector<tCachedPlayer> entries;
  // Empty input yields an empty list rather than a failure, which cacheData then treats as an
  // empty index.
  while (!in.atEnd()) {
    std::optional<std::string> name = readScrambledString(in);
    std::optional<std::string> filename = name ? readScrambledString(in) : std::nullopt;
    // A name without its file name, or a damaged one, refuses the whole index, not just that
    // entry.
    if (!filename) {
      why = "it is short or damaged";
      return std::nullopt;
    }
    entries.push_back({std::move(*name), std::move(*filename)});
  }
  return entries;
}

void tPlayerProfiles::cacheData() {
  const std::string path = playersFolder() + "index";
  std::string why;
  bool missing = false;
  std::optional<std::vector<std::uint8_t>> bytes = files_.read(path, kIndexHolds, maxIndexFileBytes, why, missing);
  std::optional<std::vector<tCachedPlayer>> entries;
  if (bytes) entries = decodeIndex(*bytes, why);
  std::vector<tCachedPlayer> usable;
  int refusedNames = 0;
  if (entries) {
    for (tCachedPlayer& entry : *entries) {
      // Blank entries are dropped silently; entries with a file name the game never makes are
      // counted for a single report line.
      if (entry.name.empty() || entry.filename.empty()) continue;
      if (!isSaveFileName(entry.filename)) {
        ++refusedNames;
        continue;
      }
      usable.push_back(std::move(entry));
    }
    if (refusedNames > 0)
      report(path + ": " + std::to_string(refusedNames) +
             " entries with a save-file name the game never makes were dropped.");
    // One usable entry is enough to accept the index; saves it leaves out are still added back by
    // addUnlistedSaves.
    if (!usable.empty()) {
      list = std::move(usable);
      addUnlistedSaves();
      return;
    }
    // Reached when nothing usable remains: a zero-byte file, or one whose entries were all
    // dropped.
    why = bytes->empty() ? "it is empty" : "it lists no player";
  }
  // The index is missing, not a file, damaged or empty: every profile would vanish, and the next
  // index save would list only a new one. A damaged file is moved aside (not copied: a huge one is
  // never read), and the index rebuilt from the save files, each of which holds its player's name.
  const bool keptAside = platform::fileKind(path) == platform::FileKind::File && !(bytes && bytes->empty()) &&
                         platform::renameFile(path, path + ".damaged");
  // keptAside holds only for a regular, non-empty file whose rename succeeded; a missing path has
  // nothing to move and a zero-byte file stays where it is.
  if (keptAside) files_.note(path);
  const std::string state = "Player index " + path + (missing ? " missing" : " refused: " + why) +
                            (keptAside ? " (kept as index.damaged)" : "");
  // The rebuild takes each player's name from inside a save that decodes.
  list = profilesInSaveFiles();
  // With nothing to recover, a missing or zero-byte index is a fresh start and reports nothing;
  // any other refusal is reported.
  if (list.empty()) {
    if (!missing && !(bytes && bytes->empty())) report(state + "; no save file names a player.");
    return;
  }
  tellPlayer("Players Recovered", "The list of players was damaged and has been made again from the saved games.");
  // Written at once, so the next start reads the rebuilt index instead of rebuilding again.
  const bool saved = saveIndexFile();
  report(state + ". It was rebuilt from the " + std::to_string(list.size()) + " save files in the folder" +
         (saved ? "." : ", but could not be written."));
}

void tPlayerProfiles::addUnlistedSaves() {
  // An index cut at a record's end still reads well: the players after the cut would never be
  // offered again, though their saves are on disk.
  std::set<std::string> listed;
  for (const tCachedPlayer& entry : list) listed.insert(entry.filename);
  const std::vector<tCachedPlayer> unlisted = profilesInSaveFiles(listed);
  if (unlisted.empty()) return;
  list.insert(list.end(), unlisted.begin(), unlisted.end());
  // Most often a player deleted just before a crash, whose save file outlived its index entry.
  std::vector<std::string> found;
  for (const tCachedPlayer& entry : unlisted) found.push_back(entry.name);
  // Sorted so the names shown do not depend on the folder's order.
  std::sort(found.begin(), found.end());
  // A few names, so that the message stays on its page however many were found.
  constexpr std::size_t namesShown = 3;
  std::string names;
  for (std::size_t i = 0; i < found.size() && i < namesShown; ++i)
    names += (names.empty() ? "'" : ", '") + found[i] + "'";
  // Example: five players found show the first three sorted names, then "and 2 more".
  if (found.size() > namesShown) names += " and " + std::to_string(found.size() - namesShown) + " more";
  tellPlayer("Players Recovered",
             unlisted.size() == 1
                 ? "A saved player missing from the list of players was found and added back: " + names + "."
                 : "Saved players missing from the list of players were found and added back: " + names + ".");
  // Once saved, the recovered entries are listed, so the next start finds nothing unlisted and
  // gives no notice.
  const bool saved = saveIndexFile();
  report("Player index " + playersFolder() + "index left out " + std::to_string(unlisted.size()) +
         " players whose save files are in the folder. They were added back" +
         (saved ? "." : ", but the index could not be written."));
}

std::vector<tCachedPlayer> tPlayerProfiles::profilesInSaveFiles(const std::set<std::string>& skipped) const {
  std::vector<tCachedPlayer> found;
  for (const platform::FolderEntry& entry : platform::listFolder(playersFolder())) {
    // Files of players deleted this run are skipped, so a save still on disk does not bring its
    // player back.
    if (entry.kind != platform::FileKind::File || !isSaveFileName(entry.name) || deletedFiles_.contains(entry.name) ||
        skipped.contains(entry.name))
      continue;
    std::string why;
    bool missing = false;
    std::optional<std::vector<std::uint8_t>> bytes =
        files_.read(playersFolder() + entry.name, {"the saved game " + playersFolder() + entry.name, true},
                    maxSaveFileBytes, why, missing);
    // Each candidate goes through every check of decodePlayer; one that fails any of them is
    // reported and left out.
    std::optional<tPlayer> player = bytes ? decodePlayer(*bytes, why) : std::nullopt;
    if (!player || player->name.empty()) {
      report("Player save file " + playersFolder() + entry.name + " left out of the rebuilt index: " + why + ".");
      continue;
    }
    // The listed name is the one inside the save, which namedAsListed compares against on load.
    found.push_back({player->name, entry.name});
  }
  return found;
}

void tPlayerProfiles::report(const std::string& message) const {
  // The index is read at construction and again at start-up: each message once.
  if (message == lastReport_) return;
  // Only the message just before is remembered, so two messages that alternate are both printed
  // each time.
  lastReport_ = message;
  platform::printError("%s", message.c_str());
}

int tPlayerProfiles::isNameValid(std::string_view name) const {
  // Example: "  ada " trims to "ada" and gives 0 when "Ada" is listed; a blank name gives 0 too,
  // and a default best-times name gives -1 when that hook is set.
  const std::string trimmed = platform::trimText(name);
  if (trimmed.empty()) return 0;
  const std::string lowered = platform::lowerText(trimmed);
  for (const tCachedPlayer& entry : list)
    if (platform::lowerText(entry.name) == lowered) return 0;
  if (services.isDefaultBestTimeName && services.isDefaultBestTimeName(lowered)) return -1;
  return 1;
}

std::vector<std::uint8_t> tPlayerProfiles::encodePlayer(const tPlayer& player) {
  // The field order here is the record format and must match decodePlayer read for read.
  RecordWriter out;
  out.scrambledString(player.name);
  // The level and potion counts are offset by their masks in unsigned arithmetic, so the sum wraps
  // instead of overflowing a signed int; decodePlayer subtracts the same mask.
  out.int32(static_cast<std::int32_t>(static_cast<std::uint32_t>(player.level) + levelSaveMask));
  // Groats are stored as decimal text and read back through parseGroats.
  out.scrambledString(platform::stringFromInt(player.groats));
  for (int i = 0; i < kSpellsStored; ++i)
    out.int32(static_cast<std::int32_t>(static_cast<std::uint32_t>(player.spellcasts[i]) + spellSaveMask));
  out.byte(player.isNew);
  out.int32(player.randomSeed);
  out.int32(player.highestCasualLevel);
  out.byte(player.hasSavedGame);
  out.byte(player.canGetExtras);
  writeCountedText(out, player.heldItems);
  writeCountedText(out, makeStringFromHelpItemsShown(player));
  // Scene bytes for levels 1..LEVEL_COUNT only; slot 0 is never written.
  for (int n = 1; n <= LEVEL_COUNT; ++n) out.byte(player.scenesCompleted[n]);
  // isTimed comes last, and decodePlayer reads a record that stops before it as timed.
  out.byte(player.isTimed);
  return out.bytes();
}

std::optional<tPlayer> tPlayerProfiles::decodePlayer(std::span<const std::uint8_t> bytes, std::string& why) {
  platform::ReadStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  tPlayer player;
  // Set first so every early return below carries a reason; the later range checks replace it with
  // their own.
  why = "it is short or damaged";
  std::optional<std::string> name = readScrambledString(in);
  if (!name) return std::nullopt;
  player.name = std::move(*name);
  // Subtracts the mask added on save, wrapping back in unsigned arithmetic.
  player.level = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.readInt()) - levelSaveMask);
  std::optional<std::string> groatsText = readScrambledString(in);
  if (!groatsText) return std::nullopt;
  for (int i = 0; i < kSpellsStored; ++i)
    player.spellcasts[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.readInt()) - spellSaveMask);
  player.isNew = in.readByte();
  player.randomSeed = in.readInt();
  player.highestCasualLevel = in.readInt();
  player.hasSavedGame = in.readByte();
  player.canGetExtras = in.readByte();
  std::optional<std::string> held = readCountedText(in);
  if (!held) return std::nullopt;
  player.heldItems = std::move(*held);
  std::optional<std::string> help = readCountedText(in);
  if (!help) return std::nullopt;
  if (!help->empty()) player.helpItemsShown = makeHelpItemsShownFromString(*help);
  for (int n = 1; n <= LEVEL_COUNT; ++n) player.scenesCompleted[n] = in.readByte();
  // One failure test covers every fixed-width read since the groats text; the counted and
  // scrambled fields check for themselves.
  if (in.failed()) return std::nullopt;
  // A record that ends right after the scene bytes reads as timed (1) rather than failing.
  player.isTimed = in.atEnd() ? 1 : in.readByte();

  // The checks run in this order and the first failure names the reason: a save with level 0 and a
  // bad seed reports the level.
  if (player.name.empty()) {
    why = "it names no player";
    return std::nullopt;
  }
  std::optional<std::int64_t> groats = parseGroats(*groatsText);
  if (!groats) {
    why = "its coin count is not a number";
    return std::nullopt;
  }
  if (*groats < 0 || *groats > MAX_GROATS) {
    why = "its coin count is out of range";
    return std::nullopt;
  }
  player.groats = *groats;
  if (player.level < 1 || player.level > LEVEL_COUNT) {
    why = "its level is out of range";
    return std::nullopt;
  }
  if (player.highestCasualLevel < 1 || player.highestCasualLevel > CASUAL_LEVEL_COUNT) {
    why = "its highest time-trial level is out of range";
    return std::nullopt;
  }
  for (int i = 0; i < kSpellsStored; ++i) {
    if (player.spellcasts[i] < 0 || player.spellcasts[i] > MAX_SPELL_CHARGES) {
      why = "a potion count is out of range";
      return std::nullopt;
    }
  }
  if (player.randomSeed < 1 || player.randomSeed > kMaxRandomSeed) {
    why = "its shop-name seed is out of range";
    return std::nullopt;
  }
  // Only 0 and 1 pass; scenesCompleted[0] is left out because it is never stored.
  const auto isFlag = [](std::uint8_t b) { return b <= 1; };
  if (!isFlag(player.isNew) || !isFlag(player.hasSavedGame) || !isFlag(player.canGetExtras) ||
      !isFlag(player.isTimed) ||
      !std::all_of(player.scenesCompleted.begin() + 1, player.scenesCompleted.end(), isFlag)) {
    why = "a yes-or-no byte is neither 0 nor 1";
    return std::nullopt;
  }
  // Only the form of the item text is checked here; whether the items fit the level is judged on
  // load by itemsPossibleAtLevel.
  if (!heldItemIds(player.heldItems)) {
    why = "its item list is damaged";
    return std::nullopt;
  }
  // The shuffle is not stored, so every loaded player gets one.
  player.spellcasts[9] = 1;
  return player;
}

bool tPlayerProfiles::loadCurrentPlayer(const std::string& name, const std::string& filename) {
  // "|" is what deletePlayer writes as the last player used when that player is deleted, so it
  // names nobody.
  if (name == "|" || filename == "|") return false;
  const std::string path = playersFolder() + filename;
  // This reason stays only when the file name fails isSaveFileName and nothing is read; a failed
  // read or decode replaces it.
  std::string why = "its file name is not one the game makes";
  bool missing = false;
  std::optional<tPlayer> loaded;
  // A player made while saving is off comes from memory, and still faces the name and item checks
  // below.
  if (const auto kept = runOnly_.find(filename); kept != runOnly_.end()) {
    loaded = kept->second;
  } else {
    std::optional<std::vector<std::uint8_t>> bytes;
    if (isSaveFileName(filename)) bytes = files_.read(path, progressOf(name), maxSaveFileBytes, why, missing);
    if (bytes) loaded = decodePlayer(*bytes, why);
  }
  // A save that decodes can still be refused: the wrong name for its file, or items its level
  // cannot have.
  if (loaded && !(namedAsListed(*loaded, name, filename, list, why) && itemsPossibleAtLevel(*loaded, why)))
    loaded.reset();
  // On any refusal currentPlayer is left as it was, so whoever was signed in stays signed in.
  if (!loaded) {
    platform::printError("Player save file %s refused: %s. Nobody new is signed in.", path.c_str(), why.c_str());
    tellPlayer("Player Not Loaded",
               "The saved game of '" + name + "' " + (missing ? "is missing." : "is damaged and cannot be read."));
    return false;
  }
  loaded->filename = filename;
  // currentPlayer is replaced only after every check, and holds its own copy, separate from
  // runOnly_.
  currentPlayer = std::make_shared<tPlayer>(std::move(*loaded));
  stats_.lastPlayerUsed.name = currentPlayer->name;
  stats_.lastPlayerUsed.filename = currentPlayer->filename;
  stats_.savePrefs(files_);
  if (inventoryHooks().signedIn) inventoryHooks().signedIn(currentPlayer->randomSeed);
  if (services.onPlayerLoaded) services.onPlayerLoaded();
  updateCheatMode(currentPlayer->name);
  return true;
}

void tPlayerProfiles::resetPlayer(tPlayer& player) {
  // Set before resetSpells, which reads spellCheatMode to choose the refill.
  updateCheatMode(player.name);
  player.groats = 0;
  // The inventory is cleared only for the signed-in player; for another player only the stored
  // item text is cleared below.
  if (currentPlayer.get() == &player && inventoryHooks().clearHeldItems) inventoryHooks().clearHeldItems();
  player.clearAdventureHelpItems();
  player.level = 1;
  player.heldItems.clear();
  player.hasSavedGame = 0;
  player.resetSpells();
  // The name, seed, highest time-trial level and timing are kept; only adventure progress starts
  // over, and it is saved at once.
  player.resetSceneMap();
  savePlayer(player);
}

bool tPlayerProfiles::addPlayer(std::string_view name) {
  auto player = std::make_shared<tPlayer>();
  player->name = platform::trimText(name);
  player->level = 1;
  player->isNew = 1;
  player->filename = createFilename();
  player->heldItems.clear();
  player->hasSavedGame = 0;
  player->highestCasualLevel = CASUAL_LEVELS_AT_START;
  platform::seedRandom(platform::startingSeed());
  // Drawn in 1..kMaxRandomSeed, the range decodePlayer accepts.
  player->randomSeed = platform::randomIntBetween(1, kMaxRandomSeed);
  // Signed in only once its file and its index entry are written: a profile that cannot be saved
  // is not made, and the player signed in before stays. While saving is off (the player was told),
  // it is made for the run only: kept in memory, listed, and written nowhere.
  const auto written = [&] {
    // File first, then index; when the index write fails, the entry and the new file are taken
    // back so that neither outlives the other.
    if (!writeFile(player->filename, progressOf(player->name), encodePlayer(*player))) return false;
    addToIndex(player->name, player->filename);
    if (writeIndex()) return true;
    std::erase_if(list, [&](const tCachedPlayer& entry) { return entry.filename == player->filename; });
    deleteSaveFile(player->filename);
    return false;
  };
  if (!written()) {
    // With saving on, the failure is told and the player signed in before stays; lastWriteFailure
    // gives the reason when it has one.
    if (!files_.savingOff()) {
      const std::string why = platform::lastWriteFailure();
      tellPlayer("Player Not Created", "'" + player->name + "' could not be saved: " +
                                           (why.empty() ? std::string(platform::kFolderNotWritable) : why) + ".");
      return false;
    }
    // The failed attempt either never listed the player or took the entry back, so it is listed
    // exactly once here for the run.
    runOnly_.emplace(player->filename, *player);
    addToIndex(player->name, player->filename);
  }
  // Signing in goes through the normal load, so a new profile passes the same checks as a saved
  // one.
  return loadCurrentPlayer(player->name, player->filename);
}

bool tPlayerProfiles::savePlayer(tPlayer& player) {
  // Players deleted this run and file names the game never makes are not written.
  if (!isSaveFileName(player.filename) || deletedFiles_.contains(player.filename)) return false;
  // For the signed-in player the item text is rebuilt from the inventory, when it answers, before
  // anything is stored.
  if (currentPlayer.get() == &player && heldItemIdsOfInventory()) player.heldItems = updateHeldItemString();
  if (const auto kept = runOnly_.find(player.filename); kept != runOnly_.end()) {
    // A run-only player is only updated in memory and counts as saved.
    kept->second = player;
    return true;
  }
  if (writeFile(player.filename, progressOf(player.name), encodePlayer(player))) return true;
  if (files_.savingOff()) return false;  // the player was told at start-up
  const std::string why = platform::lastWriteFailure();
  tellPlayer("Game Not Saved", "The progress of '" + player.name + "' could not be saved" +
                                   (why.empty() ? std::string() : ": " + why) +
                                   ". The last saved game is kept and play goes on.");
  return false;
}

bool tPlayerProfiles::writeFile(const std::string& name, const FileHolds& holds,
                                const std::vector<std::uint8_t>& bytes) const {
  // The players folder is created owner-only before each write, so no write relies on it already
  // being there.
  platform::createFolder(playersFolder(), true, platform::FolderAccess::OwnerOnly);
  const std::string path = playersFolder() + name;
  // Checked before writing, so the message can say whether an old copy survives.
  const bool existed = platform::fileKind(path) == platform::FileKind::File;
  if (files_.write(path, holds, bytes)) return true;
  if (files_.savingOff()) return false;
  const std::string why = platform::lastWriteFailure();
  const std::string because = why.empty() ? std::string() : " (" + why + ")";
  if (existed) {
    platform::printError("%s could not be written%s; the old one is kept.", path.c_str(), because.c_str());
  } else {
    platform::printError("%s could not be created%s.", path.c_str(), because.c_str());
  }
  return false;
}

std::string tPlayerProfiles::updateHeldItemString() const {
  std::string text;
  // Example: inventory ids 3 and 17 give "3|17"; no hook or no answer gives "".
  for (int id : heldItemIdsOfInventory().value_or(std::vector<int>{})) {
    if (!text.empty()) text += '|';
    text += platform::stringFromInt(id);
  }
  return text;
}

std::string tPlayerProfiles::makeStringFromHelpItemsShown(const tPlayer& player) {
  std::string text;
  bool first = true;
  // Keys are joined in map order, which is textual, so "10" comes before "9"; the values are not
  // written.
  for (const auto& [key, value] : player.helpItemsShown) {
    if (!first) text += '|';
    text += key;
    first = false;
  }
  return text;
}

std::map<std::string, std::string> tPlayerProfiles::makeHelpItemsShownFromString(std::string_view text) {
  std::map<std::string, std::string> items;
  // Each piece becomes both key and value, and a repeated id collapses into one entry.
  for (std::string& piece : platform::stringSplit(text, "|")) items[piece] = piece;
  return items;
}

void tPlayerProfiles::deletePlayer(const std::string& name, const std::string& filename) {
  // Both name and file must match; a mismatched pair deletes nothing.
  auto found = std::find_if(list.begin(), list.end(), [&](const tCachedPlayer& entry) {
    return entry.name == name && entry.filename == filename;
  });
  if (found == list.end()) return;
  list.erase(found);
  // Recorded before the index is saved: writeIndex merges the index on disk, and this set is what
  // keeps the deleted entry from being merged back.
  deletedFiles_.insert(filename);
  // Deleting the signed-in player signs them out and drops the inventory and cheat mode with them.
  if (currentPlayer && currentPlayer->filename == filename) {
    currentPlayer.reset();
    if (inventoryHooks().dropInventory) inventoryHooks().dropInventory();
    spellCheatMode = 0;
  }
  // Settings, then index, then file: a crash between the steps leaves at worst a stray file, never
  // a last player or an index entry without its file.
  if (stats_.lastPlayerUsed.filename == filename) {
    stats_.lastPlayerUsed.name = "|";
    stats_.lastPlayerUsed.filename = "|";
    stats_.savePrefs(files_);
  }
  saveIndexFile();
  // While saving is off the folder is left as it is: the file may be another copy's to use.
  if (runOnly_.erase(filename) == 0 && isSaveFileName(filename))
    files_.remove(playersFolder() + filename, progressOf(name));
  // High scores are removed by name, the only key passed.
  if (services.removePlayerFromHighScores) services.removePlayerFromHighScores(name);
}

bool tPlayerProfiles::saveSettings() const { return stats_.savePrefs(files_); }

void tPlayerProfiles::deleteSaveFile(const std::string& filename) const {
  // Rolls back the save addPlayer wrote when its index entry could not be saved, then passes the
  // path to files_.note.
  platform::deleteFile(playersFolder() + filename);
  files_.note(playersFolder() + filename);
}

void tPlayerProfiles::addToIndex(const std::string& name, const std::string& filename) {
  // Appends with no duplicate check; the callers add only a freshly made file name.
  list.push_back({name, filename});
}

void tPlayerProfiles::mergeIndexFromDisk() {
  std::string why;
  bool missing = false;
  const std::optional<std::vector<std::uint8_t>> bytes =
      files_.read(playersFolder() + "index", kIndexHolds, maxIndexFileBytes, why, missing);
  const std::optional<std::vector<tCachedPlayer>> entries = bytes ? decodeIndex(*bytes, why) : std::nullopt;
  // An unreadable index on disk leaves the list untouched.
  if (!entries) return;
  std::set<std::string> onDisk;
  for (const tCachedPlayer& entry : *entries) onDisk.insert(entry.filename);
  // Gone from the index and from the folder: another session deleted it.
  std::erase_if(list, [&](const tCachedPlayer& entry) {
    // Dropped only when the disk index lacks it, it is not run-only and its file is gone; a player
    // whose file still exists stays listed.
    return !onDisk.contains(entry.filename) && !runOnly_.contains(entry.filename) &&
           platform::fileKind(playersFolder() + entry.filename) == platform::FileKind::Missing;
  });
  for (const tCachedPlayer& entry : *entries) {
    // Valid entries not deleted this run and not yet listed by file name are added, so players
    // made by another session appear.
    if (entry.name.empty() || !isSaveFileName(entry.filename) || deletedFiles_.contains(entry.filename)) continue;
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [&](const tCachedPlayer& mine) { return mine.filename == entry.filename; });
    if (!listed) list.push_back(entry);
  }
}

bool tPlayerProfiles::writeIndex() {
  // Merging first keeps this write from dropping players another session added since this one read
  // the index.
  mergeIndexFromDisk();
  return writeFile("index", kIndexHolds, encodeIndex(list));
}

bool tPlayerProfiles::saveIndexFile() {
  if (writeIndex()) return true;
  // Silent while saving is off.
  if (!files_.savingOff()) tellPlayer("Players Not Saved", "The list of players could not be saved.");
  return false;
}

std::string tPlayerProfiles::createFilename() {
  // 2^208 names: a clash more than a handful of times in a row means the generator is broken.
  for (int attempt = 0; attempt < 10000; ++attempt) {
    // Up to 10000 names are drawn; one is taken only when no player deleted this run used it and
    // nothing of any kind exists at its path.
    std::string name;
    for (int pair = 0; pair < 12; ++pair) {
      // Dashes before the third and ninth pairs land at positions 4 and 17, the 26-character form
      // isSaveFileName accepts.
      if (pair == 2 || pair == 8) name += '-';
      name += platform::rightText(platform::hexText(static_cast<std::uint32_t>(platform::randomIntBetween(0, 255))), 2);
    }
    if (!deletedFiles_.contains(name) && platform::fileKind(playersFolder() + name) == platform::FileKind::Missing)
      return name;
  }
  // Ends the program; reached only when every attempt was taken.
  platform::fatalError("No free player save-file name could be found.");
}

}  // namespace app
