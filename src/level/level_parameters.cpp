#include "level/level_parameters.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "audio/audio.h"
#include "services/globals.h"
#include "level/level_sections.h"
#include "level/level_types.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/zip_archive.h"
#include "platform/fatal.h"

namespace level {

std::shared_ptr<tLevelParameters> levelParameters = std::make_shared<tLevelParameters>();

namespace {

// Sound banks made from here on follow the current level's weather bits and pairs mode.
[[maybe_unused]] const bool bankContextInstalled = [] {
  audio::setBankContextSource([] {
    audio::BankContext context;
    if (levelParameters) {
      context.weatherType = levelParameters->general.weatherType;
      context.pairsmode = levelParameters->pairs.pairsmode;
    }
    return context;
  });
  return true;
}();

}  // namespace

namespace {

using F = tValueForm;
using P = tLevelParameters;

std::string_view trimmedValue(std::string_view v) {
  while (!v.empty() && static_cast<unsigned char>(v.front()) <= ' ') v.remove_prefix(1);
  while (!v.empty() && static_cast<unsigned char>(v.back()) <= ' ') v.remove_suffix(1);
  return v;
}

// The whole of `text` as a number (a whole number when `whole`, decimal, "$" hexadecimal or "%"
// binary); nothing when it is not one.
std::optional<double> parseNumber(std::string_view text, bool whole) {
  text = trimmedValue(text);
  if (whole) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
      negative = text.front() == '-';
      text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && (text.front() == '$' || text.front() == '%')) {
      base = text.front() == '$' ? 16 : 2;
      text.remove_prefix(1);
    }
    if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
    const char* end = text.data() + text.size();
    long long v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), end, v, base);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return static_cast<double>(negative ? -v : v);
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  const char* end = text.data() + text.size();
  double v = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string numberText(double v) {
  if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
}

std::string quoted(std::string_view v) {
  std::string out = "\"";
  for (char c : v.substr(0, 40)) out += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  if (v.size() > 40) out += "...";
  return out + "\"";
}

int toInt(const std::string& v) { return platform::stringToInt(v); }
std::uint8_t toByte(const std::string& v) { return static_cast<std::uint8_t>(platform::stringToInt(v) & 0xFF); }
float toFloat(const std::string& v) { return platform::stringToFloat(v); }
double toDouble(const std::string& v) { return platform::stringToDouble(v); }
// Seconds into tenths of a second, held within the int range.
int toTenths(const std::string& v) {
  constexpr int kLimit = std::numeric_limits<int>::max() / 10;
  return std::clamp(platform::stringToInt(v), -kLimit, kLimit) * 10;
}

std::vector<int> toIntList(const std::string& v) {
  std::vector<int> out;
  for (const std::string& piece : platform::stringSplit(v, ",")) out.push_back(platform::stringToInt(piece));
  return out;
}

// Where a key's value is kept: the field `path` leads to, read as its type gives (an int
// leniently, a byte as the low 8 bits of one, a list as comma-separated ints, text as written).
void readInto(int& field, const std::string& v) { field = toInt(v); }
void readInto(std::uint8_t& field, const std::string& v) { field = toByte(v); }
void readInto(float& field, const std::string& v) { field = toFloat(v); }
void readInto(double& field, const std::string& v) { field = toDouble(v); }
void readInto(std::string& field, const std::string& v) { field = v; }
void readInto(std::vector<int>& field, const std::string& v) { field = toIntList(v); }

template <auto first, auto... rest, class Record>
auto& fieldAt(Record& record) {
  if constexpr (sizeof...(rest) == 0) {
    return record.*first;
  } else {
    return fieldAt<rest...>(record.*first);
  }
}

// A field's value written as a level file's line would give it.
std::string shown(int field) { return std::to_string(field); }
std::string shown(std::uint8_t field) { return std::to_string(field); }
std::string shown(float field) { return numberText(field); }
std::string shown(double field) { return numberText(field); }
std::string shown(const std::string& field) { return field; }
std::string shown(const std::vector<int>& field) {
  std::string text;
  for (int v : field) {
    if (!text.empty()) text += ',';
    text += std::to_string(v);
  }
  return text;
}

// Where a key's value is kept: a field of one record of the level parameters (`record` tells the
// records apart), and the value kept there as a line would give it.
struct KeyStore {
  const void* record = nullptr;
  void (*store)(tLevelParameters&, const std::string&) = nullptr;
  std::string (*show)(const tLevelParameters&) = nullptr;
};

template <auto member>
constexpr char kRecordTag = 0;

