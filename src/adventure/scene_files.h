#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/text_cutter.h"

namespace adventure {

// Scene object ids: one integer space for everything the player can point at in a scene.
inline constexpr int ITEM_ID_LIMIT = 200;     // items: 1..199 (0 means "not picked")
inline constexpr int HOTSPOT_ID_FIRST = 200;  // hotspots: 200..999
inline constexpr int HOTSPOT_ID_LAST = 999;
inline constexpr int PLAYER_CHARACTER_ID = 1001;  // characters: above 1000; the hero

// Verbs of a sentence (tStringBuilder::mode and tWinAction::action).
inline constexpr int VERB_NONE = 0;
inline constexpr int VERB_ATTACK = 1;
inline constexpr int VERB_LOOKAT = 2;
inline constexpr int VERB_GIVE = 3;
inline constexpr int VERB_USE = 4;

// A key line split at every ":": the key upper-cased, the value (piece 1) as written; text after
// a second colon is dropped. `hasValue` is false for a line without a colon.
struct KeyLine {
  std::string key;
  std::string value;
  bool hasValue = false;
};
KeyLine splitKeyLine(std::string_view line);

// True when the line upper-cased is exactly the tag (nothing trimmed).
bool isTag(std::string_view line, std::string_view tag);

// One entry of a scene's win actions: verb and object ids; a new entry is all -1.
struct tWinAction {
  int action = -1;
  int param1 = -1;
  int param2 = -1;
  int line = 0;  // the file line of its ACTION
};

// One phrase line of a dialogue section: speaker (character number or command word) and text.
struct tPhraseLine {
  std::string speaker;
  std::string text;
  int line = 0;
};

// What a scene file says, before anything is loaded from it. The optional sections are empty
// optionals when the file lacks them (a scene that loads always has its win actions).
struct tSceneFile {
  int helpID = 0;
  std::uint8_t fairyAvatar = 0;
  std::uint8_t hideInventory = 0;
  std::uint8_t isProlog = 0;
  std::string sceneTitle;
  std::array<std::string, 2> background;  // file names under scenes/backgrounds/, "" for none
  std::array<std::string, 2> altBackground;
  std::array<std::string, 2> characterFront;  // character file names without ".char", "" for none
  std::array<std::string, 2> characterBack;
  std::array<int, 2> characterXPos{};
  int weatherType = 0;
  std::string musicFile;
  std::string incidentalList;
  std::vector<tPhraseLine> dialogue;
  std::vector<tPhraseLine> postDialogue;
  std::optional<std::vector<tWinAction>> winAction;
  int winActionLine = 0;                                    // the file line of [WINACTION]
  std::optional<std::vector<std::string>> backgroundCache;  // picture names as written
  std::optional<std::vector<std::string>> hotspotList;      // hotspot ids as decimal text
  std::vector<int> hotspotLines;                            // the file line of each

