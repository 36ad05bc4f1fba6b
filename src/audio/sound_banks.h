#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_channel.h"

namespace audio {

// Area ids of tAudio::init and the banks they create.
inline constexpr int AREA_MATCHTHREE = 1;
inline constexpr int AREA_ALCHEMY = 2;
inline constexpr int AREA_JIGSAW = 3;
inline constexpr int AREA_GEARS = 4;
inline constexpr int AREA_SOLITAIRE = 5;
inline constexpr int AREA_PAIRS = 6;
inline constexpr int AREA_CURSE = 7;
inline constexpr int AREA_ZODIAC = 8;
inline constexpr int AREA_MIRRORS = 9;
inline constexpr int AREA_AMULETS = 10;
inline constexpr int AREA_GUI = 20;
inline constexpr int AREA_CANDLETIMER = 21;
inline constexpr int AREA_WEATHER = 23;
inline constexpr int AREA_MAP = 24;
inline constexpr int AREA_SPELLS = 25;
inline constexpr int AREA_GOLDCHEST = 26;
inline constexpr int AREA_CUTSCENE = 27;
inline constexpr int AREA_TROPHYROOM = 28;
inline constexpr int AREA_HELP = 30;
inline constexpr int AREA_PROGRESS = 31;

// Weather bits of a level (tGeneralParameters::weatherType).
inline constexpr int WEATHER_FOG = 1;
inline constexpr int WEATHER_RAIN = 2;
inline constexpr int WEATHER_THUNDER = 4;
inline constexpr int WEATHER_SNOW = 8;

// When a sound or channel of a bank exists: always, or only for some weather bits or pairs modes.
enum class BankCondition : std::uint8_t { Always, Rain, Fog, Thunder, PairsStone, PairsCard };

// One sound field of a bank. Fields with the same name form a numbered family (`sndSpark` [0..2]),
// indexed in table order.
struct BankSound {
  std::string_view field;
  std::string_view path;  // inside the data archive
  bool looping = false;
  BankCondition condition = BankCondition::Always;
};

// One looping channel of a bank. `pausable` channels are paused and resumed with the handlers.
struct BankChannel {
  std::string_view field;
  bool pausable = true;
  BankCondition condition = BankCondition::Always;
};

// What a bank of each area holds, in the order its fields are declared.
struct BankLayout {
  int area = 0;
  std::string_view name;  // the handler's field for the bank ("matchthree", "weather", ...)
  std::span<const BankSound> sounds;
  std::span<const BankChannel> channels;
};

// The layouts of the areas, the registered ones included; nothing for an area without a bank.
const BankLayout* bankLayout(int area);
std::vector<BankLayout> bankLayouts();

// Adds the bank of an area before its banks are made: each level kind's, which its row carries
// (registered at start-up). The same layout again adds nothing; another layout on an area that has
// one throws std::invalid_argument naming both banks.
void registerBankLayout(const BankLayout& layout);

// What decides the optional parts of a bank: the level's weather bits and pairs mode.
struct BankContext {
  int weatherType = 0;
  int pairsmode = 0;
};

// The sound bank of one area of the game: its sounds, loaded when the bank is made (a sound that
// cannot be loaded stays null and plays nothing), and its looping channels. Sounds and channels
// are reached by their field names; a name the bank does not have gives null (sounds) or a spare
// empty channel, with a message on the standard error stream.
class tAudioBank {
 public:
  static std::shared_ptr<tAudioBank> create(int area, const BankContext& context);

  int area() const { return layout_->area; }
  const BankLayout& layout() const { return *layout_; }
  int weatherType = 0;  // the weather bank's bits

  // The sound of a field, or of entry `index` of a family.
  SoundPtr snd(std::string_view field, std::size_t index = 0) const;
  // Every loaded-or-not entry of a family (empty after kill).
  std::vector<SoundPtr> sndArray(std::string_view field) const;
  // A looping channel; `hasChan` tells whether the bank made it.
  tAudioChannel& chan(std::string_view field);
  bool hasChan(std::string_view field) const;

  // The cut-scene bank's incidental sounds by name.
  std::map<std::string, SoundPtr> sndIncidentals;
  // Replaces sndIncidentals with "scenes/sounds/" + name + ".ogg" for each comma-separated name
  // (kept as written, blanks included); names whose file cannot be loaded are left out. A name the
  // list repeats is loaded once, and one the backend's index lacks is not tried.
  void cacheIncidentalSounds(std::string_view names);

  // Per-step updates of the banks that steer their loops.
  // Weather: starts the rain and wind loops silent and raises each by 0.01 per step.
  void updateWeather();
  // Gears: raises the turning loop by 0.01 per step while it plays.
  void updateGears();
  // Alchemy: the boil volume follows the temperature between the steam point and the target; the
  // gas hiss rises while the flame is lit and falls otherwise, stopping at 0.
  void updateAlchemy(float temperature, float targetTemperature, float steamAt, bool flameLit);
  // Curse: the electric loop plays while any blob burns.
  void updateCurse(int numBurningBlobs);

  // Stops the looping channels and drops every sound; the channel objects stay.
  void kill();
  bool killed() const { return killed_; }

  // The looping channels a pause reaches, in table order.
  std::vector<tAudioChannel*> pausableChannels();

 private:
  struct SoundSlot {
    std::string_view field;
    SoundPtr sound;
  };
  struct ChannelSlot {
    std::string_view field;
    bool pausable;
    tAudioChannel channel;
  };
  const BankLayout* layout_ = nullptr;
  std::vector<SoundSlot> sounds_;
  std::vector<ChannelSlot> channels_;
  tAudioChannel spare_;
  bool killed_ = false;
};

}  // namespace audio
