#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "level/level_sections.h"
#include "ui/color.h"

namespace level {

struct tLevelInfo;
class tLevelParameters;

// The parameter records a level file fills. Plain data; every field not named by the level file
// keeps its default. Times marked "tenths" are read in seconds and stored in tenths of a second.
struct tMatchThreeParameters {
  int _m3numberoftiles = 0;  // number of `items` entries - 1
  int fillAttempts = 0;
  std::vector<int> items;
  int tipDelay = 0;  // tenths
  float groatpercent = 0;
  int groatbias = 0;
};

struct tCandleTimerParameters {
  std::uint8_t candleType = 0;
  int candleX = 0;
  int candleY = 0;
  int candleTime = 0;  // seconds
};

struct tTubeParameters {
  int tempStart = 0;
  int tempEnd = 0;
  float tempSpeed = 0;
  float blobSpeed = 0;
  int emitterSpeed = 0;
  int thermometerX = 0;
  int thermometerY = 0;
  int thermometerAngle = 0;
};

struct tPuzzleParameters {
  std::string jigsawFile;
  std::string previewFile;
};

struct tSolitaireParameters {
  int boardX = 0;
  int boardY = 0;
  float boardScale = 0;
  int pegsRequired = 0;
  int boardWidth = 0;
  int boardHeight = 0;
  int boardType = 0;
};

struct tPairsParameters {
  int numRunes = 0;
  float runeSize = 0;
  int objectCount = 0;  // set by the pairs screen from its own section
  int pairsmode = 0;
};

struct tCurseParameters {
  int numCurseBlobs = 0;
  float percentRequired = 0;
  int spellCastsRemaining = 0;
  float minSpeed = 0;
  float maxSpeed = 0;
  int deathTime = 0;  // tenths
  float blobsize = 0;
};

struct tZodiacTilesParameters {
  int gridWidth = 0;
  int gridHeight = 0;
  int startX = 0;
  int startY = 0;
  int showNext = 0;
  int numberOfImages = 0;
  ui::tColor materialColor;
  double percentRequired = 0;
  int tipDelay = 0;  // tenths
};

struct tMirrorParameters {};

struct tGearsParameters {
  std::string winAnimFile;
  std::uint8_t winAnimPlayOnce = 0;
  float winAnimSpeed = 0;
};

struct tGeneralParameters {
  std::string levelName;  // the level table's name
  std::string backgroundfile;
  int weatherType = 0;  // weather bits: 1 fog, 2 rain, 4 thunder, 8 snow
  std::string musicFile;
};

struct tElectricParameters {
  int RED = 0;
  int Green = 0;
  int Blue = 0;
};

// How a key's value is written and which values keep a level loadable, playable and winnable. One
// row per key, used by every kind that reads the key. A Byte is an integer kept to its low 8 bits.
enum class tValueForm { Text, Integer, Byte, Real, IntegerList };

struct tKeyRange {
  std::string_view key;
  tValueForm form;
  double lo = 0;  // inclusive bounds of the value (of each entry of a list)
  double hi = 0;
  bool required = false;  // a level of a kind that reads the key must give it
  int minCount = 0;       // entries of a list
  int maxCount = 0;
};

// The row of `key` (upper case), or nullptr for a key without a range.
const tKeyRange* keyRange(std::string_view key);
// One row of the level key table: the key's range (its form alone when any value is kept) and
// whether every level reads it (else the kinds that name it do).
struct tLevelKeyRow {
  const tKeyRange* range;
  bool everyLevel;
  bool ranged;
};
// Every row of the level key table, in its order.
std::vector<tLevelKeyRow> levelKeyRows();
// The keys a level of `kind` (upper case) reads: the common keys, then those registered for the
// kind, in the table's order. A kind nothing registered reads the common keys only.
std::vector<std::string_view> keysOfKind(std::string_view kind);
// Makes a level of the level table's keyword `keyword` read `keys` beyond the common keys (the games
// layer registers each kind's row). A key two kinds read is kept in the record its row names for the
// kind. Throws std::invalid_argument for a key that has no row, a common key, keys kept in two
// records, a key two kinds read whose row names no record of the kind, or keys for an empty
// keyword; registering a keyword again replaces its keys.
void registerLevelKeys(std::string_view keyword, std::span<const std::string_view> keys);
// The value `values` keeps for `key` in a level of `kind` (upper case), written as a level file's
// line would give it (seconds for a time kept in tenths); nothing when such a level does not read
// the key. Of a default tLevelParameters: what a level keeps when its file has no line of the key.
std::optional<std::string> keptValue(const tLevelParameters& values, std::string_view key, std::string_view kind);
// Why `value` does not fit `range` ("is 20; it must be 0 to 0.9"), or "".
std::string checkValue(const tKeyRange& range, std::string_view value);
// Why a value already read lies outside `key`'s range ("PAIRSMODE is 0; it must be 1 to 3"), or "".
std::string rangeProblem(std::string_view key, double value);
// The same for a number read from a section: a whole number when `whole`. "" when it fits.
std::string checkNumber(std::string_view value, double lo, double hi, bool whole);

struct tFrameParameters {
  int xOrigin = 0;
  int yOrigin = 0;
  int Width = 800;
  int Height = 600;
};

// The current level's parameters, read from "leveldata/level<N>.bin": lines "KEY:value", "'" in the
// first column starting a comment. The key is the text before the first ":" upper-cased; the value
// is everything after it, untrimmed. Every line is compared with the common keys and then with the
// keys of the level's kind (from the level table), sections included; the last occurrence wins.
// Numbers are read leniently (leading blanks, a sign, "$" or "%", up to the first other character;
// no number reads as 0), a byte keeps the low 8 bits; the range of a key judges the value stored.
class tLevelParameters {
 public:
  tMatchThreeParameters matchThree;
  tCandleTimerParameters candleTimer;
  tGearsParameters gears;
  tTubeParameters tubes;
  tPuzzleParameters jigsaw;
  tSolitaireParameters solitaire;
  tPairsParameters pairs;
  tCurseParameters curse;
  tZodiacTilesParameters zodiac;
  tMirrorParameters mirror;
  tGeneralParameters general;
  tElectricParameters electric;
  tFrameParameters gameFrame;
  // Whether the level file was found, and the names of its bracketed sections that are closed
  // ("[CUSTOM]" ... "[/CUSTOM]" gives "CUSTOM"), upper-cased, in file order.
  bool fileFound = false;
  std::vector<std::string> sections;
  // The first value of the file whose stored value lies outside its key's range
  // ("line 12: PAIRSMODE is 0; it must be 1 to 3"), or "".
  std::string problem;

