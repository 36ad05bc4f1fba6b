#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_channel.h"
#include "audio/sound_banks.h"

namespace audio {

// Where `tAudio::init` reads the current level's values. The level module installs it when it is
// loaded (the level's values live above this module), so banks made afterwards follow the level.
using BankContextSource = BankContext (*)();
void setBankContextSource(BankContextSource source);

// A sound handler: a pool of channels used in turn, and the sound bank of one area (none for an
// area without a bank). Every handler made by `init` is listed until it is killed or the list is
// cleared, so that a pause reaches every sound of the running screen.
class tAudio {
 public:
  std::uint8_t PAUSED = 0;
  std::shared_ptr<tAudioBank> bank;  // null for an area without a bank
  int maxChannels = 0;
  std::vector<tAudioChannel> chan;
  int chanPtr = 0;

  // A new listed handler with `channels` pool channels (at least one) and the area's bank, whose
  // optional sounds follow the current level's weather bits and pairs mode (as the installed
  // context source gives them; the default context when none is installed).
  static std::shared_ptr<tAudio> init(int area, int channels);
  // The same with the level's values given.
  static std::shared_ptr<tAudio> init(int area, int channels, const BankContext& context);

  // Forgets every listed handler (the previous screen's).
  static void clearHandlerList();
  // The live listed handlers, in creation order.
  static std::vector<std::shared_ptr<tAudio>> handlerList();

  // Pause every playing pool channel and pausable bank channel of every listed handler, flagging
  // them; resume continues the flagged ones at the current effects volume. A handler already
  // paused (or running) is left alone, so repeated calls change nothing.
  static void pauseSounds();
  static void resumeSounds();
  static void pauseLoopingSounds(tAudio& handler);
  static void resumeLoopingSounds(tAudio& handler);
  static void _pauseChannel(tAudioChannel& channel);
  static void _resumeChannel(tAudioChannel& channel);

  // Plays the sound on the next pool channel in turn, cutting off what that channel still plays.
  // The volume is held to 0..1 and scaled by the effects volume. A sound that failed to load (null)
  // plays nothing and uses no channel.
  void playSnd(const SoundPtr& sound, float volume = 1.0f, float rate = 1.0f);
  float masterVolume() const { return effectsMasterVolume(); }
  // True when a pool channel still plays (the bank's looping channels are not looked at).
  bool anySoundsPlaying() const;
  // Stops the pool and the bank's loops, releases the bank's sounds and leaves the list. The
  // handler plays nothing afterwards.
  void kill();

  // The bank under the handler's field names; null unless the handler is of that area. A level
  // kind's bank is `bank` (its area is the kind's).
  std::shared_ptr<tAudioBank> GUI() const { return bankOf(AREA_GUI); }
  std::shared_ptr<tAudioBank> candleTimer() const { return bankOf(AREA_CANDLETIMER); }
  std::shared_ptr<tAudioBank> weather() const { return bankOf(AREA_WEATHER); }
  std::shared_ptr<tAudioBank> gamemap() const { return bankOf(AREA_MAP); }
  std::shared_ptr<tAudioBank> spells() const { return bankOf(AREA_SPELLS); }
  std::shared_ptr<tAudioBank> chest() const { return bankOf(AREA_GOLDCHEST); }
  std::shared_ptr<tAudioBank> scene() const { return bankOf(AREA_CUTSCENE); }
  std::shared_ptr<tAudioBank> trophyRoom() const { return bankOf(AREA_TROPHYROOM); }
  std::shared_ptr<tAudioBank> help() const { return bankOf(AREA_HELP); }
  std::shared_ptr<tAudioBank> progress() const { return bankOf(AREA_PROGRESS); }

 private:
  std::shared_ptr<tAudioBank> bankOf(int area) const { return bank && bank->area() == area ? bank : nullptr; }
};

}  // namespace audio
