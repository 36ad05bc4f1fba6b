#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "games/matchthree/board.h"
#include "ui/coords.h"

namespace games {

inline constexpr int SPELL_HINT = 0;
inline constexpr int SPELL_VANISH = 1;
inline constexpr int SPELL_SWAP = 2;
inline constexpr int SPELL_CHAINBREAK = 3;
inline constexpr int SPELL_ENCHANTMENT = 4;
inline constexpr int SPELL_MULTI = 5;
inline constexpr int SPELL_EXPLODE = 6;
inline constexpr int SPELL_LIGHT = 7;
inline constexpr int SPELL_SHUFFLE = 8;
inline constexpr int SPELL_AUTOSHUFFLE = 9;
inline constexpr int PLAYER_SPELLS = 9;  // the spells of the shelf, ids 0 to 8

// Where a spell's build-up effect starts.
enum class SpellPlace { HintTile, PickedTiles, BoardCentre };

struct tSpellInfo {
  const char* name;         // the potion's name ("" for the auto-shuffle)
  int tiles;                // tiles the player picks
  std::uint8_t statuses;    // bit n: a tile of status n may be picked
  const char* buildEffect;  // copied into the spell-cast manager
  const char* preEffect;    // also started in the board's manager at the centre, or nullptr
  const char* buildSound;   // of the spells bank
  SpellPlace place;
};

inline constexpr std::uint8_t kAnyStatus = 0xFF;
inline constexpr std::uint8_t kUnlocked = (1 << 1) | (1 << 2);
inline constexpr std::uint8_t kChained = (1 << 3) | (1 << 4);
inline constexpr std::uint8_t kEnchanted = 1 << 5;
inline constexpr std::uint8_t kAnyTile = kUnlocked | kChained | kEnchanted;

inline constexpr auto kSpellTable = std::to_array<tSpellInfo>({
    {"Hint", 1, kAnyStatus, "spellcast 1", nullptr, "sndGrow1", SpellPlace::HintTile},
    {"Vanish", 1, kUnlocked, "spellcast 1", nullptr, "sndGrow1", SpellPlace::PickedTiles},
    {"Swap", 2, kUnlocked, "swaptiles", nullptr, "sndGrow2", SpellPlace::PickedTiles},
    {"Chainbreak", 1, kChained, "spellcast 2", nullptr, "sndGrow2", SpellPlace::PickedTiles},
    {"Enchantment", 1, kEnchanted, "spellcast 2", nullptr, "sndGrow2", SpellPlace::PickedTiles},
    {"Multi", 1, kUnlocked, "dummymulti", "premulti", "sndGrow3", SpellPlace::BoardCentre},
    {"Explode", 1, kAnyTile, "spellcast 3", nullptr, "sndGrow3", SpellPlace::PickedTiles},
    {"Light", 2, kAnyTile, "electricbuild", nullptr, "sndElectric", SpellPlace::PickedTiles},
    {"Shuffle", 1, kAnyStatus, "dummyshuffle", "preshuffle", "sndShuffle", SpellPlace::BoardCentre},
    {"", 0, 0, "dummyautoshuffle", "preshufflebig", "sndAutoShuffle", SpellPlace::BoardCentre},
});
static_assert(kSpellTable.size() == SPELL_AUTOSHUFFLE + 1, "one row per spell id");

// The potion's name of a spell; "" for any other id.
std::string getPotionName(int id);
// Tiles the spell needs picked: 2 for Swap and Light, 1 for the other potions, 0 otherwise.
int tilesNeeded(int spell);
// Whether a tile of `status` may be picked for `spell`.
bool canTileBeClicked(int spell, int status);

// What a spell's action asks of the level around the board. Every hook does nothing by default,
// so the actions run on a bare board in tests.
class tSpellEffects {
 public:
  virtual ~tSpellEffects() = default;
  // An effect of the level's library in the board's manager (sizeFactor 0: none), or, with
  // `castManager`, in the spell-cast manager.
  virtual void effect(const char* /*name*/, float /*x*/, float /*y*/, float /*sizeFactor*/, bool /*castManager*/) {}
  virtual void sound(const char* /*field*/, float /*volume*/, float /*rate*/) {}
  virtual void shake(int /*amount*/) {}
  // The hint stars at a tile: false when they cannot be shown now.
  virtual bool showHint(float /*x*/, float /*y*/) { return true; }
  virtual void clearArcs() {}
};

// The board, the picked cells and the level's hooks: what a spell's action works on.
struct tSpellTarget {
  matchthree::tMatchThreeBoard& board;
  std::vector<ui::tCoords>& selection;  // x = column, y = row, in click order
  tSpellEffects& fx;
  int levelStatus = 0;
  int hintX = 0;  // the Hint spell's tile position on screen
  int hintY = 0;
};

// Applies spell `id` to the board. False when it must wait (the level has ended, the hint cannot
// show) and is tried again; true when applied. The selection is emptied once applied.
bool applySpell(int id, tSpellTarget& target);

}  // namespace games
