#include "level/level_parameters.h"

#include <array>
#include <cstdio>
#include <span>
#include <string>

#include "app/globals.h"
#include "level/level_types.h"
#include "platform/stream.h"
#include "platform/text.h"

namespace level {

std::shared_ptr<tLevelParameters> levelParameters = std::make_shared<tLevelParameters>();

namespace {

using Apply = void (*)(tLevelParameters&, const std::string&);

struct KeyRule {
  std::string_view key;
  Apply apply;
};

int toInt(const std::string& v) { return platform::stringToInt(v); }
std::uint8_t toByte(const std::string& v) { return static_cast<std::uint8_t>(platform::stringToInt(v) & 0xFF); }
float toFloat(const std::string& v) { return platform::stringToFloat(v); }
double toDouble(const std::string& v) { return platform::stringToDouble(v); }
// Seconds into tenths of a second.
int toTenths(const std::string& v) { return static_cast<int>(static_cast<unsigned>(platform::stringToInt(v)) * 10u); }

std::vector<int> toIntList(const std::string& v) {
  std::vector<int> out;
  for (const std::string& piece : platform::stringSplit(v, ",")) out.push_back(platform::stringToInt(piece));
  return out;
}

constexpr std::array<KeyRule, 14> kCommonKeys{{
    {"CANDLETYPE", [](tLevelParameters& p, const std::string& v) { p.candleTimer.candleType = toByte(v); }},
    {"CANDLEX", [](tLevelParameters& p, const std::string& v) { p.candleTimer.candleX = toInt(v); }},
    {"CANDLEY", [](tLevelParameters& p, const std::string& v) { p.candleTimer.candleY = toInt(v); }},
    {"CANDLETIME", [](tLevelParameters& p, const std::string& v) { p.candleTimer.candleTime = toInt(v); }},
    {"BACKGROUNDFILE", [](tLevelParameters& p, const std::string& v) { p.general.backgroundfile = v; }},
    {"WEATHERTYPE", [](tLevelParameters& p, const std::string& v) { p.general.weatherType = toInt(v); }},
    {"MUSICFILE", [](tLevelParameters& p, const std::string& v) { p.general.musicFile = v; }},
    {"ELECTRICRED", [](tLevelParameters& p, const std::string& v) { p.electric.RED = toInt(v); }},
    {"ELECTRICGREEN", [](tLevelParameters& p, const std::string& v) { p.electric.Green = toInt(v); }},
    {"ELECTRICBLUE", [](tLevelParameters& p, const std::string& v) { p.electric.Blue = toInt(v); }},
    {"FRAMEX", [](tLevelParameters& p, const std::string& v) { p.gameFrame.xOrigin = toInt(v); }},
    {"FRAMEY", [](tLevelParameters& p, const std::string& v) { p.gameFrame.yOrigin = toInt(v); }},
    {"FRAMEWIDTH", [](tLevelParameters& p, const std::string& v) { p.gameFrame.Width = toInt(v); }},
    {"FRAMEHEIGHT", [](tLevelParameters& p, const std::string& v) { p.gameFrame.Height = toInt(v); }},
}};

constexpr std::array<KeyRule, 5> kMatchThreeKeys{{
    {"FILLATTEMPTS", [](tLevelParameters& p, const std::string& v) { p.matchThree.fillAttempts = toInt(v); }},
    {"ITEMS", [](tLevelParameters& p, const std::string& v) { p.matchThree.items = toIntList(v); }},
    {"TIPDELAY", [](tLevelParameters& p, const std::string& v) { p.matchThree.tipDelay = toTenths(v); }},
    {"GROATPERCENT", [](tLevelParameters& p, const std::string& v) { p.matchThree.groatpercent = toFloat(v); }},
    {"GROATBIAS", [](tLevelParameters& p, const std::string& v) { p.matchThree.groatbias = toInt(v); }},
}};

constexpr std::array<KeyRule, 3> kGearsKeys{{
    {"WINANIM", [](tLevelParameters& p, const std::string& v) { p.gears.winAnimFile = v; }},
    {"WINANIMPLAYONCE", [](tLevelParameters& p, const std::string& v) { p.gears.winAnimPlayOnce = toByte(v); }},
    {"WINANIMSPEED", [](tLevelParameters& p, const std::string& v) { p.gears.winAnimSpeed = toFloat(v); }},
}};

constexpr std::array<KeyRule, 8> kTubesKeys{{
    {"TEMPSTART", [](tLevelParameters& p, const std::string& v) { p.tubes.tempStart = toInt(v); }},
    {"TEMPEND", [](tLevelParameters& p, const std::string& v) { p.tubes.tempEnd = toInt(v); }},
    {"TEMPSPEED", [](tLevelParameters& p, const std::string& v) { p.tubes.tempSpeed = toFloat(v); }},
    {"BLOBSPEED", [](tLevelParameters& p, const std::string& v) { p.tubes.blobSpeed = toFloat(v); }},
    {"EMITTERSPEED", [](tLevelParameters& p, const std::string& v) { p.tubes.emitterSpeed = toInt(v); }},
    {"THERMOMETERX", [](tLevelParameters& p, const std::string& v) { p.tubes.thermometerX = toInt(v); }},
    {"THERMOMETERY", [](tLevelParameters& p, const std::string& v) { p.tubes.thermometerY = toInt(v); }},
    {"THERMOMETERANGLE", [](tLevelParameters& p, const std::string& v) { p.tubes.thermometerAngle = toInt(v); }},
}};

constexpr std::array<KeyRule, 7> kSolitaireKeys{{
    {"BOARDX", [](tLevelParameters& p, const std::string& v) { p.solitaire.boardX = toInt(v); }},
    {"BOARDY", [](tLevelParameters& p, const std::string& v) { p.solitaire.boardY = toInt(v); }},
    {"BOARDSCALE", [](tLevelParameters& p, const std::string& v) { p.solitaire.boardScale = toFloat(v); }},
    {"PEGSREQUIRED", [](tLevelParameters& p, const std::string& v) { p.solitaire.pegsRequired = toInt(v); }},
    {"BOARDWIDTH", [](tLevelParameters& p, const std::string& v) { p.solitaire.boardWidth = toInt(v); }},
    {"BOARDHEIGHT", [](tLevelParameters& p, const std::string& v) { p.solitaire.boardHeight = toInt(v); }},
    {"BOARDTYPE", [](tLevelParameters& p, const std::string& v) { p.solitaire.boardType = toInt(v); }},
}};

constexpr std::array<KeyRule, 3> kPairsKeys{{
    {"RUNECOUNT", [](tLevelParameters& p, const std::string& v) { p.pairs.numRunes = toInt(v); }},
    {"RUNESIZE", [](tLevelParameters& p, const std::string& v) { p.pairs.runeSize = toFloat(v); }},
    {"PAIRSMODE", [](tLevelParameters& p, const std::string& v) { p.pairs.pairsmode = toInt(v); }},
}};

constexpr std::array<KeyRule, 2> kJigsawKeys{{
    {"FILE", [](tLevelParameters& p, const std::string& v) { p.jigsaw.jigsawFile = v; }},
    {"PREVIEWFILE", [](tLevelParameters& p, const std::string& v) { p.jigsaw.previewFile = v; }},
}};

constexpr std::array<KeyRule, 7> kCurseKeys{{
    {"NUMBLOBS", [](tLevelParameters& p, const std::string& v) { p.curse.numCurseBlobs = toInt(v); }},
    {"PERCENTREQUIRED", [](tLevelParameters& p, const std::string& v) { p.curse.percentRequired = toFloat(v); }},
    {"SPELLCASTS", [](tLevelParameters& p, const std::string& v) { p.curse.spellCastsRemaining = toInt(v); }},
    {"MINSPEED", [](tLevelParameters& p, const std::string& v) { p.curse.minSpeed = toFloat(v); }},
    {"MAXSPEED", [](tLevelParameters& p, const std::string& v) { p.curse.maxSpeed = toFloat(v); }},
    {"DEATHTIME", [](tLevelParameters& p, const std::string& v) { p.curse.deathTime = toTenths(v); }},
    {"BLOBSIZE", [](tLevelParameters& p, const std::string& v) { p.curse.blobsize = toFloat(v); }},
}};

constexpr std::array<KeyRule, 10> kZodiacKeys{{
    {"WIDTH", [](tLevelParameters& p, const std::string& v) { p.zodiac.gridWidth = toInt(v); }},
    {"HEIGHT", [](tLevelParameters& p, const std::string& v) { p.zodiac.gridHeight = toInt(v); }},
    {"STARTX", [](tLevelParameters& p, const std::string& v) { p.zodiac.startX = toInt(v); }},
    {"STARTY", [](tLevelParameters& p, const std::string& v) { p.zodiac.startY = toInt(v); }},
    {"NUMBEROFIMAGES", [](tLevelParameters& p, const std::string& v) { p.zodiac.numberOfImages = toInt(v); }},
    {"MATRED", [](tLevelParameters& p, const std::string& v) { p.zodiac.materialColor.r = toInt(v); }},
    {"MATGREEN", [](tLevelParameters& p, const std::string& v) { p.zodiac.materialColor.g = toInt(v); }},
    {"MATBLUE", [](tLevelParameters& p, const std::string& v) { p.zodiac.materialColor.b = toInt(v); }},
    {"PERCENTREQUIRED", [](tLevelParameters& p, const std::string& v) { p.zodiac.percentRequired = toDouble(v); }},
    {"TIPDELAY", [](tLevelParameters& p, const std::string& v) { p.zodiac.tipDelay = toTenths(v); }},
}};

struct KindKeys {
  std::string_view kind;
  std::span<const KeyRule> keys;
};

// In the order the kinds are matched; "MIRROR" has no keys of its own.
const std::array<KindKeys, 9> kKindKeys{{
    {"MATCHTHREE", kMatchThreeKeys},
    {"GEARS", kGearsKeys},
    {"TUBES", kTubesKeys},
    {"SOLITAIRE", kSolitaireKeys},
    {"PAIRS", kPairsKeys},
    {"JIGSAW", kJigsawKeys},
    {"CURSE", kCurseKeys},
    {"ZODIAC", kZodiacKeys},
    {"MIRROR", {}},
}};

void applyMatching(tLevelParameters& p, std::span<const KeyRule> rules, const std::string& key,
                   const std::string& value) {
  for (const KeyRule& rule : rules) {
    if (rule.key == key) rule.apply(p, value);
  }
}

}  // namespace

void tLevelParameters::applyLine(std::string_view line, std::string_view kind) {
  if (!line.empty() && line.front() == '\'') return;
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;  // an empty key matches nothing
  const std::string key = platform::upperText(line.substr(0, colon));
  const std::string value(line.substr(colon + 1));
  applyMatching(*this, kCommonKeys, key, value);
  for (const KindKeys& k : kKindKeys) {
    if (k.kind == kind) applyMatching(*this, k.keys, key, value);
  }
}

std::shared_ptr<tLevelParameters> tLevelParameters::createFrom(const std::optional<std::vector<std::string>>& lines,
                                                               const tLevelInfo* info) {
  auto p = std::make_shared<tLevelParameters>();
  const std::string kind = info ? platform::upperText(info->levelType) : std::string();
  if (lines) {
    p->fileFound = true;
    std::string open;
    for (const std::string& line : *lines) {
      p->applyLine(line, kind);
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

std::shared_ptr<tLevelParameters> tLevelParameters::Create(int levelNumber) {
  const tLevelInfo* info = levelTypes.ValueForKey(levelNumber);
  if (!info) {
    std::fprintf(stderr, "Quillhaven: Glimmerlore: level %d is not in the level table; its file is read without "
                 "the keys of its kind.\n", levelNumber);
  }
  const std::string url =
      std::string(app::assetPrefix) + "leveldata/level" + platform::stringFromInt(levelNumber) + ".bin";
  return createFrom(platform::readTextLines(url), info);
}

}  // namespace level
