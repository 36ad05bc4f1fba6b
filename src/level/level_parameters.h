#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/color.h"

namespace level {

struct tLevelInfo;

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

  bool hasSection(std::string_view name) const;

  // Reads level `levelNumber`'s file through the level table `levelTypes`. A missing file gives the
  // defaults; a level missing from the table gives the defaults with no kind keys and no name, and
  // a message on the standard error stream.
  static std::shared_ptr<tLevelParameters> Create(int levelNumber);
  // The same from given lines (nothing: no file) and table row (nullptr: not in the table).
  static std::shared_ptr<tLevelParameters> createFrom(const std::optional<std::vector<std::string>>& lines,
                                                      const tLevelInfo* info);

  // Applies one line of a level file for the level kind `kind` (upper case).
  void applyLine(std::string_view line, std::string_view kind);
};

// The running screen's level parameters; each screen's initialise replaces them.
extern std::shared_ptr<tLevelParameters> levelParameters;

}  // namespace level
