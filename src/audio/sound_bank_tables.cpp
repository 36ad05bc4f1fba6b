// The sound vocabulary of every area but the level kinds', which their rows carry: one table row per
// sound field and per looping channel.
#include <array>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/sound_banks.h"

namespace audio {
namespace {

using C = BankCondition;
// Passed to the backend's loadSound for the row's sound; the same word marks weather loops.
constexpr bool L = true;  // looping

// Rows that give only a field and a path keep BankSound's default looping flag and condition.
constexpr std::array<BankSound, 5> kGUI{{
    {"sndRollover", "sounds/gui/rollover.ogg"},
    {"sndChangePage", "sounds/gui/changepage.ogg"},
    {"sndClick", "sounds/gui/click.ogg"},
    {"sndStartGame", "sounds/gui/startgame.ogg"},
    {"sndError", "sounds/gui/error.ogg"},
}};

constexpr std::array<BankSound, 2> kCandleTimer{{
    {"sndCandleLight", "sounds/generic/candle_light.ogg"},
    {"sndSpark", "sounds/generic/candle_spark.ogg"},
}};

// tAudioBank::create loads only the rows whose condition holds for the context's weatherType. The
// three "sndThunder" rows form one family: snd picks a member by its position among them, and
// sndArray returns all of them.
constexpr std::array<BankSound, 5> kWeather{{
    {"sndRain", "sounds/weather/rain.ogg", L, C::Rain},
    {"sndWind", "sounds/weather/wind.ogg", L, C::Fog},
    {"sndThunder", "sounds/weather/thunder1.ogg", false, C::Thunder},
    {"sndThunder", "sounds/weather/thunder2.ogg", false, C::Thunder},
    {"sndThunder", "sounds/weather/thunder3.ogg", false, C::Thunder},
}};
// Channels are created only when their condition holds, so without rain hasChan("chanRain") is
// false. The true in each row is the pausable flag, so both channels appear in pausableChannels.
constexpr std::array<BankChannel, 2> kWeatherChannels{{{"chanRain", true, C::Rain}, {"chanWind", true, C::Fog}}};

// Field names are scoped to their area: "sndRollover" here and in kGUI load different files.
constexpr std::array<BankSound, 7> kMap{{
    {"sndSelect", "sounds/map/select.ogg"},
    {"sndRollover", "sounds/map/rollover.ogg"},
    {"sndSpeech", "sounds/map/speech.ogg"},
    {"sndItemSelect", "sounds/map/itemselect.ogg"},
    {"sndCashRegister", "sounds/map/cashregister.ogg"},
    {"sndCoins", "sounds/map/coinjingle.ogg"},
    {"sndNewItem", "sounds/map/newitem.ogg"},
}};

// Every spell row is unconditional and one-shot, so each field gives exactly one sound.
constexpr std::array<BankSound, 14> kSpells{{
    {"sndBigExplosion", "sounds/matchthree/spells/bigexplosion.ogg"},
    {"sndMediumExplosion", "sounds/matchthree/spells/mediumexplosion.ogg"},
    {"sndSmallExplosion", "sounds/matchthree/spells/smallexplosion.ogg"},
    {"sndGrow1", "sounds/matchthree/spells/grow1.ogg"},
    {"sndGrow2", "sounds/matchthree/spells/grow2.ogg"},
    {"sndGrow3", "sounds/matchthree/spells/grow3.ogg"},
    {"sndHint", "sounds/matchthree/spells/hint.ogg"},
    {"sndElectric", "sounds/matchthree/spells/electric.ogg"},
    {"sndElectricShort", "sounds/matchthree/spells/electricshort.ogg"},
    {"sndShuffle", "sounds/matchthree/spells/shuffle.ogg"},
    {"sndShuffleSpark", "sounds/matchthree/spells/shufflespark.ogg"},
    {"sndAutoShuffle", "sounds/matchthree/spells/shuffleauto.ogg"},
    {"sndSpellSelect", "sounds/matchthree/spells/spellselect.ogg"},
    {"sndSpellCast", "sounds/matchthree/spells/spellcast.ogg"},
}};

constexpr std::array<BankSound, 4> kGoldChest{{
    {"sndSlam", "sounds/generic/chest_close.ogg"},
    {"sndCreakOpen", "sounds/generic/chest_creak_open.ogg"},
    {"sndCreakClose", "sounds/generic/chest_creak_close.ogg"},
    {"sndCoin", "sounds/generic/chest_coin.ogg"},
}};

constexpr std::array<BankSound, 4> kCutscene{{
    {"sndSelect", "sounds/cutscene/select.ogg"},
    {"sndBubbleGood", "sounds/cutscene/bubble_good.ogg"},
    {"sndBubbleBad", "sounds/cutscene/bubble_bad.ogg"},
    {"sndSpeech", "sounds/cutscene/speech.ogg"},
}};

constexpr std::array<BankSound, 2> kTrophyRoom{{
    {"sndUnlock", "sounds/trophyroom/unlocklevel.ogg"},
    {"sndSelect", "sounds/trophyroom/levelselect.ogg"},
}};

// An area with a single field still needs its own layout and area number.
constexpr std::array<BankSound, 1> kHelp{{{"sndNotify", "sounds/help/notify.ogg"}}};
constexpr std::array<BankSound, 1> kProgress{{{"sndChange", "sounds/generic/levelprogress.ogg"}}};

// The areas of no level kind; each kind registers its own bank.
const std::array<BankLayout, 10> kLayouts{{
    {AREA_GUI, "GUI", kGUI, {}},
    {AREA_CANDLETIMER, "candleTimer", kCandleTimer, {}},
    {AREA_WEATHER, "weather", kWeather, kWeatherChannels},
    {AREA_MAP, "gamemap", kMap, {}},
    {AREA_SPELLS, "spells", kSpells, {}},
    {AREA_GOLDCHEST, "chest", kGoldChest, {}},
    {AREA_CUTSCENE, "scene", kCutscene, {}},
    {AREA_TROPHYROOM, "trophyRoom", kTrophyRoom, {}},
    {AREA_HELP, "help", kHelp, {}},
    {AREA_PROGRESS, "progress", kProgress, {}},
}};

// A deque: the banks made keep pointers to their layouts.
std::deque<BankLayout>& bankLayoutList() {
  // Filled with the ten fixed layouts on the first call; registered layouts are appended after
  // them. push_back on a deque keeps existing elements in place, so the pointers from bankLayout
  // stay valid.
  static std::deque<BankLayout> layouts(kLayouts.begin(), kLayouts.end());
  return layouts;
}

}  // namespace

// An area can hold only one layout. Registering the same layout again does nothing; any different
// layout for a taken area throws. Sameness compares the table addresses and sizes, not their
// contents, so an equal copy of a table at another address counts as different.
void registerBankLayout(const BankLayout& layout) {
  for (const BankLayout& known : bankLayoutList()) {
    if (known.area != layout.area) continue;
    const bool same = known.name == layout.name && known.sounds.data() == layout.sounds.data() &&
                      known.sounds.size() == layout.sounds.size() && known.channels.data() == layout.channels.data() &&
                      known.channels.size() == layout.channels.size();
    if (same) return;  // the same bank registered again
    // For example, a level kind that registers on AREA_GUI under another name gets an error naming
    // "GUI".
    throw std::invalid_argument("sound area " + std::to_string(layout.area) + " already holds the bank \"" +
                                std::string(known.name) + "\"; \"" + std::string(layout.name) +
                                "\" needs an area of its own");
  }
  bankLayoutList().push_back(layout);
}

// Returns a snapshot by value; layouts registered later do not appear in it.
std::vector<BankLayout> bankLayouts() { return {bankLayoutList().begin(), bankLayoutList().end()}; }

// This is a linear scan. Because registerBankLayout rejects duplicates, there is at most one
// match, and an unregistered area gives null.
const BankLayout* bankLayout(int area) {
  for (const BankLayout& layout : bankLayoutList()) {
    if (layout.area == area) return &layout;
  }
  return nullptr;
}

}  // namespace audio