template <auto... path>
void readAt(tLevelParameters& p, const std::string& v) {
  readInto(fieldAt<path...>(p), v);
}

// Seconds kept in tenths.
template <auto... path>
void tenthsAt(tLevelParameters& p, const std::string& v) {
  fieldAt<path...>(p) = toTenths(v);
}

template <auto... path>
std::string showAt(const tLevelParameters& p) {
  return shown(fieldAt<path...>(p));
}

template <auto... path>
std::string showTenthsAt(const tLevelParameters& p) {
  return numberText(fieldAt<path...>(p) / 10.0);
}

template <auto first, auto... rest>
constexpr KeyStore put{&kRecordTag<first>, &readAt<first, rest...>, &showAt<first, rest...>};

template <auto first, auto... rest>
constexpr KeyStore putTenths{&kRecordTag<first>, &tenthsAt<first, rest...>, &showTenthsAt<first, rest...>};

constexpr bool kAnyValue = false;

// Who reads a key: every level, or the levels of the kinds whose rows name it (registerLevelKeys).
enum class KeyReaders : std::uint8_t { EveryLevel, ByKind };
constexpr KeyReaders everyLevel = KeyReaders::EveryLevel, byKind = KeyReaders::ByKind;

// A key two kinds read: the kind (its level table keyword) whose record keeps it, and where.
struct KindStore {
  std::string_view kind;
  KeyStore store;
};

// One row per key of a level file: its range, who reads it and where its value is kept.
struct LevelKey {
  tKeyRange range;  // the key, how its value is written and which values keep a level playable
  KeyReaders readers;
  KeyStore store;  // none for a key two kinds read: `kept` says where each kind keeps it
  std::array<KindStore, 2> kept = {};
  bool ranged = true;  // kAnyValue: any value is kept
};

