#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/player.h"
#include "services/run_object.h"
#include "services/user_files.h"

namespace app {

class tGameStats;

// Held item ids in a save are 1..HELD_ITEM_ID_LIMIT - 1.
inline constexpr int HELD_ITEM_ID_LIMIT = 200;

// What the profile store asks of the signed-in player's inventory, which lives in a module above
// the services. The inventory's module installs these when it is loaded; each may be unset, and
// then the profiles behave as if there were no inventory (held items stay as the save's text).
struct InventoryHooks {
  // Item id -> the first level a player can hold it, from the pack's tables; nothing when those
  // cannot be read (no save is then refused for its items).
  std::function<std::optional<std::map<int, int>>()> holdableItems;
  // Whether the item can be held at that level, given the table above.
  std::function<bool(const std::map<int, int>& holdable, int id, int level)> holdableAt;
  // After a sign-in: makes the player's inventory and generates the shop names from the seed.
  std::function<void(std::int64_t seed)> signedIn;
  // The inventory's held item ids in order; nothing when there is no inventory.
  std::function<std::optional<std::vector<int>>()> heldItemIds;
  // Empties the inventory's held items (when there is one).
  std::function<void()> clearHeldItems;
  // Drops the inventory (its player was deleted).
  std::function<void()> dropInventory;
};
InventoryHooks& inventoryHooks();

// One entry of the player index.
struct tCachedPlayer {
  std::string name;
  std::string filename;
};

// True for a save-file name of the only form the game makes: "HHHH-HHHHHHHHHHHH-HHHHHHHH", upper-case
// hexadecimal digits. Names from the index or the settings are used only when this holds.
bool isSaveFileName(std::string_view filename);

// Removes the temporary files that interrupted saves left in the data folder and its "players"
// folder: only those of the game's own files (settings, best times, wallpaper, index, saves). Call
// it only while this run holds the folder's lock, so no other run's write is in flight.
void removeLeftoverTemporaryFiles(const std::string& dataFolder);

// Added to the level and to each spell count on saving, taken off on loading (32-bit wrap-around).
// Every save file is read with the values it was written with: never change them.
inline constexpr std::uint32_t levelSaveMask = 0x2C4F1A7Bu;
inline constexpr std::uint32_t spellSaveMask = 0x51E3D869u;

// The largest a save file and the index can be (a save holds a short name, a few hundred item and
// help ids; the index some fifty bytes a profile). A larger file is refused unread.
inline constexpr std::uint64_t maxSaveFileBytes = 64 * 1024;
inline constexpr std::uint64_t maxIndexFileBytes = 1024 * 1024;

// The profile store: the player index "players/index" (records of scrambled name and scrambled save
// file name, to the end of the file) and each profile's save file "players/<filename>", in the data
// folder. Save file, little-endian: scrambled name; int32 level + levelSaveMask; groats as a
// scrambled decimal text; 9 x int32 spell count + spellSaveMask (spells 0..8); byte isNew; int32
// randomSeed; int32 highestCasualLevel; byte hasSavedGame; byte canGetExtras; int32 n then n
// scrambled bytes of heldItems (bytes only when n > 0); the same for the help items shown, joined by
// "|"; 73 scene bytes (levels 1..73); byte isTimed (optional, 1 when missing).
//
// Every file is written whole and atomically, so an interrupted save keeps the old file. A file
// that is short, damaged, too large or out of range is refused with a message on the standard error
// stream and the previous state is kept; what the player must know is also told to them
// (app::tellPlayer).
class tPlayerProfiles {
 public:
  // What the profile store asks of other services; each may be left unset.
  struct Services {
    // True when the lower-cased, trimmed name is one of the default best-time names.
    std::function<bool(const std::string& loweredName)> isDefaultBestTimeName;
    // Removes a deleted player's rows from the best-time tables.
    std::function<void(const std::string& name)> removePlayerFromHighScores;
    // Runs after a player is signed in and the inventory made (the shop names are generated here).
    std::function<void()> onPlayerLoaded;
  };

  // `dataFolder` ends in "/"; `stats` receives the last player and is saved on each sign-in; every
  // file is read and written through `files`, which must outlive the store. Construction reads the
  // index.
  tPlayerProfiles(std::string dataFolder, tGameStats& stats, UserFiles& files);

  std::vector<tCachedPlayer> list;
  Services services;