  bool hasSection(std::string_view name) const;
  // The 1-based line of the key's occurrence that applied, 0 when the file does not give it.
  int lineOf(std::string_view key) const;
  // "line N: KEY", or "KEY" when the file does not give it: the start of a message about the key.
  std::string where(std::string_view key) const;
  // `problem` (a kind's message about its values, opening with the key's name, possibly after the
  // file's name) with the line of that key put first: "line 9: BOARDX is ...".
  std::string located(std::string_view problem) const;
  // The error of file `file` that `problem` states: it opens with the key at fault, after "line N: "
  // or not; without a line given, the line of the key's occurrence that applied.
  tLevelFileError error(std::string file, std::string_view problem) const;
  // `error` with the line of its key's occurrence that applied when it gives no line.
  tLevelFileError located(const tLevelFileError& error) const;
  // The first key the level's kind needs that the file does not give ("CANDLETIME is missing"),
  // the candle's keys only when `candle`; "" when none is missing.
  std::string missingKey(bool candle) const;

  // Reads level `levelNumber`'s file through the level table `levelTypes`. A missing file gives the
  // defaults; a level missing from the table gives the defaults with no kind keys and no name, and
  // a message on the standard error stream.
  static std::shared_ptr<tLevelParameters> Create(int levelNumber);
  // The same from given lines (nothing: no file) and table row (nullptr: not in the table).
  static std::shared_ptr<tLevelParameters> createFrom(const std::optional<std::vector<std::string>>& lines,
                                                      const tLevelInfo* info);

  // Applies one line of a level file for the level kind `kind` (upper case); `lineNumber` (1-based)
  // names the line in a problem.
  void applyLine(std::string_view line, std::string_view kind, int lineNumber = 0);

 private:
  std::string kind_;
  std::vector<std::pair<std::string, int>> keyLines_;
};

// The name of level `levelNumber`'s file in the pack: "leveldata/level<N>.bin".
std::string levelFileName(int levelNumber);
// The lines of level `levelNumber`'s file as platform::readTextLines gives them (from the folder set
// by setLevelFileFolder when one is set, else from the pack); nothing when it cannot be read.
std::optional<std::vector<std::string>> readLevelFile(int levelNumber, bool* loneCarriageReturns = nullptr);
// The same for a level screen's own sections; throws tLevelFileError naming the file when it
// cannot be read.
std::vector<std::string> levelFileLines(int levelNumber);
// Where "level<N>.bin" files are read from instead of the pack ("" for the pack); for tests.
void setLevelFileFolder(std::string folder);

// The running screen's level parameters, which the services drawing and sounding it read (the screen
// border, the candle, the electric arcs, the sound banks); each screen's initialise replaces them. A
// level screen owns the record of its level file and shares it here; its kind reads it from the
// level rather than from here.
extern std::shared_ptr<tLevelParameters> levelParameters;

}  // namespace level