// A value whose outcome the game defines loads and does that; a key that is missing keeps its
// default. A bound or a required key carries beside it the reason it refuses a value. Seconds are
// kept in tenths (times ten) or milliseconds (times a thousand) by the screens, so a time stays far
// below the int limit. The keys every level reads come first; a kind's keys are compared in the
// table's order. TIPDELAY has no range: nothing reads it, and its tenths are held below the int
// limit.
constexpr double kMostSeconds = 100'000'000;  // kept in tenths, with room for the bonuses added
constexpr double kMostShare = 1'000'000;
constexpr double kMostPlace = 1'000'000;  // a place on the screen or a size, with room for offsets added as ints
constexpr int kMostKinds = 1'000'000;
// A piece's scale or size: its pictures are at most 64 pixels a unit of size across, so its
// extent stays within a place.
constexpr double kMostScale = kMostPlace / 64;
constexpr double kMostPegSide = 1100;
constexpr double kMostZodiacSide = 2000;
constexpr double kMostBlobs = 100'000;
// clang-format off
constexpr auto kLevelKeys = std::to_array<LevelKey>({
    // Every candle type has a picture (level/candle_timer.cpp); a level without the line burns type 0.
    // A time of 0 or below is out at once. The candle is only drawn where it stands: any place, on
    // the screen or off it.
    {{"CANDLETYPE", F::Byte, 0, 255}, everyLevel, put<&P::candleTimer, &tCandleTimerParameters::candleType>},
    {{"CANDLEX", F::Integer}, everyLevel, put<&P::candleTimer, &tCandleTimerParameters::candleX>, {}, kAnyValue},
    {{"CANDLEY", F::Integer}, everyLevel, put<&P::candleTimer, &tCandleTimerParameters::candleY>, {}, kAnyValue},
    {{"CANDLETIME", F::Integer, -kMostSeconds, kMostSeconds}, everyLevel, put<&P::candleTimer, &tCandleTimerParameters::candleTime>},
    {{"BACKGROUNDFILE", F::Text}, everyLevel, put<&P::general, &tGeneralParameters::backgroundfile>},
    // Weather bits: rain, fog, thunder and snow are read from the value; its other bits do nothing.
    // All four at once add about 2.4 % of the frame at the 95th percentile to the 8 x 8 match-three
    // board in play (BM_Weather); every bound below is measured with them.
    {{"WEATHERTYPE", F::Integer}, everyLevel, put<&P::general, &tGeneralParameters::weatherType>, {}, kAnyValue},
    {{"MUSICFILE", F::Text}, everyLevel, put<&P::general, &tGeneralParameters::musicFile>},
    // The glow's colour: drawing holds each part to 0..255.
    {{"ELECTRICRED", F::Integer}, everyLevel, put<&P::electric, &tElectricParameters::RED>, {}, kAnyValue},
    {{"ELECTRICGREEN", F::Integer}, everyLevel, put<&P::electric, &tElectricParameters::Green>, {}, kAnyValue},
    {{"ELECTRICBLUE", F::Integer}, everyLevel, put<&P::electric, &tElectricParameters::Blue>, {}, kAnyValue},
    // The play area may lie anywhere, of any size (each kind refuses pieces of its own it would put
    // out of reach); its edges and centre are summed and kept as ints, so a side stays far below the
    // int limit.
    {{"FRAMEX", F::Integer, -kMostPlace, kMostPlace}, everyLevel, put<&P::gameFrame, &tFrameParameters::xOrigin>},
    {{"FRAMEY", F::Integer, -kMostPlace, kMostPlace}, everyLevel, put<&P::gameFrame, &tFrameParameters::yOrigin>},
    {{"FRAMEWIDTH", F::Integer, -kMostPlace, kMostPlace}, everyLevel, put<&P::gameFrame, &tFrameParameters::Width>},
    {{"FRAMEHEIGHT", F::Integer, -kMostPlace, kMostPlace}, everyLevel, put<&P::gameFrame, &tFrameParameters::Height>},
    // Match three: ITEMS lists the tile pictures 1..10 of the level, one kind each, as many kinds as
    // entries (kinds of one picture share it). An entry 0 names no picture (the board would draw
    // outside the tile pictures). With fewer than five kinds a cell may have every kind forbidden:
    // its draws are bounded and it takes the last, so the board may hold runs from the start. The
    // count is bounded for memory: the list is read through a copy of each entry, about 40 bytes an
    // entry while it is read (40 MB at the bound).
    {{"ITEMS", F::IntegerList, 1, 10, true, 1, kMostKinds}, byKind, put<&P::matchThree, &tMatchThreeParameters::items>},
    // FILLATTEMPTS patterns are placed as the board is built, each on empty cells, so a full board
    // ends the placing after its tries run out: any count (0 or below: none).
    {{"FILLATTEMPTS", F::Integer}, byKind, put<&P::matchThree, &tMatchThreeParameters::fillAttempts>, {}, kAnyValue},
    // The groats' share and bias are held to 0..1 and 1..10 when they are hidden.
    {{"GROATPERCENT", F::Real}, byKind, put<&P::matchThree, &tMatchThreeParameters::groatpercent>, {}, kAnyValue},
    {{"GROATBIAS", F::Integer}, byKind, put<&P::matchThree, &tMatchThreeParameters::groatbias>, {}, kAnyValue},
    {{"TIPDELAY", F::Integer}, byKind, {},
     {{{"MATCHTHREE", putTenths<&P::matchThree, &tMatchThreeParameters::tipDelay>},
       {"ZODIAC", putTenths<&P::zodiac, &tZodiacTilesParameters::tipDelay>}}},
     kAnyValue},
    // Gears: the win animation stops on its last picture when WINANIMPLAYONCE is 1 and loops
    // otherwise; at a speed of 0 or below it holds its first picture.
    {{"WINANIM", F::Text}, byKind, put<&P::gears, &tGearsParameters::winAnimFile>},
    {{"WINANIMPLAYONCE", F::Byte, 0, 255}, byKind, put<&P::gears, &tGearsParameters::winAnimPlayOnce>},
    {{"WINANIMSPEED", F::Real}, byKind, put<&P::gears, &tGearsParameters::winAnimSpeed>, {}, kAnyValue},
    // Tubes: the thermometer moves from TEMPSTART toward TEMPEND by TEMPSPEED a step, and lets a
    // blob out at a chance of 1 in EMITTERSPEED (either order of 1 and it) once near TEMPEND; any
    // values play (a temperature that never reaches its end lets none out).
    {{"TEMPSTART", F::Integer}, byKind, put<&P::tubes, &tTubeParameters::tempStart>, {}, kAnyValue},
    {{"TEMPEND", F::Integer}, byKind, put<&P::tubes, &tTubeParameters::tempEnd>, {}, kAnyValue},
    {{"TEMPSPEED", F::Real}, byKind, put<&P::tubes, &tTubeParameters::tempSpeed>, {}, kAnyValue},
    // A blob moves BLOBSPEED pixels a step (0: it stays; below 0: it goes back and may turn in a bend
    // for good); one that leaves the tubes falls, and its place is kept as an int.
    {{"BLOBSPEED", F::Real, -kMostPlace, kMostPlace}, byKind, put<&P::tubes, &tTubeParameters::blobSpeed>},
    {{"EMITTERSPEED", F::Integer}, byKind, put<&P::tubes, &tTubeParameters::emitterSpeed>, {}, kAnyValue},
    // The thermometer is only drawn where it stands, turned by its angle: any place, any angle.
    {{"THERMOMETERX", F::Integer}, byKind, put<&P::tubes, &tTubeParameters::thermometerX>, {}, kAnyValue},
    {{"THERMOMETERY", F::Integer}, byKind, put<&P::tubes, &tTubeParameters::thermometerY>, {}, kAnyValue},
    {{"THERMOMETERANGLE", F::Integer}, byKind, put<&P::tubes, &tTubeParameters::thermometerAngle>, {}, kAnyValue},
    // Peg solitaire: the board's centre may lie anywhere (pegs off the screen cannot be moved, and the
    // pause page leads out); the holes' places are kept as ints, so the scale is held to kMostScale.
    // A scale of 0 puts every hole on the centre. The holes lie apart at any scale, so a large one
    // draws about a screen of them: in play, a jump every 16 frames, every weather bit set, 40 x 40
    // takes 3.8 ms a frame at the 95th percentile at scale 10, 7.5 ms mirrored at -10
    // (BM_SolitaireBoard, docs/performance.md).
    {{"BOARDX", F::Integer, -kMostPlace, kMostPlace}, byKind, put<&P::solitaire, &tSolitaireParameters::boardX>},
    {{"BOARDY", F::Integer, -kMostPlace, kMostPlace}, byKind, put<&P::solitaire, &tSolitaireParameters::boardY>},
    {{"BOARDSCALE", F::Real, -kMostScale, kMostScale}, byKind, put<&P::solitaire, &tSolitaireParameters::boardScale>},
    // A board that starts with at most PEGSREQUIRED pegs is won at once; one below 0 cannot be won.
    {{"PEGSREQUIRED", F::Integer}, byKind, put<&P::solitaire, &tSolitaireParameters::pegsRequired>, {}, kAnyValue},
    // The [CUSTOM] rows lay out BOARDWIDTH x BOARDHEIGHT holes, each row as wide as BOARDWIDTH says
    // (a board of none has no peg left to take: won at once); every hole is stepped and drawn each
    // frame: at the hang line, mirrored, a frame of a quarter second on the core docs/performance.md
    // calibrates its figures to (BM_SolitaireAtTheBound).
    {{"BOARDWIDTH", F::Integer, 0, kMostPegSide}, byKind, put<&P::solitaire, &tSolitaireParameters::boardWidth>},
    {{"BOARDHEIGHT", F::Integer, 0, kMostPegSide}, byKind, put<&P::solitaire, &tSolitaireParameters::boardHeight>},
    // A BOARDTYPE of 0 draws the round board, any other the square one.
    {{"BOARDTYPE", F::Integer}, byKind, put<&P::solitaire, &tSolitaireParameters::boardType>, {}, kAnyValue},
    // Pairs: a tile back for each PAIRSMODE, 1, 2 or 3. RUNECOUNT symbols are dealt in pairs: below 1
    // the tiles share one, above the 26 symbols they repeat.
    {{"RUNECOUNT", F::Integer}, byKind, put<&P::pairs, &tPairsParameters::numRunes>, {}, kAnyValue},
    // A rune of size 0 is not seen; its place is kept as an int, so the size is held to kMostScale.
    // The tiles and their size together are held at the hang line (games::pairsFrameMs).
    {{"RUNESIZE", F::Real, -kMostScale, kMostScale}, byKind, put<&P::pairs, &tPairsParameters::runeSize>},
    {{"PAIRSMODE", F::Integer, 1, 3, true}, byKind, put<&P::pairs, &tPairsParameters::pairsmode>},
    // Jigsaw: the pieces are cut from FILE's picture; without one (or one too small to cut) the
    // pieces are not drawn but still play. Without PREVIEWFILE only the pin is drawn.
    {{"FILE", F::Text}, byKind, put<&P::jigsaw, &tPuzzleParameters::jigsawFile>},
    {{"PREVIEWFILE", F::Text}, byKind, put<&P::jigsaw, &tPuzzleParameters::previewFile>},
    // Curse; PERCENTREQUIRED is also the zodiac's share of the board: a share of 0 or below is met at
    // once, one above 1 cannot be met (the level fails when its time or casts run out); the count it
    // gives, of at most 45 blobs or 256 cells, is kept as an int.
    // Every blob is drawn in every frame, and a cast makes an arc between every two that touch: the
    // count and the size together are held at the hang line (games::curseFrameMs), which a count of
    // small blobs drifting reaches at kMostBlobs (BM_CurseDriftingAtTheBound).
    {{"NUMBLOBS", F::Integer, 0, kMostBlobs}, byKind, put<&P::curse, &tCurseParameters::numCurseBlobs>},
    {{"PERCENTREQUIRED", F::Real, -kMostShare, kMostShare}, byKind, {},
     {{{"CURSE", put<&P::curse, &tCurseParameters::percentRequired>},
       {"ZODIAC", put<&P::zodiac, &tZodiacTilesParameters::percentRequired>}}}},
    // The spells the player may cast (0 or fewer: none, so blobs that are left fail the level).
    {{"SPELLCASTS", F::Integer}, byKind, put<&P::curse, &tCurseParameters::spellCastsRemaining>, {}, kAnyValue},
    // A blob drifts at a speed drawn between MINSPEED and MAXSPEED, in either order; a negative one
    // sends it along the opposite diagonal. A blob's place is kept as an int where it is tested and
    // drawn, so a speed stays far below the int limit.
    {{"MINSPEED", F::Real, -kMostPlace, kMostPlace}, byKind, put<&P::curse, &tCurseParameters::minSpeed>},
    {{"MAXSPEED", F::Real, -kMostPlace, kMostPlace}, byKind, put<&P::curse, &tCurseParameters::maxSpeed>},
    // A blob burns DEATHTIME seconds past the tick it caught fire (0 or below: it dies at once).
    {{"DEATHTIME", F::Integer, -kMostSeconds, kMostSeconds}, byKind, putTenths<&P::curse, &tCurseParameters::deathTime>},
    // A blob of size 0 is not seen; a burning blob swells to size 1, a larger one drops to it at
    // once; a negative size draws it mirrored. The play box is inset by 32 pixels a unit of size,
    // kept as an int (kMostScale).
    {{"BLOBSIZE", F::Real, -kMostScale, kMostScale}, byKind, put<&P::curse, &tCurseParameters::blobsize>},
    // Zodiac tiles: a board needs its start cell, which is written into the board's cells (a board
    // of no cell, or a start cell off the board, would write outside them); the 12 signs serve 1 to
    // 12 images (the drawing of a free sign for a 13th would never end); a plate's colour is 0..255.
    // The board is scaled to fit its area, and its cells are stepped and drawn every frame: filling
    // up, a tile placed every 8 frames, every weather bit set, at the hang line (a frame of a quarter
    // second on the core docs/performance.md calibrates its figures to: BM_ZodiacAtTheBound).
    {{"WIDTH", F::Integer, 1, kMostZodiacSide, true}, byKind, put<&P::zodiac, &tZodiacTilesParameters::gridWidth>},
    {{"HEIGHT", F::Integer, 1, kMostZodiacSide, true}, byKind, put<&P::zodiac, &tZodiacTilesParameters::gridHeight>},
    {{"STARTX", F::Integer, 0, kMostZodiacSide - 1}, byKind, put<&P::zodiac, &tZodiacTilesParameters::startX>},
    {{"STARTY", F::Integer, 0, kMostZodiacSide - 1}, byKind, put<&P::zodiac, &tZodiacTilesParameters::startY>},
    {{"NUMBEROFIMAGES", F::Integer, 1, 12, true}, byKind, put<&P::zodiac, &tZodiacTilesParameters::numberOfImages>},
    {{"MATRED", F::Integer, 0, 255}, byKind, put<&P::zodiac, &tZodiacTilesParameters::materialColor, &ui::tColor::r>},
    {{"MATGREEN", F::Integer, 0, 255}, byKind, put<&P::zodiac, &tZodiacTilesParameters::materialColor, &ui::tColor::g>},
    {{"MATBLUE", F::Integer, 0, 255}, byKind, put<&P::zodiac, &tZodiacTilesParameters::materialColor, &ui::tColor::b>},
});
// clang-format on

