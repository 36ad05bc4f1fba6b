/*
 * Keeps the best-time tables of the forty time-trial levels and the trophy-room cards that show
 * them. tCasualLevelCache reads the level list (level, file, par seconds), lays out one jittered
 * card per level and bakes the current player's place badge onto each card. tHighScoreHandler
 * reads the scrambled table file through app::UserFiles, or invents rival tables from the par
 * times when there is no plain file, and saves after a stopwatch time is recorded or a player is
 * removed. Every table is a vector sorted by ascending seconds with sortRows and cut to
 * HIGH_SCORES_PER_LEVEL rows. Tables and cards are keyed by the level number as decimal text, so
 * every lookup goes through std::to_string.
 */
#include "level/best_times.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "services/notices.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/string_encryptor.h"
#include "services/user_files.h"
#include "level/casual_timer.h"
#include "platform/display.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/image_baking.h"
#include "platform/fatal.h"

namespace level {

// Filled by tHighScore::getNames, which createHiScores calls first; default tables and refills
// index it with random values 0..49.
std::array<std::string, 50> highScoreNames;

namespace {

// Copied into highScoreNames by getNames; the static_assert below keeps the two counts equal, so
// every slot of that array is filled.
constexpr auto kRivalNames = std::to_array<const char*>(
    {"Blackbold", "Conath",    "Galnath",  "Telgrim",  "Garund",  "Targar",   "Ceren",     "Garowyn",  "Galmir",
     "Falbar",    "Tinshara",  "Sareth",   "Neya",     "Ilsa",    "Grimdorn", "Larchwind", "Talowen",  "Grimlor",
     "Brelnur",   "Delathen",  "Banath",   "Dornlann", "Clerith", "Arnoch",   "Grudwel",   "Trulgyr",  "Tolren",
     "Althain",   "Arion",     "Alren",    "Dunward",  "Olmir",   "Galowen",  "Amthor",    "Tolland",  "Grimward",
     "Arlain",    "Olthor",    "Talwynn",  "Falowen",  "Moldwin", "Mardred",  "Portroth",  "Darkvald", "Warmond",
     "Boarhelm",  "Elfgernon", "Tortroth", "Faerowen", "Falgar"});
static_assert(kRivalNames.size() == std::tuple_size_v<decltype(highScoreNames)>);

constexpr int kDefaultParTime = 180;  // seconds, for a level the level list lacks
// Card centres of an 8 x 5 grid: level n takes column (n-1)%8 and row (n-1)/8, so level 9 sits at
// (70, 229) and level 40 at (532, 526) before the jitter of up to 3 pixels.
constexpr std::array<int, 8> kCardColumns{70, 136, 202, 268, 334, 400, 466, 532};
constexpr std::array<int, 5> kCardRows{130, 229, 328, 427, 526};

const char* kProgram = "Quillhaven: Glimmerlore";
// Handed to UserFiles with every read and write of the table file.
const app::FileHolds kBestTimesHolds{"the best times"};

// The comparator is true when b's time is greater than a's, giving ascending times. stable_sort
// keeps rows of equal time in their present order, so a row pushed to the back lands after an
// older row with the same time.
void sortRows(std::vector<tHighScore>& rows) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const tHighScore& a, const tHighScore& b) { return tHighScore::compareScore(b, a) == 1; });
}