  // Reads the index into `list`. Records with an empty field or a file name the game never makes
  // are dropped. An index that is missing, not a file, damaged, too large or that lists nobody is
  // rebuilt from the save files in "players/" (each holds its player's name), and the player is
  // told; a damaged one is first copied to "players/index.damaged". Without save files: no profiles.
  // A readable index gets back every readable save it does not list (told the same way).
  void cacheData();
  // 0 when the trimmed name is empty or taken (case-insensitively), -1 for a default best-time
  // name, else 1.
  int isNameValid(std::string_view name) const;
  // Signs in the profile: reads its save file into a new currentPlayer, remembers it in the settings
  // (and saves them), makes the inventory and sets the unlimited-spells mode. Does nothing for "|".
  // A missing, unreadable or damaged save file, or a file name the game never makes, is refused and
  // the player told: currentPlayer and the settings stay as they were. So is a save whose name is
  // not `name` or not the index's name for its file, or that holds an item the game cannot have
  // given by the save's level (InventoryHooks::holdableItems). True when signed in.
  bool loadCurrentPlayer(const std::string& name, const std::string& filename);
  // A fresh adventure for the player; time-trial progress, canGetExtras and isTimed are kept.
  void resetPlayer(tPlayer& player);
  // Creates a profile from the name, saves it, adds it to the index and signs it in. When its file
  // or the index cannot be written the profile is not made (nothing of it stays), the player
  // signed in before stays, the player is told, and the result is false. While saving is off the
  // profile is made for the run only: listed and signed in, kept in memory, saved nowhere.
  bool addPlayer(std::string_view name);
  // Writes the player's save file (after taking heldItems from the inventory when the player is
  // currentPlayer). A profile deleted in this session is never written again. A profile made for
  // the run only is kept in memory instead (true). False when refused or not written (the player
  // is told).
  bool savePlayer(tPlayer& player);
  // The ids of the inventory's held items joined by "|"; "" when empty or without inventory.
  std::string updateHeldItemString() const;
  static std::string makeStringFromHelpItemsShown(const tPlayer& player);
  static std::map<std::string, std::string> makeHelpItemsShownFromString(std::string_view text);
  // Removes the first entry whose name and file name both match exactly: rewrites the index,
  // deletes the save file (not while saving is off) and the player's best times. Deleting the signed-in profile signs nobody
  // in and forgets it as the last player.
  void deletePlayer(const std::string& name, const std::string& filename);
  void addToIndex(const std::string& name, const std::string& filename);
  // Writes the index merged with the one on disk (mergeIndexFromDisk), so a player that another
  // session listed is never dropped. False, and the player told, when it cannot be written.
  bool saveIndexFile();
  // Takes into `list` what the index on disk holds beyond it: players another session added join
  // the end, players another session deleted (neither listed there nor with a save file) leave,
  // and players this session deleted stay out. A missing or damaged index on disk changes nothing.
  void mergeIndexFromDisk();
  // A new save-file name for which no file exists in "players/".
  std::string createFilename();

  // Saves the settings (tGameStats::savePrefs) through the store's user files.
  bool saveSettings() const;
  UserFiles& files() const { return files_; }

  const std::string& dataFolder() const { return folder_; }
  std::string playersFolder() const { return folder_ + "players/"; }

  // The file formats, for tests and tools. The decoders return nothing and set `why` for a file
  // they refuse. A save holds what the game itself can make: a name, level 1..LEVEL_COUNT, groats
  // 0..MAX_GROATS, 0..MAX_SPELL_CHARGES potions of each spell, held items as distinct ids 1..199,
  // time-trial level 1..40, seed 1..16384 and flags of 0 or 1.
  static std::vector<std::uint8_t> encodePlayer(const tPlayer& player);
  static std::optional<tPlayer> decodePlayer(std::span<const std::uint8_t> bytes, std::string& why);
  static std::vector<std::uint8_t> encodeIndex(const std::vector<tCachedPlayer>& entries);
  static std::optional<std::vector<tCachedPlayer>> decodeIndex(std::span<const std::uint8_t> bytes, std::string& why);

 private:
  // The profiles named by the readable save files of "players/", in file-name order, less those in
  // `skipped`.
  std::vector<tCachedPlayer> profilesInSaveFiles(const std::set<std::string>& skipped = {}) const;
  // Adds to `list` every readable save of "players/" that it does not name, tells the player and
  // writes the index.
  void addUnlistedSaves();
  // Writes a file of "players/" (made when missing); false, with a message on the standard error
  // stream, when it cannot be written.
  bool writeFile(const std::string& name, const FileHolds& holds, const std::vector<std::uint8_t>& bytes) const;
  // Removes a save file of "players/" that this run has just made, noting it gone (UserFiles::note),
  // even once saving is off: it is this run's own.
  void deleteSaveFile(const std::string& filename) const;
  // mergeIndexFromDisk, then the index written; false when it cannot be.
  bool writeIndex();
  // A message on the standard error stream, unless it repeats the last one.
  void report(const std::string& message) const;

  std::string folder_;
  mutable std::string lastReport_;
  tGameStats& stats_;
  UserFiles& files_;
  std::set<std::string> deletedFiles_;
  // Players made while saving was off, by file name: listed and signed in from here, never written.
  std::map<std::string, tPlayer> runOnly_;
};

// The run's profile store, made by start-up.
inline RunObject<tPlayerProfiles> playerProfiles{"The player profiles"};

}  // namespace app