const LevelKey* levelKey(std::string_view key) {
  for (const LevelKey& row : kLevelKeys) {
    if (row.range.key == key) return &row;
  }
  return nullptr;
}

bool isCandleKey(std::string_view key) { return key.starts_with("CANDLE"); }

bool isLevelKey(std::string_view key) { return levelKey(key) != nullptr; }

// The keys a kind's row names, each with the store of the kind's record, in kLevelKeys' order.
struct KindKey {
  const LevelKey* row;
  KeyStore store;
};

struct KindKeys {
  std::string keyword;
  std::vector<KindKey> keys;
};

std::vector<KindKeys>& registeredKinds() {
  static std::vector<KindKeys> kinds;
  return kinds;
}

const KindKeys* kindKeys(std::string_view keyword) {
  for (const KindKeys& k : registeredKinds()) {
    if (k.keyword == keyword) return &k;
  }
  return nullptr;
}

// The store of `row` for a level of `kind` (upper case): none when the level does not read the key.
KeyStore storeFor(const LevelKey& row, std::string_view kind) {
  if (row.readers == everyLevel) return row.store;
  if (const KindKeys* k = kindKeys(kind)) {
    for (const KindKey& key : k->keys) {
      if (key.row == &row) return key.store;
    }
  }
  return {};
}

