/*
 * Builds per-area sound banks from the registered layouts. create filters the layout's channel and
 * sound rows by their conditions, loads each sound it keeps through the backend, and stores them
 * as ordered field-and-sound slots. Lookups scan those slots by field. A field the layout never
 * declares is reported, but the lookup still returns null or a spare channel so callers carry on.
 * The update methods drive looping channels once per logic step. kill stops the channels, drops
 * the loaded sounds and marks the bank, after which the weather, curse and incidental-sound calls
 * do nothing.
 */
#include "audio/sound_banks.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <unordered_set>

#include "services/globals.h"
#include "platform/text.h"
#include "platform/fatal.h"

namespace audio {
namespace {

// Weather conditions test single bits of weatherType. Pairs mode 1 or 3 counts as stone, and 2 as
// card.
bool holds(BankCondition condition, const BankContext& context) {
  switch (condition) {
    case BankCondition::Always:
      return true;
    case BankCondition::Rain:
      return (context.weatherType & WEATHER_RAIN) != 0;
    case BankCondition::Fog:
      return (context.weatherType & WEATHER_FOG) != 0;
    case BankCondition::Thunder:
      return (context.weatherType & WEATHER_THUNDER) != 0;
    case BankCondition::PairsStone:
      return context.pairsmode == 1 || context.pairsmode == 3;
    case BankCondition::PairsCard:
      return context.pairsmode == 2;
  }
  return false;
}

SoundPtr loadBankSound(std::string_view path, bool looping) {
  const auto& load = audioBackend().loadSound;
  // Prefixes assetPrefix to the path. With no loadSound hook the result is null, but the caller
  // still keeps a slot for the field.
  return load ? load(std::string(app::assetPrefix) + std::string(path), looping) : nullptr;
}

// Only prints an error; callers go on with a null sound or the spare channel.
void reportUnknown(const BankLayout& layout, std::string_view field) {
  platform::printError("Quillhaven: Glimmerlore: the %.*s sound bank has no %.*s.",
                       static_cast<int>(layout.name.size()), layout.name.data(), static_cast<int>(field.size()),
                       field.data());
}

}  // namespace

std::shared_ptr<tAudioBank> tAudioBank::create(int area, const BankContext& context) {
  const BankLayout* layout = bankLayout(area);
  // An area with no registered layout gives no bank at all.
  if (!layout) return nullptr;
  auto bank = std::make_shared<tAudioBank>();
  bank->layout_ = layout;
  // Only the weather bank keeps the context's weather bits, and those are what updateWeather
  // reads.
  if (area == AREA_WEATHER) bank->weatherType = context.weatherType;
  for (const BankChannel& c : layout->channels) {
    // Each channel starts as an empty tAudioChannel; it is played later by the update methods or
    // by callers.
    if (holds(c.condition, context)) bank->channels_.push_back({c.field, c.pausable, tAudioChannel{}});
  }
  for (const BankSound& s : layout->sounds) {
    // A sound that fails to load still takes a slot, so indexes within a field's family keep their
    // layout order.
    if (holds(s.condition, context)) bank->sounds_.push_back({s.field, loadBankSound(s.path, s.looping)});
  }
  return bank;
}

// index counts only the slots of this field, in layout order; with thunder in the weather,
// snd("sndThunder", 2) gives the thunder3 sound.
SoundPtr tAudioBank::snd(std::string_view field, std::size_t index) const {
  std::size_t seen = 0;
  for (const SoundSlot& slot : sounds_) {
    if (slot.field != field) continue;
    if (seen++ == index) return slot.sound;
  }
  bool known = false;
  // A field that is declared but filtered out by its condition, or asked for past its family's
  // size, returns null without a report.
  for (const BankSound& s : layout_->sounds) known = known || s.field == field;
  if (!known) reportUnknown(*layout_, field);
  return nullptr;
}

std::vector<SoundPtr> tAudioBank::sndArray(std::string_view field) const {
  std::vector<SoundPtr> out;
  for (const SoundSlot& slot : sounds_) {
    if (slot.field == field) out.push_back(slot.sound);
  }
  return out;
}

// A field with no slot gets spare_, reset on each miss, so anything set through it is lost. Use
// hasChan to tell a real channel from the spare.
tAudioChannel& tAudioBank::chan(std::string_view field) {
  for (ChannelSlot& slot : channels_) {
    if (slot.field == field) return slot.channel;
  }
  bool known = false;
  for (const BankChannel& c : layout_->channels) known = known || c.field == field;
  if (!known) reportUnknown(*layout_, field);
  spare_ = tAudioChannel{};
  return spare_;
}

bool tAudioBank::hasChan(std::string_view field) const {
  for (const ChannelSlot& slot : channels_) {
    if (slot.field == field) return true;
  }
  return false;
}

// names is a comma-separated list of names. Because the loop bound includes names.size(), the
// piece after the last comma is processed, and a trailing comma yields an empty piece. For
// "bell,door,bell", bell and door are tried and the second bell is skipped. Each call first clears
// the earlier cache.
void tAudioBank::cacheIncidentalSounds(std::string_view names) {
  sndIncidentals.clear();
  if (names.empty() || killed_) return;
  const auto& makeIndex = audioBackend().soundIndex;
  // When the backend gives an index predicate, URLs it rejects are skipped without a load attempt.
  // With no predicate, every name is tried.
  const std::function<bool(std::string_view)> mayLoad = makeIndex ? makeIndex() : nullptr;
  constexpr std::string_view kFolder = "scenes/sounds/", kExtension = ".ogg";
  // Each distinct name is looked up and decoded once, however often the list repeats it.
  std::unordered_set<std::string_view> tried;
  // The comma count plus one is the most pieces the list can split into.
  tried.reserve(static_cast<std::size_t>(std::count(names.begin(), names.end(), ',')) + 1);
  std::string url;
  for (std::size_t start = 0; start <= names.size();) {
    const std::size_t comma = std::min(names.find(',', start), names.size());
    const std::string_view piece = names.substr(start, comma - start);
    start = comma + 1;
    // The set holds views into names, which stays alive for the whole loop.
    if (!tried.insert(piece).second) continue;
    // The name is only ever part of an archive entry name.
    url.assign(app::assetPrefix).append(kFolder).append(piece).append(kExtension);
    // The prefix is cut off again below, because loadBankSound adds it back.
    if (mayLoad && !mayLoad(url)) continue;
    if (SoundPtr sound = loadBankSound(std::string_view(url).substr(app::assetPrefix.size()), false))
      sndIncidentals[std::string(piece)] = sound;
  }
}

void tAudioBank::updateWeather() {
  if (killed_) return;
  // On the first step the loop starts at volume 0; on later steps, while it plays, its volume
  // rises by 0.01 per step.
  const auto step = [this](std::string_view chanField, std::string_view sndField) {
    if (!hasChan(chanField)) return;
    tAudioChannel& c = chan(chanField);
    if (!c.channel) {
      c.play(snd(sndField), 0.0f, 1.0f);
    } else if (c.isPlaying()) {
      c.setVolume(c._volume + 0.01f);
    }
  };
  if (weatherType & WEATHER_RAIN) step("chanRain", "sndRain");
  if (weatherType & WEATHER_FOG) step("chanWind", "sndWind");
}

void tAudioBank::updateGears() {
  // This only raises the volume of a gear loop that is already playing; it never starts one.
  if (!hasChan("chanGearTurn")) return;
  tAudioChannel& c = chan("chanGearTurn");
  if (c.isPlaying()) c.setVolume(c._volume + 0.01f);
}

void tAudioBank::updateAlchemy(float temperature, float targetTemperature, float steamAt, bool flameLit) {
  if (!hasChan("chanBoil")) return;
  tAudioChannel& boil = chan("chanBoil");
  // The volume maps temperature linearly: with steamAt 80 and target 100, a temperature of 90
  // gives 0.5.
  if (boil.isPlaying()) boil.setVolume((temperature - steamAt) / (targetTemperature - steamAt));
  // Without a gas channel, chan returns the spare, whose channel is null, so the method returns.
  tAudioChannel& gas = chan("chanGas");
  if (!gas.channel) return;
  if (flameLit) {
    gas.setVolume(gas._volume + 0.01f);
  } else {
    gas.setVolume(gas._volume - 0.01f);
    // Once the fade reaches 0, the gas channel is stopped and dropped, so a relit flame needs it
    // played again elsewhere.
    if (gas._volume <= 0.0f) {
      gas.setVolume(0.0f);
      gas.channel->stop();
      gas.channel.reset();
    }
  }
}

void tAudioBank::updateCurse(int numBurningBlobs) {
  if (killed_ || !hasChan("chanElecLoop")) return;
  tAudioChannel& loop = chan("chanElecLoop");
  if (numBurningBlobs > 0) {
    // The loop starts at full volume only when it is not already held, so repeated calls while
    // blobs burn do not restart it.
    if (!loop.channel) loop.play(snd("sndElecLoop"), 1.0f, 1.0f);
  } else if (loop.isPlaying()) {
    loop.channel->stop();
    loop.channel.reset();
  }
}

void tAudioBank::kill() {
  // Channels are killed before the sounds are dropped.
  for (ChannelSlot& slot : channels_) slot.channel.kill();
  // The numbered families (the weather's thunder among them) become empty; single fields go null.
  std::vector<SoundSlot> kept;
  // Fields that occur more than once are removed entirely, so sndArray returns an empty list for
  // them and snd returns null without a report. Each single field keeps a slot with a null sound.
  for (SoundSlot& slot : sounds_) {
    bool family = false;
    for (const SoundSlot& other : sounds_) family = family || (&other != &slot && other.field == slot.field);
    if (!family) kept.push_back({slot.field, nullptr});
  }
  sounds_ = std::move(kept);
  sndIncidentals.clear();
  killed_ = true;
}

// The pointers point into channels_, which only create fills, so they stay valid as long as the
// bank lives.
std::vector<tAudioChannel*> tAudioBank::pausableChannels() {
  std::vector<tAudioChannel*> out;
  for (ChannelSlot& slot : channels_) {
    if (slot.pausable) out.push_back(&slot.channel);
  }
  return out;
}

}  // namespace audio
