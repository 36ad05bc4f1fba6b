// The sound vocabulary of every area: one table row per sound field and per looping channel.
#include <array>

#include "audio/sound_banks.h"

namespace audio {
namespace {

using C = BankCondition;
constexpr bool L = true;  // looping

constexpr std::array<BankSound, 14> kMatchThree{{
    {"sndDrop", "sounds/matchthree/drop.ogg"},
    {"sndSpark", "sounds/matchthree/boost1.ogg"},
    {"sndSpark", "sounds/matchthree/boost2.ogg"},
    {"sndSpark", "sounds/matchthree/boost3.ogg"},
    {"sndChime", "sounds/matchthree/chime1.ogg"},
    {"sndChime", "sounds/matchthree/chime2.ogg"},
    {"sndChime", "sounds/matchthree/chime3.ogg"},
    {"sndSwap", "sounds/matchthree/swap.ogg"},
    {"sndSelect", "sounds/matchthree/select.ogg"},
    {"sndDeselect", "sounds/matchthree/deselect.ogg"},
    {"sndGlassBreak", "sounds/matchthree/glassbreak.ogg"},
    {"sndChain", "sounds/matchthree/chain.ogg"},
    {"sndAwardLost", "sounds/matchthree/awardlost.ogg"},
    {"sndCasualRestart", "sounds/matchthree/casualrestart.ogg"},
}};

constexpr std::array<BankSound, 9> kAlchemy{{
    {"sndBoil", "sounds/alchemy/boil.ogg", L},
    {"sndGas", "sounds/alchemy/gas_hiss.ogg", L},
    {"sndBlob", "sounds/alchemy/blob.ogg"},
    {"sndTubeTurn", "sounds/alchemy/tube_turn.ogg"},
    {"sndBlobRight", "sounds/alchemy/blob_right.ogg"},
    {"sndBlobNone", "sounds/alchemy/blob_none.ogg"},
    {"sndGlassBreak", "sounds/alchemy/glass_break.ogg"},
    {"sndTimeFast", "sounds/alchemy/timefast.ogg"},
    {"sndTimeSlow", "sounds/alchemy/timeslow.ogg"},
}};
constexpr std::array<BankChannel, 2> kAlchemyChannels{{{"chanBoil"}, {"chanGas"}}};

constexpr std::array<BankSound, 4> kJigsaw{{
    {"sndPickup", "sounds/jigsaw/pickup.ogg"},
    {"sndDrop", "sounds/jigsaw/drop.ogg"},
    {"sndDropCorrect", "sounds/jigsaw/drop_correct.ogg"},
    {"sndDeselect", "sounds/jigsaw/deselect.ogg"},
}};

constexpr std::array<BankSound, 6> kGears{{
    {"sndGearTurn", "sounds/gears/gear_turn.ogg", L},
    {"sndGearClick", "sounds/gears/gear_click.ogg"},
    {"sndGearPickup", "sounds/gears/gear_pickup.ogg"},
    {"sndGearDrop", "sounds/gears/gear_drop.ogg"},
    {"sndGearStuck", "sounds/gears/gear_stuck.ogg"},
    {"sndGearConnect", "sounds/gears/gear_connect.ogg"},
}};
constexpr std::array<BankChannel, 1> kGearsChannels{{{"chanGearTurn"}}};

constexpr std::array<BankSound, 4> kSolitaire{{
    {"sndPickup", "sounds/solitaire/pegpickup.ogg"},
    {"sndDrop", "sounds/solitaire/pegdrop.ogg"},
    {"sndCancel", "sounds/solitaire/pegcancel.ogg"},
    {"sndError", "sounds/solitaire/pegerror.ogg"},
}};

constexpr std::array<BankSound, 5> kPairs{{
    {"sndTurn", "sounds/pairs/stoneturn.ogg", false, C::PairsStone},
    {"sndTurnBack", "sounds/pairs/stoneturnback.ogg", false, C::PairsStone},
    {"sndTurn", "sounds/pairs/cardturn.ogg", false, C::PairsCard},
    {"sndTurnBack", "sounds/pairs/cardturnback.ogg", false, C::PairsCard},
    {"sndMatch", "sounds/pairs/match.ogg"},
}};

constexpr std::array<BankSound, 6> kCurse{{
    {"sndArc", "sounds/curse/arc1.ogg"},
    {"sndArc", "sounds/curse/arc2.ogg"},
    {"sndArc", "sounds/curse/arc3.ogg"},
    {"sndElecLoop", "sounds/curse/elecloop.ogg", L},
    {"sndSpellcast", "sounds/curse/spellcast.ogg"},
    {"sndExplode", "sounds/curse/explode.ogg"},
}};
constexpr std::array<BankChannel, 2> kCurseChannels{{{"chanElecLoop"}, {"chanSpellcast"}}};

constexpr std::array<BankSound, 3> kZodiac{{
    {"sndSpark", "sounds/zodiactiles/spark.ogg"},
    {"sndError", "sounds/zodiactiles/error.ogg"},
    {"sndThud", "sounds/zodiactiles/thud.ogg"},
}};

constexpr std::array<BankSound, 6> kMirrors{{
    {"sndExplosion", "sounds/mirrors/explosion.ogg"},
    {"sndLaser", "sounds/mirrors/laser.ogg", L},
    {"sndLaserEnd", "sounds/mirrors/laserend.ogg", L},
    {"sndBuild", "sounds/mirrors/build.ogg"},
    {"sndLaserOn", "sounds/mirrors/laseron.ogg"},
    {"sndLaserOff", "sounds/mirrors/laseroff.ogg"},
}};
constexpr std::array<BankChannel, 2> kMirrorsChannels{{{"chanLaser"}, {"chanLaserEnd"}}};

constexpr std::array<BankSound, 17> kAmulets{{
    {"sndNote", "sounds/amulets/0.ogg"},
    {"sndNote", "sounds/amulets/1.ogg"},
    {"sndNote", "sounds/amulets/2.ogg"},
    {"sndNote", "sounds/amulets/3.ogg"},
    {"sndNote", "sounds/amulets/4.ogg"},
    {"sndNote", "sounds/amulets/5.ogg"},
    {"sndNote", "sounds/amulets/6.ogg"},
    {"sndNote", "sounds/amulets/7.ogg"},
    {"sndError", "sounds/amulets/error.ogg"},
    {"sndPickup", "sounds/amulets/pickup.ogg"},
    {"sndDrop", "sounds/amulets/drop.ogg"},
    {"sndFireLight", "sounds/amulets/firelight.ogg"},
    {"sndFireOut", "sounds/amulets/fireout.ogg"},
    {"sndAmuletsDone", "sounds/amulets/amuletsdone.ogg"},
    {"sndNoDrop", "sounds/amulets/nodrop.ogg"},
    {"sndCentreTurn", "sounds/amulets/centre_turn.ogg", L},
    {"sndCentreStop", "sounds/amulets/centre_stop.ogg"},
}};
// The centre's turning keeps sounding through a pause.
constexpr std::array<BankChannel, 1> kAmuletsChannels{{{"chanTurn", false}}};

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

constexpr std::array<BankSound, 5> kWeather{{
    {"sndRain", "sounds/weather/rain.ogg", L, C::Rain},
    {"sndWind", "sounds/weather/wind.ogg", L, C::Fog},
    {"sndThunder", "sounds/weather/thunder1.ogg", false, C::Thunder},
    {"sndThunder", "sounds/weather/thunder2.ogg", false, C::Thunder},
    {"sndThunder", "sounds/weather/thunder3.ogg", false, C::Thunder},
}};
constexpr std::array<BankChannel, 2> kWeatherChannels{{{"chanRain", true, C::Rain}, {"chanWind", true, C::Fog}}};

constexpr std::array<BankSound, 7> kMap{{
    {"sndSelect", "sounds/map/select.ogg"},
    {"sndRollover", "sounds/map/rollover.ogg"},
    {"sndSpeech", "sounds/map/speech.ogg"},
    {"sndItemSelect", "sounds/map/itemselect.ogg"},
    {"sndCashRegister", "sounds/map/cashregister.ogg"},
    {"sndCoins", "sounds/map/coinjingle.ogg"},
    {"sndNewItem", "sounds/map/newitem.ogg"},
}};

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

constexpr std::array<BankSound, 1> kHelp{{{"sndNotify", "sounds/help/notify.ogg"}}};
constexpr std::array<BankSound, 1> kProgress{{{"sndChange", "sounds/generic/levelprogress.ogg"}}};

const std::array<BankLayout, 20> kLayouts{{
    {AREA_MATCHTHREE, "matchthree", kMatchThree, {}},
    {AREA_ALCHEMY, "alchemy", kAlchemy, kAlchemyChannels},
    {AREA_JIGSAW, "jigsaw", kJigsaw, {}},
    {AREA_GEARS, "gears", kGears, kGearsChannels},
    {AREA_SOLITAIRE, "solitaire", kSolitaire, {}},
    {AREA_PAIRS, "pairs", kPairs, {}},
    {AREA_CURSE, "curse", kCurse, kCurseChannels},
    {AREA_ZODIAC, "zodiac", kZodiac, {}},
    {AREA_MIRRORS, "mirrors", kMirrors, kMirrorsChannels},
    {AREA_AMULETS, "amulets", kAmulets, kAmuletsChannels},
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

}  // namespace

std::span<const BankLayout> bankLayouts() { return kLayouts; }

const BankLayout* bankLayout(int area) {
  for (const BankLayout& layout : kLayouts) {
    if (layout.area == area) return &layout;
  }
  return nullptr;
}

}  // namespace audio