[[noreturn]] void failKindKeys(const std::string& kind, const std::string& why) {
  throw std::invalid_argument("keyword \"" + kind + "\": " + why);
}

}  // namespace

void registerLevelKeys(std::string_view keyword, std::span<const std::string_view> keys) {
  const std::string kind = platform::upperText(keyword);
  auto fail = [&kind](const std::string& why) { failKindKeys(kind, why); };
  if (kind.empty() && !keys.empty()) fail("a kind without a keyword reads no level keys");
  // The kind's values are kept in one record; a key two kinds read names the record of each.
  const void* record = nullptr;
  for (std::string_view key : keys) {
    const LevelKey* row = levelKey(key);
    if (!row) fail("no level key row has " + std::string(key));
    if (row->readers == everyLevel) fail(std::string(key) + " is read by every level");
    if (!row->store.store) continue;
    if (record && record != row->store.record)
      fail(std::string(key) + " is kept in another record than its other keys");
    record = row->store.record;
  }
  KindKeys kindKeys{kind, {}};
  for (const LevelKey& row : kLevelKeys) {
    if (std::find(keys.begin(), keys.end(), row.range.key) == keys.end()) continue;
    KeyStore store = row.store;
    if (!store.store) {
      const auto kept =
          std::find_if(row.kept.begin(), row.kept.end(), [&](const KindStore& k) { return k.kind == kind; });
      if (kept == row.kept.end()) fail(std::string(row.range.key) + " names no record of this kind");
      store = kept->store;
    }
    kindKeys.keys.push_back({&row, store});
  }
  std::vector<KindKeys>& kinds = registeredKinds();
  const auto same = std::find_if(kinds.begin(), kinds.end(), [&](const KindKeys& k) { return k.keyword == kind; });
  if (same != kinds.end()) *same = std::move(kindKeys);
  else if (!kind.empty()) kinds.push_back(std::move(kindKeys));
}

