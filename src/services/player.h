#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace app {

inline constexpr int LEVEL_COUNT = 73;
inline constexpr int CASUAL_LEVEL_COUNT = 40;
inline constexpr int SPELL_COUNT = 10;  // spell ids 0..9; id 9 is the automatic shuffle

// The most groats a player can hold. One try of a level pays at most ten groats a board cell, a
// whole adventure played without a retry a few thousand; retries pay again, so the bound lies far
// beyond any real play (some million tries) and keeps every sum far from overflowing.
inline constexpr std::int64_t MAX_GROATS = 999'999'999;
// The most potions of one spell a player can carry: the shop stocks up to this many carried, and a
// fresh adventure hands out no more.
inline constexpr int MAX_SPELL_CHARGES = 3;

// `held` + `amount` within 0..MAX_GROATS, whatever either holds (no overflow).
std::int64_t addBoundedGroats(std::int64_t held, std::int64_t amount);

// One named player's progress. Exactly one player is signed in at a time (currentPlayer); the
// profile store (tPlayerProfiles) creates, loads and saves it.
class tPlayer {
 public:
  std::string name;
  std::uint8_t isNew = 0;
  std::string filename;  // the save file's name inside "players/"
  int level = 0;         // 1..LEVEL_COUNT once loaded
  std::array<int, SPELL_COUNT> spellcasts{};
  std::string heldItems;  // inventory item ids joined by "|", written from the inventory on saving
  std::map<std::string, std::string> helpItemsShown;            // help event ids (decimal text) already shown
  std::array<std::uint8_t, LEVEL_COUNT + 1> scenesCompleted{};  // [n] = 1: the scene before level n was seen
  int highestCasualLevel = 0;
  int lastCasualLevelPlayed = -1;
  std::uint8_t levelWasUnlocked = 0;                                  // not stored
  std::int64_t groats = 0;                                            // 0..MAX_GROATS
  int randomSeed = 0;                                                 // seed of the player's shop names, 1..16384
  std::array<int, CASUAL_LEVEL_COUNT + 1> casualHighScorePosition{};  // not stored
  std::uint8_t hasSavedGame = 0;
  std::uint8_t canGetExtras = 0;
  std::uint8_t isTimed = 0;

  // Potions for a fresh adventure: spells 1..8 get 3 in the unlimited-spells mode, else 0; then 3
  // Hint (0) and 3 Vanish (1) potions and the shuffle (9) = 1.
  void resetSpells();
  // Adds `amount` groats (taken off when negative), held within 0..MAX_GROATS.
  void addGroats(std::int64_t amount) { groats = addBoundedGroats(groats, amount); }
  void resetSceneMap();  // scenes 1..73 unseen
  // Scene operations ignore a level number outside 0..LEVEL_COUNT (it answers 0).
  void markSceneCompleted(int n);
  int hasSceneBeenCompleted(int n) const;  // 1 only when the stored value is exactly 1
  int hasHelpEventFired(int id) const;
  // Forgets the shown help events except those of time-trial-only messages, so adventure hints
  // show again in a new adventure. A key naming no message is forgotten too.
  void clearAdventureHelpItems();

  // Answers whether a help event id (decimal text) names a time-trial-only message; the help system
  // sets it. Unset, no message counts as time-trial-only.
  static std::function<bool(const std::string& key)> isCasualOnlyHelpEvent;
};

// The signed-in player; empty while nobody is signed in.
extern std::shared_ptr<tPlayer> currentPlayer;

// 1 while the signed-in profile's name, lower-cased, is the reserved "zephyrwick": every spell is
// refilled to 3 by resetSpells and spells are not used up.
extern std::uint8_t spellCheatMode;

}  // namespace app
