#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/run_object.h"

namespace app {
class UserFiles;
}
#include "platform/image.h"

namespace level {

inline constexpr int CASUAL_LEVEL_COUNT = 40;
inline constexpr int HIGH_SCORES_PER_LEVEL = 5;
// The largest a best-time file can be (200 short lines); a larger one is refused unread.
inline constexpr std::uint64_t maxBestTimesFileBytes = 64 * 1024;

// One row of a best-time table.
struct tHighScore {
  std::string name;
  int nameWidth = 0;  // width of the name in gothFont at scale 1, truncated
  int time = 0;       // whole seconds
  std::string displayTime;

  // Fills highScoreNames from the built-in table.
  static void getNames();
  // 1 when a's time is greater than b's.
  static int compareScore(const tHighScore& a, const tHighScore& b);
};

// The fifty rival names of the default tables (also read when new player names are checked).
extern std::array<std::string, 50> highScoreNames;

// One time-trial level: its adventure level file, par time and card in the trophy room.
// A time-trial level's par time, in seconds. The rival times are drawn from 55 s below it, so a
// shorter par would give times of 0 or less; they and a table refilled row by row add at most
// 85 + 5 x 75 s to it, so a longer par than the maximum would overflow.
inline constexpr int CASUAL_PAR_MIN = 60;
inline constexpr int CASUAL_PAR_MAX = std::numeric_limits<int>::max() - 1000;

struct tCasualLevel {
  int level = 0;
  std::string filename;
  int time = 0;  // par seconds
  int x = 0;
  int y = 0;
  float angle = 0;
  float scale = 0;
  float highlightAlpha = 0;
  float highlightTargetAlpha = 0;
};

// The time-trial level list "miscdata/casual.bin" ("level|filename|par seconds" per line) and the
// cards of the trophy room.
class tCasualLevelCache {
 public:
  // Reads the list from the data archive, loads the card back and highlight and lays out the cards.
  tCasualLevelCache();
  // The same from the list's lines (no pictures). Empty lines are skipped; a line without three
  // fields or with a level outside 1..40 is skipped with a message naming `source`.
  explicit tCasualLevelCache(const std::vector<std::string>& lines, std::string_view source = "miscdata/casual.bin");

  platform::ImagePtr imgThumb;
  platform::ImagePtr imgBack;
  platform::ImagePtr imgHighlight;
  std::map<std::string, tCasualLevel> map;  // keyed by the level number as decimal text

  // Reloads the 40 cards and bakes onto each the current player's badge (gold, silver, bronze, or
  // plain for 4th and 5th place; none when the player has no row there).
  void refreshCardImages();
  void calculatePositions();
  // Fades the card highlights; the cards under the mouse and selected keep the target the trophy
  // room gave them, the others fade out.
  void Update(int mouseOverLevel, int selectedLevel);

  // The entry of level `level`, or nullptr.
  const tCasualLevel* find(int level) const;

 private:
  void readLines(const std::vector<std::string>& lines, std::string_view source);
};

// The best-time tables of the 40 time-trial levels, kept in "hiscores.bin" in the data folder:
// CR LF lines, each the scrambled text "level|name|seconds". Every list is kept in ascending time
// order, at most five rows, a name (ignoring case) at most once.
class tHighScoreHandler {
 public:
  std::map<std::string, std::vector<tHighScore>> hiscores;  // keyed "1".."40"
  std::shared_ptr<tCasualLevelCache> levelCache;
  std::string filePath;  // the best-time file

  // The handler of the run: the level list from the data archive and the tables from
  // userDataFolder + "hiscores.bin" (made and saved when missing), read and saved through `files`,
  // which must outlive the handler.
  static std::unique_ptr<tHighScoreHandler> Init(app::UserFiles& files);
  // The same with a given level list and file (tests).
  static std::unique_ptr<tHighScoreHandler> Init(std::shared_ptr<tCasualLevelCache> cache, std::string path,
                                                 app::UserFiles& files);

  // Writes the whole file atomically through the user files Init was given; false (the old file
  // kept) when it cannot be written, or the handler was made without Init.
  bool saveScores() const;
  // The file's bytes.
  std::vector<std::uint8_t> fileBytes() const;
  // Records `tenths` for `name` in `level`'s table (not saved). A better time replaces the player's
  // row; an equal or worse one changes nothing; a newcomer enters in time order and the list keeps
  // its five fastest rows. A name the file could not hold (see nameIsStorable) is not recorded.
  void addScore(int level, std::string_view name, std::int64_t tenths);
  static std::string timeToString(int seconds);
  // Reads the file, or makes and saves the default tables when there is none. Lines that cannot be
  // placed (a level outside 1..40, fewer than three fields, a time that is not a number) are
  // skipped with a message; every list is sorted and cut to five rows.
  void createHiScores();
  // Reads the tables from the file's bytes (as createHiScores does with the file).
  void readScores(const std::vector<std::uint8_t>& bytes);
  // Records the stopwatch's time for the current player's last time-trial level when it is valid,
  // saves, and drops the stopwatch.
  void addPlayerTime();
  static int isNameInList(std::string_view name, const std::vector<tHighScore>& list);
  void findMyTimes(std::string_view name);
  // 1-based position of the first row with the name (ignoring case), -1 when none.
  int getPositionInList(std::string_view name, int level) const;
  // The position `seconds` would take (after equal times).
  int checkTime(int seconds, int level) const;
  int hasPlayerGotNewReward(std::int64_t tenths, int level) const;
  void drawHighScores(int level) const;
  // Removes the name's rows everywhere, refills each touched table with unused rivals, and saves
  // when anything was removed.
  void removePlayerFromHighScores(std::string_view name);

  // False for a name that would break its line of the file: empty, with "|", or with a character
  // the scrambler turns into 0, 10 or 13.
  static bool nameIsStorable(std::string_view name);

  // The list of a level, or nullptr.
  std::vector<tHighScore>* list(int level);
  const std::vector<tHighScore>* list(int level) const;

 private:
  app::UserFiles* files_ = nullptr;  // set by Init
  tHighScore makeRow(std::string name, int seconds) const;
  int parTime(int level) const;
};

// The best-time tables of the run, made by start-up.
inline app::RunObject<tHighScoreHandler> highScoreHandler{"The best-time tables"};

}  // namespace level