const tKeyRange* keyRange(std::string_view key) {
  const LevelKey* row = levelKey(key);
  return row && row->ranged ? &row->range : nullptr;
}

std::vector<tLevelKeyRow> levelKeyRows() {
  std::vector<tLevelKeyRow> rows;
  for (const LevelKey& row : kLevelKeys) rows.push_back({&row.range, row.readers == everyLevel, row.ranged});
  return rows;
}

std::vector<std::string_view> keysOfKind(std::string_view kind) {
  std::vector<std::string_view> keys;
  for (const LevelKey& row : kLevelKeys) {
    if (row.readers == everyLevel) keys.push_back(row.range.key);
  }
  if (const KindKeys* k = kindKeys(kind)) {
    for (const KindKey& key : k->keys) keys.push_back(key.row->range.key);
  }
  return keys;
}

std::optional<std::string> keptValue(const tLevelParameters& values, std::string_view key, std::string_view kind) {
  const LevelKey* row = levelKey(key);
  if (!row) return std::nullopt;
  const KeyStore store = storeFor(*row, platform::upperText(kind));
  if (!store.show) return std::nullopt;
  return store.show(values);
}

std::string checkNumber(std::string_view value, double lo, double hi, bool whole) {
  const std::string bounds = numberText(lo) + " to " + numberText(hi);
  const std::optional<double> v = parseNumber(value, whole);
  if (!v) return "is " + quoted(value) + ", not " + (whole ? "a whole number" : "a number") + " from " + bounds;
  if (*v < lo || *v > hi) return "is " + numberText(*v) + "; it must be " + bounds;
  return {};
}

std::string rangeProblem(std::string_view key, double value) {
  const tKeyRange* range = keyRange(key);
  if (!range || (value >= range->lo && value <= range->hi)) return {};
  return std::string(key) + " is " + numberText(value) + "; it must be " + numberText(range->lo) + " to " +
         numberText(range->hi);
}