  bool charExists(int slot) const { return !characterFront[slot].empty() || !characterBack[slot].empty(); }
};

// The most names a scene's CACHESOUNDS may list: each distinct name is looked up once (and a sound
// of the pack decoded once), so a list this long loads in about a quarter second on one core.
inline constexpr std::size_t kMostCachedSounds = 250'000;
// The longest SCENETITLE in bytes: the header draws every glyph of it in each frame and lays it out
// in the frame the name changes, which at this length takes about a quarter second on one core.
inline constexpr std::size_t kLongestSceneTitle = 3'500'000;

// Reads a scene file's lines. Refused (nothing, with the reason in `error`) are a file that ends
// before a section's closing tag (or before "[DIALOG]") and a dialogue line without a colon; and,
// naming the line and key: a header number that is no number or lies outside its range (WEATHERTYPE,
// HELPID, XPOS1 and XPOS2 take any int); a SCENETITLE longer than kLongestSceneTitle bytes or a
// CACHESOUNDS listing more than kMostCachedSounds names; a win action whose ACTION is not
// a verb 0..4, whose PARAM1 or PARAM2 is not a whole number 0..99999, whose verb's objects are not
// object ids (1..999 or above 1000) or a hotspot the scene does not list, or whose ACTION 0 (won by
// AUTOSTART) names an object; and a scene that no act can win: one without a [WINACTION] section,
// with an empty one, or whose entries are all ACTION 0 while its dialogue has no AUTOSTART line.
// Dialogue lines are taken as written: a speaker that is no command is spoken, and a command naming
// what the scene lacks (an unknown item or sound, a view or slot without its picture or character)
// does nothing when it runs. Hotspot list entries are kept as the plain decimal text of their
// number.
std::optional<tSceneFile> parseSceneFile(const std::vector<std::string>& lines, std::string* error);

// What a scene's item commands and win actions may name besides itself: the item table's ids (not
// judged when unknown), the hotspot table's ids and the ids of the scene's characters.
struct tSceneObjects {
  std::optional<std::vector<int>> items;
  std::vector<int> hotspots;
  std::vector<int> characters;
};

// Why a read scene could not be won, or "": a win action's object that is not an item of the table,
// a hotspot of the hotspot table or one of the scene's characters ("line 40: PARAM2 is 1003, which
// is not a character of this scene").
std::string checkSceneObjects(const tSceneFile& scene, const tSceneObjects& objects);

// The hotspot list entries that the hotspot table lacks, one note each naming its line; they are
// skipped when the scene's hotspots are made clickable.
std::vector<std::string> unknownHotspots(const tSceneFile& scene, const std::vector<int>& hotspots);

// The keys of a character file.
struct tCharacterParams {
  int id = 0;
  std::string imagePath;
  int cellsTall = 0;
  int cellsWide = 0;
  int cellSize = 0;
  float scale = 0;
  std::uint8_t transparent = 0;  // the low 8 bits of the value; non-zero draws a ghost
};

// A character's grid: every cell is drawn and registered for the pointer in each frame, and a grid
// this many cells a side, two characters standing, takes the first frame (each cell made ready to
// draw) to about a quarter second on one core.
inline constexpr int kMostCharacterCells = 160;
// A cell's side: the grid's extent, cells a side times cell size, stays within an int.
inline constexpr int kMostCellSize = std::numeric_limits<int>::max() / kMostCharacterCells;
// SCALE, as a level piece's: any size or mirrored; 0 draws nothing.
inline constexpr double kMostCharacterScale = 15'625;

// Reads a character file's lines. An id not above 1000, no picture, a cell grid that is empty or
// larger than kMostCharacterCells a side, a cell larger than kMostCellSize or a SCALE beyond
// kMostCharacterScale either way is refused with the reason (and the line) in `error`. A grid the
// picture does not hold leaves the character without picture.
std::optional<tCharacterParams> parseCharacterFile(const std::vector<std::string>& lines, std::string* error);

// One clickable rectangle of the hotspot table.
struct tHotSpot {
  int id = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  std::string name;
  std::vector<ui::tTextLine> Description;  // the description wrapped at 550 units, scale 0.35
  std::string descriptionText;             // the description as written
};

// Reads the hotspot table "id|x|y|w|h|name|description" into a map by decimal id; a later record
// with the same id replaces the earlier one. Records with an id outside 200..999, fewer than five
// fields or a rectangle not on the 800 x 600 screen are skipped, each named in `problems` (when
// given).
std::map<std::string, tHotSpot> parseHotspotTable(const std::vector<std::string>& lines,
                                                  std::vector<std::string>* problems = nullptr);

// One record of the item table or of the character name table: "id|name|description".
struct tNamedObject {
  int id = 0;
  std::string name;
  std::string description;
};

// Reads an "id|name|description" table into a map by decimal id, keeping records whose id lies in
// first..last (others are named in `problems`). A later record with the same id wins.
std::map<std::string, tNamedObject> parseNameTable(const std::vector<std::string>& lines, int first, int last,
                                                   std::vector<std::string>* problems = nullptr);

// The level numbers of the scene list: the first line's "|"-separated pieces that are plain
// decimal numbers from 1 to `lastLevel`; other non-empty pieces are skipped, each named in
// `problems` (when given).
std::vector<int> parseSceneList(const std::vector<std::string>& lines, int lastLevel,
                                std::vector<std::string>* problems = nullptr);

}  // namespace adventure