// A whole decimal number of at most nine digits, nothing else.
std::optional<int> plainNumber(std::string_view text) {
  // Nine digits cap the value at 999,999,999, below the int maximum, so the accumulation cannot
  // overflow. Signs, spaces and the empty string fail, while leading zeros pass: "07" gives 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Splits on LF and drops one trailing CR, so LF and CR LF files read alike. An empty line between
// two LFs is kept as an empty string for the caller to skip; a final line without LF is kept only
// when it is not empty.
std::vector<std::string> splitLines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  if (!line.empty()) {
    if (line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Empty when no player is loaded; readScores and addScore never store an empty name, so lookups
// with it find no row read or added there.
std::string playerName() { return app::currentPlayer ? app::currentPlayer->name : std::string(); }

}  // namespace

void tHighScore::getNames() {
  for (std::size_t i = 0; i < kRivalNames.size(); ++i) highScoreNames[i] = kRivalNames[i];
}

// Gives 0 for equal times in either order, so sortRows treats them as equivalent and stable_sort
// keeps their order.
int tHighScore::compareScore(const tHighScore& a, const tHighScore& b) { return a.time > b.time ? 1 : 0; }

tCasualLevelCache::tCasualLevelCache() {
  const std::string source = "miscdata/casual.bin";
  // An unreadable list is reported and leaves map empty, yet the card pictures are still loaded
  // and calculatePositions then finds no entries to lay out.
  auto bytes = platform::loadFileIntoMemory(std::string(app::assetPrefix) + source);
  if (!bytes) {
    platform::printError("%s: the time-trial level list %s cannot be read.", kProgram, source.c_str());
  } else {
    readLines(splitLines(*bytes), source);
  }
  const std::string back = std::string(app::assetPrefix) + "graphics/preview_thumb_back.png";
  // The card back and its highlight are frames 0 and 1 of the same 128x128 strip.
  imgBack = platform::loadImageStrip(back, 128, 128, 0, 1);
  imgHighlight = platform::loadImageStrip(back, 128, 128, 1, 1);
  platform::midHandleImage(imgBack);
  platform::midHandleImage(imgHighlight);
  calculatePositions();
}

// Loads no images, so imgThumb, imgBack and imgHighlight stay default-constructed.
tCasualLevelCache::tCasualLevelCache(const std::vector<std::string>& lines, std::string_view source) {
  readLines(lines, source);
  calculatePositions();
}

void tCasualLevelCache::readLines(const std::vector<std::string>& lines, std::string_view source) {
  for (const std::string& raw : lines) {
    std::string line = raw;
    // Lines handed to the second constructor may still end in CR, which splitLines would otherwise
    // have removed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::vector<std::string> fields = platform::stringSplit(line, "|");
    // An empty field list gives level 0, so the range check below rejects the line.
    const int level = fields.empty() ? 0 : ui::lenientInt(fields[0]);
    if (fields.size() < 3 || level < 1 || level > CASUAL_LEVEL_COUNT) {
      platform::printError("%s: %.*s: the line \"%s\" names no time-trial level 1 to 40 and is skipped.", kProgram,
                           static_cast<int>(source.size()), source.data(), line.c_str());
      continue;
    }
    tCasualLevel entry;
    entry.level = level;
    entry.filename = fields[1];
    entry.time = ui::lenientInt(fields[2]);
    // A refused par is both logged and shown to the player through tellPlayer. The default-table
    // arithmetic (par - 55 up to par + 85) and the refills in removePlayerFromHighScores rely on
    // this range.
    if (entry.time < CASUAL_PAR_MIN || entry.time > CASUAL_PAR_MAX) {
      const std::string why = std::string(source) + ": level " + std::to_string(level) + " has the par time " +
                              fields[2] + "; it must be " + std::to_string(CASUAL_PAR_MIN) + " to " +
                              std::to_string(CASUAL_PAR_MAX) + " seconds";
      platform::printError("%s: %s; the level is left out.", kProgram, why.c_str());
      app::tellPlayer("Time-Trial Level Left Out", why + ", so the level is left out.");
      continue;
    }
    // A later line for the same level overwrites the earlier entry.
    map[std::to_string(level)] = entry;
  }
}

const tCasualLevel* tCasualLevelCache::find(int level) const {
  auto it = map.find(std::to_string(level));
  return it == map.end() ? nullptr : &it->second;
}

// Only levels present in map get a card. Level 12, for example, takes column index 3 (x 268) and
// row 1 (y 229), each shifted by randomIntBetween(-3, 3), with an angle drawn from -5..5.
void tCasualLevelCache::calculatePositions() {
  for (int level = 1; level <= CASUAL_LEVEL_COUNT; ++level) {
    auto it = map.find(std::to_string(level));
    if (it == map.end()) continue;
    tCasualLevel& card = it->second;
    card.x = kCardColumns[static_cast<std::size_t>((level - 1) % 8)] + platform::randomIntBetween(-3, 3);
    card.y = kCardRows[static_cast<std::size_t>((level - 1) / 8)] + platform::randomIntBetween(-3, 3);
    card.angle = platform::randomFloatBetween(-5, 5);
    card.scale = 0.4f;
  }
}

void tCasualLevelCache::refreshCardImages() {
  // Reloaded on every call, so badges baked earlier for another player or an older place are
  // replaced by clean cards. Frame level-1 is that level's card.
  imgThumb = platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/preview_thumb.png", 128, 128, 0,
                                      CASUAL_LEVEL_COUNT);
  platform::midHandleImage(imgThumb);
  auto sheet = platform::loadPixmap(std::string(app::assetPrefix) + "graphics/preview_cardstars.png");
  // Without the thumbnails or the badge sheet no badge is baked, though imgThumb may already hold
  // the fresh images.
  if (!imgThumb || !sheet) return;
  const std::string name = playerName();
  for (int level = 1; level <= CASUAL_LEVEL_COUNT; ++level) {
    // A 1-based place or -1. Third place, for example, picks the 32x18 badge at x 96 on the sheet.
    const int p = highScoreHandler().getPositionInList(name, level);
    // Places 1-3 get gold, silver, bronze; 4 and 5 the plain badge; no row (or a place beyond the
    // table) none.
    int column = -1;
    switch (p) {
      case 1:
        column = 32;
        break;
      case 2:
        column = 64;
        break;
      case 3:
        column = 96;
        break;
      case 4:
      case 5:
        column = 0;
        break;
      default:
        break;
    }
    if (column < 0) continue;
    platform::Pixmap badge = platform::pixmapRegion(*sheet, column, 0, 32, 18);
    // Pixels are only reachable between lockImage and unlockImage, and a failed lock skips that
    // card. The badge goes to (102, 105) on the 128x128 card.
    platform::Pixmap* card = platform::lockImage(imgThumb, level - 1);
    if (!card) continue;
    ui::bakePixmap(badge, *card, 102, 105, 1.0f, 1.0f);
    platform::unlockImage(imgThumb, level - 1);
  }
}

// Only lowers targets: the hovered and selected cards keep whatever target the caller set, and all
// others get 0. Alpha rises 0.1 a call and falls 0.05, clamped at the target, so a full highlight
// fades in over 10 calls and out over 20.
void tCasualLevelCache::Update(int mouseOverLevel, int selectedLevel) {
  for (auto& [key, card] : map) {
    if (card.level != mouseOverLevel && card.level != selectedLevel) card.highlightTargetAlpha = 0;
    if (card.highlightAlpha < card.highlightTargetAlpha) {
      card.highlightAlpha += 0.1f;
      if (card.highlightAlpha >= card.highlightTargetAlpha) card.highlightAlpha = card.highlightTargetAlpha;
    } else if (card.highlightAlpha > card.highlightTargetAlpha) {
      card.highlightAlpha -= 0.05f;
      if (card.highlightAlpha <= card.highlightTargetAlpha) card.highlightAlpha = card.highlightTargetAlpha;
    }
  }
}

std::unique_ptr<tHighScoreHandler> tHighScoreHandler::Init(app::UserFiles& files) {
  // The run's handler: a level list read from the data archive and the table file in the user data
  // folder.
  return Init(std::make_shared<tCasualLevelCache>(), app::globals().userDataFolder + "hiscores.bin", files);
}

std::unique_ptr<tHighScoreHandler> tHighScoreHandler::Init(std::shared_ptr<tCasualLevelCache> cache, std::string path,
                                                           app::UserFiles& files) {
  // Init is the only place files_ is set; a handler built any other way cannot read or save its
  // file.
  auto handler = std::make_unique<tHighScoreHandler>();
  handler->files_ = &files;
  handler->levelCache = std::move(cache);
  handler->filePath = std::move(path);
  // createHiScores needs files_, levelCache (for par times) and filePath, so they are set first.
  handler->createHiScores();
  return handler;
}

std::vector<tHighScore>* tHighScoreHandler::list(int level) {
  auto it = hiscores.find(std::to_string(level));
  return it == hiscores.end() ? nullptr : &it->second;
}

const std::vector<tHighScore>* tHighScoreHandler::list(int level) const {
  auto it = hiscores.find(std::to_string(level));
  return it == hiscores.end() ? nullptr : &it->second;
}

int tHighScoreHandler::parTime(int level) const {
  const tCasualLevel* entry = levelCache ? levelCache->find(level) : nullptr;
  // kDefaultParTime covers a missing cache and any level the list left out, such as one with an
  // unreadable line or a refused par.
  return entry ? entry->time : kDefaultParTime;
}

tHighScore tHighScoreHandler::makeRow(std::string name, int seconds) const {
  tHighScore row;
  // Width is measured before name is moved into the row, while name still holds the text.
  row.nameWidth = static_cast<int>(ui::gothFont.StringWidth(name));
  row.name = std::move(name);
  row.time = seconds;
  row.displayTime = timeToString(seconds);
  return row;
}

bool tHighScoreHandler::nameIsStorable(std::string_view name) {
  for (char c : name) {
    // '|' separates the fields of a file line, so a name containing it would split into extra
    // fields on reading.
    if (c == '|' || !app::stringEncryptor::storable(c)) return false;
  }
  return !name.empty();
}

std::vector<std::uint8_t> tHighScoreHandler::fileBytes() const {
  std::vector<std::uint8_t> bytes;
  // Map iteration follows key text order, so level 10 follows level 1 and level 9 comes last. Rows
  // whose names nameIsStorable refuses are left out rather than written as broken lines.
  for (const auto& [key, rows] : hiscores) {
    for (const tHighScore& row : rows) {
      if (!nameIsStorable(row.name)) continue;
      const std::vector<std::uint8_t> line =
          app::stringEncryptor::scramble(key + "|" + row.name + "|" + std::to_string(row.time));
      bytes.insert(bytes.end(), line.begin(), line.end());
      // Each line ends CR LF; splitLines strips both when the file is read back.
      bytes.push_back('\r');
      bytes.push_back('\n');
    }
  }
  return bytes;
}

bool tHighScoreHandler::saveScores() const {
  const std::vector<std::uint8_t> bytes = fileBytes();
  if (files_ == nullptr) return false;
  if (files_->write(filePath, kBestTimesHolds, bytes)) return true;
  if (files_->savingOff()) return false;  // the player was told at start-up
  platform::printError("%s: the best times cannot be saved to %s.", kProgram, filePath.c_str());
  return false;
}

std::string tHighScoreHandler::timeToString(int seconds) {
  // Negative seconds show as 0:00. Minutes are never wrapped into hours: 75 gives "1:15" and 3600
  // gives "60:00".
  const int s = seconds < 0 ? 0 : seconds;
  std::string part = std::to_string(s % 60);
  if (part.size() == 1) part = "0" + part;
  return std::to_string(s / 60) + ":" + part;
}

void tHighScoreHandler::createHiScores() {
  tHighScore::getNames();
  hiscores.clear();
  // Anything fileKind does not report as a plain file, such as a missing path or a link to a
  // device, gets new default tables, which are then saved to the path.
  if (platform::fileKind(filePath) != platform::FileKind::File) {
    for (int level = 1; level <= CASUAL_LEVEL_COUNT; ++level) {
      // n starts at a random rival and steps by 1..8 modulo 50; four steps add at most 32, so one
      // table never names the same rival twice.
      int n = platform::randomIntBetween(0, 49);
      const int par = parTime(level);
      std::vector<tHighScore> rows;
      for (int i = 1; i <= HIGH_SCORES_PER_LEVEL; ++i) {
        // Each row is 30 s after the one before, jittered by at most 10 s, so times rise by at
        // least 10 s. With par 120 the first row lies in 65..85 and the fifth in 185..205.
        const int time = par - 45 + 30 * (i - 1) + platform::randomIntBetween(-10, 10);
        rows.push_back(makeRow(highScoreNames[static_cast<std::size_t>(n)], time));
        n = (n + platform::randomIntBetween(1, 8)) % 50;
      }
      hiscores[std::to_string(level)] = std::move(rows);
    }
    // The tables stay in memory whether or not the save succeeds.
    saveScores();
    return;
  }
  std::string why;
  bool missing = false;
  // Without files_ the file counts as unreadable; `why` carries the UserFiles reason into the
  // message below.
  auto bytes = files_ ? files_->read(filePath, kBestTimesHolds, maxBestTimesFileBytes, why, missing) : std::nullopt;
  if (!bytes) {
    platform::printError("%s: the best times in %s cannot be read (%s); the tables start empty.", kProgram,
                         filePath.c_str(), why.c_str());
    // Empty bytes still go through readScores, so all 40 lists exist, each empty.
    bytes.emplace();
  }
  readScores(*bytes);
}

void tHighScoreHandler::readScores(const std::vector<std::uint8_t>& bytes) {
  hiscores.clear();
  // operator[] creates an empty list for every level, so list(level) finds each level 1..40 even
  // when the file holds no rows for it.
  for (int level = 1; level <= CASUAL_LEVEL_COUNT; ++level) hiscores[std::to_string(level)];
  int skipped = 0;
  for (const std::string& scrambled : splitLines(bytes)) {
    if (scrambled.empty()) continue;
    // Each line is unscrambled on its own. It must give exactly three fields, a level and time of
    // plain digits, and a non-empty name, or it is counted and skipped: "5|Bar|in|20" has four
    // fields and "5|Neg|-3" fails plainNumber.
    const std::string line = app::stringEncryptor::XORString(scrambled);
    const std::vector<std::string> fields = platform::stringSplit(line, "|");
    const std::optional<int> level = fields.size() == 3 ? plainNumber(fields[0]) : std::nullopt;
    const std::optional<int> time = fields.size() == 3 ? plainNumber(fields[2]) : std::nullopt;
    if (!level || *level < 1 || *level > CASUAL_LEVEL_COUNT || !time || fields[1].empty()) {
      ++skipped;
      continue;
    }
    hiscores[std::to_string(*level)].push_back(makeRow(fields[1], *time));
  }
  if (skipped > 0) {
    platform::printError("%s: %d damaged line(s) of %s skipped.", kProgram, skipped, filePath.c_str());
  }
  // Sorting comes before cutting, so a seven-row list keeps its five fastest rows.
  for (auto& [key, rows] : hiscores) {
    sortRows(rows);
    if (rows.size() > static_cast<std::size_t>(HIGH_SCORES_PER_LEVEL)) rows.resize(HIGH_SCORES_PER_LEVEL);
  }
}

void tHighScoreHandler::addScore(int level, std::string_view name, std::int64_t tenths) {
  // Truncates to whole seconds: 1009 tenths give 100 s.
  const int t = static_cast<int>(tenths / 10);
  std::vector<tHighScore>* rows = list(level);
  // Only levels with a table (1..40 after reading) accept times; others are ignored without a
  // message.
  if (!rows) return;
  if (!nameIsStorable(name)) {
    platform::printError("%s: the name \"%.*s\" cannot be stored in the best times.", kProgram,
                         static_cast<int>(name.size()), name.data());
    return;
  }
  bool found = false;
  bool removed = false;
  // Only the first row whose name matches, ignoring case, is considered. A strictly better time
  // erases it; an equal or worse one leaves the table unchanged.
  for (auto it = rows->begin(); it != rows->end(); ++it) {
    if (!platform::sameTextIgnoringCase(it->name, name)) continue;
    found = true;
    if (it->time > t) {
      rows->erase(it);
      removed = true;
    }
    break;
  }
  // A removed row is always replaced, whatever the list's length.
  if (removed || !found) {
    // The new row keeps the spelling just given, so "me" can replace "Me". Being pushed last and
    // stable-sorted, it goes after rows of the same time, and a row slower than five others enters
    // and is popped straight away.
    rows->push_back(makeRow(std::string(name), t));
    sortRows(*rows);
    while (rows->size() > static_cast<std::size_t>(HIGH_SCORES_PER_LEVEL)) rows->pop_back();
  }
}

void tHighScoreHandler::addPlayerTime() {
  // timeElapsed is in tenths, as addScore expects. Without a current player the time is dropped,
  // but the stopwatch is still stopped and released.
  if (!casualTimer || casualTimer->timeIsValid != 1) return;
  if (app::currentPlayer) {
    addScore(app::currentPlayer->lastCasualLevelPlayed, app::currentPlayer->name, casualTimer->timeElapsed);
    saveScores();
  }
  casualTimer->timer.stop();
  casualTimer.reset();
}

// Returns 1 or 0 rather than bool; the comparison ignores case.
int tHighScoreHandler::isNameInList(std::string_view name, const std::vector<tHighScore>& rows) {
  for (const tHighScore& row : rows)
    if (platform::sameTextIgnoringCase(row.name, name)) return 1;
  return 0;
}

void tHighScoreHandler::findMyTimes(std::string_view name) {
  if (!app::currentPlayer) return;
  for (int level = 1; level <= CASUAL_LEVEL_COUNT; ++level) {
    // Indexed by the level number itself, 1..40; levels where the name has no row get -1.
    app::currentPlayer->casualHighScorePosition[static_cast<std::size_t>(level)] = getPositionInList(name, level);
  }
}

int tHighScoreHandler::getPositionInList(std::string_view name, int level) const {
  const std::vector<tHighScore>* rows = list(level);
  if (!rows) return -1;
  for (std::size_t i = 0; i < rows->size(); ++i)
    if (platform::sameTextIgnoringCase((*rows)[i].name, name)) return static_cast<int>(i) + 1;
  return -1;
}

// The strict < puts a time after rows it equals: with 90, 95, 110 a time of 95 takes position 3. A
// missing table gives 1, and a time slower than all five rows gives 6.
int tHighScoreHandler::checkTime(int seconds, int level) const {
  const std::vector<tHighScore>* rows = list(level);
  int position = 1;
  if (!rows) return position;
  for (const tHighScore& row : *rows) {
    if (seconds < row.time) return position;
    ++position;
  }
  return position;
}

int tHighScoreHandler::hasPlayerGotNewReward(std::int64_t tenths, int level) const {
  // The player's own row stays in the table while ranking. With 90, 95, 95, 98 (the player), 110,
  // a time of 99 s ranks 5, behind the own place 4, so -1; 93 s ranks 2 and 2 is returned.
  const int current = getPositionInList(playerName(), level);
  const int fresh = checkTime(static_cast<int>(tenths / 10), level);
  return (current == -1 || fresh <= current) ? fresh : -1;
}

void tHighScoreHandler::drawHighScores(int level) const {
  const std::vector<tHighScore>* rows = list(level);
  if (level == -1 || !rows) return;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(0.3f, 0.3f);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawRotation(0);
  platform::setDrawAlpha(1);
  const std::string me = playerName();
  float y = 100;
  for (const tHighScore& row : *rows) {
    // A name wider than 110 px at scale 0.3 is squeezed horizontally to exactly 110 px: a 500 px
    // name gets x scale 0.22. The scale is set back to 0.3 before the time is drawn.
    if (row.nameWidth * 0.3f > 110) platform::setDrawScale(110.0f / static_cast<float>(row.nameWidth), 0.3f);
    // The current player's row is drawn yellow, all others white; the name match ignores case.
    const bool mine = app::currentPlayer && platform::sameTextIgnoringCase(row.name, me);
    if (mine) platform::setDrawColor(255, 255, 0);
    else platform::setDrawColor(255, 255, 255);
    ui::gothFont.text(row.name, 620, y, 0);
    platform::setDrawScale(0.3f, 0.3f);
    ui::gothFont.text(row.displayTime, 780, y, 2);
    y += 30;
  }
  // Leaves the colour white and the scale at 1 for whatever is drawn next.
  platform::setDrawColor(255, 255, 255);
  platform::setDrawScale(1, 1);
}

void tHighScoreHandler::removePlayerFromHighScores(std::string_view name) {
  bool anyRemoved = false;
  for (auto& [key, rows] : hiscores) {
    const std::size_t before = rows.size();
    // Removes every row with the name in every level, ignoring case.
    std::erase_if(rows, [&](const tHighScore& row) { return platform::sameTextIgnoringCase(row.name, name); });
    if (rows.size() != before) anyRemoved = true;
    // Refills any table under five rows, including one that was already short and lost nothing.
    while (rows.size() < static_cast<std::size_t>(HIGH_SCORES_PER_LEVEL)) {
      std::size_t index = 0;
      do {
        // Drawn again until the rival is not already in the table, ignoring case.
        index = static_cast<std::size_t>(platform::randomIntBetween(0, 49));
      } while (isNameInList(highScoreNames[index], rows) == 1);
      // An emptied table starts again from the level's par time.
      const int last = rows.empty() ? parTime(platform::stringToInt(key)) : rows.back().time;
      // Each refill is 40..75 s slower than the current last row, so the list stays ascending:
      // after 95 is removed from 90, 95, 110, 120, 130, the new fifth row lies in 170..205.
      rows.push_back(makeRow(highScoreNames[index], last + platform::randomIntBetween(40, 75)));
      sortRows(rows);
    }
  }
  // Refilling alone does not save, so a call that removes nothing leaves the file untouched.
  if (anyRemoved) saveScores();
}

}  // namespace level