std::string checkValue(const tKeyRange& range, std::string_view value) {
  switch (range.form) {
    case F::Text:
      if (range.required && trimmedValue(value).empty()) return "is empty";
      return {};
    case F::Integer:
    case F::Byte:
    case F::Real:
      return checkNumber(value, range.lo, range.hi, range.form != F::Real);
    case F::IntegerList: {
      const std::vector<std::string> pieces = platform::stringSplit(std::string(value), ",");
      const int count = static_cast<int>(pieces.size());
      if (count < range.minCount || count > range.maxCount) {
        return "lists " + std::to_string(count) + " entries; it must list " + std::to_string(range.minCount) + " to " +
               std::to_string(range.maxCount);
      }
      for (const std::string& piece : pieces) {
        if (std::string why = checkNumber(piece, range.lo, range.hi, true); !why.empty())
          return "holds an entry that " + why;
      }
      return {};
    }
  }
  return {};
}

namespace {

// Why the value a level key stores, read as the level file is read, lies outside the key's range;
// "" when it fits. A value that is not written as a plain number says what it was read as.
std::string storedValueProblem(const tKeyRange& range, const std::string& value) {
  const std::string bounds = numberText(range.lo) + " to " + numberText(range.hi);
  auto outside = [&](double stored, std::string_view text, bool whole) -> std::string {
    if (stored >= range.lo && stored <= range.hi) return {};
    const std::optional<double> written = parseNumber(text, whole);
    std::string is = numberText(stored);
    if (!written) is = quoted(text) + ", read as " + is;
    else if (*written != stored) is = numberText(*written) + ", stored as " + is;
    return "is " + is + "; it must be " + bounds;
  };
  switch (range.form) {
    case F::Text:
      return checkValue(range, value);
    case F::Integer:
      return outside(toInt(value), value, true);
    case F::Byte:
      return outside(toByte(value), value, true);
    case F::Real:
      return outside(toDouble(value), value, false);
    case F::IntegerList: {
      const std::vector<std::string> pieces = platform::stringSplit(value, ",");
      const int count = static_cast<int>(pieces.size());
      if (count < range.minCount || count > range.maxCount) {
        return "lists " + std::to_string(count) + " entries; it must list " + std::to_string(range.minCount) + " to " +
               std::to_string(range.maxCount);
      }
      for (const std::string& piece : pieces) {
        if (std::string why = outside(toInt(piece), piece, true); !why.empty()) return "holds an entry that " + why;
      }
      return {};
    }
  }
  return {};
}

}  // namespace

void tLevelParameters::applyLine(std::string_view line, std::string_view kind, int lineNumber) {
  if (!line.empty() && line.front() == '\'') return;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;  // an empty key matches nothing
  // A byte-order mark before the first key is the file's encoding, not part of the key. Nothing
  // else is trimmed: a key written after blanks matches no key.
  std::string_view keyText = line.substr(0, colon);
  if (lineNumber == 1 && keyText.starts_with("\xEF\xBB\xBF")) keyText.remove_prefix(3);
  const std::string key = platform::upperText(keyText);
  const std::string value(line.substr(colon + 1));
  const LevelKey* row = levelKey(key);
  if (!row) return;
  const KeyStore store = storeFor(*row, kind);
  if (!store.store) return;
  store.store(*this, value);
  bool seen = false;
  for (auto& [k, n] : keyLines_) {
    if (k == key) n = lineNumber, seen = true;
  }
  if (!seen) keyLines_.emplace_back(key, lineNumber);
  if (!problem.empty()) return;
  if (row->ranged) {
    if (std::string why = storedValueProblem(row->range, value); !why.empty()) {
      problem = "line " + std::to_string(lineNumber) + ": " + key + " " + why;
    }
  }
}

std::string tLevelParameters::located(std::string_view problem) const {
  if (const std::size_t file = problem.find(".bin: "); file != std::string_view::npos && problem.find(' ') > file) {
    problem.remove_prefix(file + 6);
  }
  return error("", problem).located();
}

tLevelFileError tLevelParameters::error(std::string file, std::string_view problem) const {
  const int clash = takeClashOf(problem);
  int line = 0;
  if (problem.starts_with("line ")) {
    const char* digits = problem.data() + 5;
    const auto [end, ec] = std::from_chars(digits, problem.data() + problem.size(), line);
    const std::size_t rest = static_cast<std::size_t>(end - problem.data());
    if (ec == std::errc() && problem.substr(rest).starts_with(": ")) {
      problem.remove_prefix(rest + 2);
    } else {
      line = 0;
    }
  }
  std::size_t end = 0;
  while (end < problem.size() && (std::isupper(static_cast<unsigned char>(problem[end])) != 0)) ++end;
  std::string key(problem.substr(0, end));
  if (!isLevelKey(key)) key.clear();
  return located(tLevelFileError(std::move(file), line, std::move(key), std::string(problem), clash));
}

tLevelFileError tLevelParameters::located(const tLevelFileError& error) const {
  const int line = error.line() == 0 && !error.key().empty() ? lineOf(error.key()) : 0;
  return line > 0 ? tLevelFileError(error.file(), line, error.key(), error.message(), error.clash()) : error;
}

int tLevelParameters::lineOf(std::string_view key) const {
  for (const auto& [k, n] : keyLines_) {
    if (k == key) return n;
  }
  return 0;
}

std::string tLevelParameters::where(std::string_view key) const {
  const int line = lineOf(key);
  return line > 0 ? "line " + std::to_string(line) + ": " + std::string(key) : std::string(key);
}

std::string tLevelParameters::missingKey(bool candle) const {
  for (std::string_view key : keysOfKind(kind_)) {
    if (!candle && isCandleKey(key)) continue;
    const tKeyRange* range = keyRange(key);
    const bool given = std::any_of(keyLines_.begin(), keyLines_.end(), [&](const auto& kl) { return kl.first == key; });
    if (range && range->required && !given) return std::string(key) + " is missing";
  }
  return {};
}

std::shared_ptr<tLevelParameters> tLevelParameters::createFrom(const std::optional<std::vector<std::string>>& lines,
                                                               const tLevelInfo* info) {
  auto p = std::make_shared<tLevelParameters>();
  const std::string kind = info ? platform::upperText(info->levelType) : std::string();
  p->kind_ = kind;
  if (lines) {
    p->fileFound = true;
    std::string open;
    int lineNumber = 0;
    for (const std::string& line : *lines) {
      p->applyLine(line, kind, ++lineNumber);
      const std::string tag = platform::upperText(platform::trimText(line));
      if (tag.size() < 3 || tag.front() != '[' || tag.back() != ']') continue;
      if (tag[1] == '/') {
        if (tag.substr(2, tag.size() - 3) == open) p->sections.push_back(open);
        open.clear();
      } else {
        open = tag.substr(1, tag.size() - 2);
      }
    }
  }
  if (!p->matchThree.items.empty()) p->matchThree._m3numberoftiles = static_cast<int>(p->matchThree.items.size()) - 1;
  if (info) p->general.levelName = info->name;
  return p;
}

bool tLevelParameters::hasSection(std::string_view name) const {
  for (const std::string& s : sections) {
    if (s == name) return true;
  }
  return false;
}

namespace {
std::string& levelFileFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

std::string levelFileName(int levelNumber) { return "leveldata/level" + platform::stringFromInt(levelNumber) + ".bin"; }

std::optional<std::vector<std::string>> readLevelFile(int levelNumber, bool* loneCarriageReturns) {
  const std::string& folder = levelFileFolder();
  const std::string url = folder.empty() ? std::string(app::assetPrefix) + levelFileName(levelNumber)
                                         : folder + "/level" + platform::stringFromInt(levelNumber) + ".bin";
  return platform::readTextLines(url, loneCarriageReturns);
}

std::vector<std::string> levelFileLines(int levelNumber) {
  std::optional<std::vector<std::string>> lines = readLevelFile(levelNumber);
  if (!lines) throw tLevelFileError(levelFileName(levelNumber), 0, "", "the level file cannot be read");
  return std::move(*lines);
}

void setLevelFileFolder(std::string folder) { levelFileFolder() = std::move(folder); }

std::shared_ptr<tLevelParameters> tLevelParameters::Create(int levelNumber) {
  const tLevelInfo* info = levelTypes().ValueForKey(levelNumber);
  if (!info) {
    platform::printError(
        "Quillhaven: Glimmerlore: level %d is not in the level table; its file is read without "
        "the keys of its kind.",
        levelNumber);
  }
  bool loneCarriageReturns = false;
  std::shared_ptr<tLevelParameters> p = createFrom(readLevelFile(levelNumber, &loneCarriageReturns), info);
  // A level file that is in the pack but fails its check is damaged, not missing.
  const std::string url = std::string(app::assetPrefix) + levelFileName(levelNumber);
  if (const auto entry = platform::parseArchiveUrl(url);
      !p->fileFound && entry && platform::archiveEntryDamaged(entry->archive, entry->entry)) {
    p->fileFound = true;
    p->problem = "it is damaged in the game's data pack; please install the game again";
    return p;
  }
  // Such a file reads as one long line, whose first value would be blamed.
  if (loneCarriageReturns) p->problem = "its lines end in a carriage return alone; they must end in LF or CR LF";
  return p;
}

}  // namespace level
