/*
 * Drives one music track through the backend's music-bank and cue hooks. Init and initFromUrl read
 * the whole file into a bank and set TRACKAVAILABLE from it. start cues a channel at silence,
 * while stop only sets a fade-out target. Update, called once per logic step, moves volume and
 * rate and drops the channel when a fade-out lands or a one-shot track finishes. Every method
 * returns early without a track, so a handler whose file failed to load stays inert. The held
 * channel is the shared state: start will not cue a second one while it is held, except during a
 * fade-out.
 */
#include "audio/music_handler.h"

#include <cmath>

#include "services/game_stats.h"
#include "services/globals.h"
#include "audio/audio_channel.h"

namespace audio {

// Null until something assigns a handler; code using it must check for null first.
std::shared_ptr<tMusicHandler> musicHandler;

std::shared_ptr<tMusicHandler> tMusicHandler::Init(std::string_view file) {
  // With an assetPrefix of "zip::data.bnk//", the file "title.ogg" becomes
  // "zip::data.bnk//music/title.ogg", which is the URL the tests expect.
  return initFromUrl(std::string(app::assetPrefix) + "music/" + std::string(file));
}

std::shared_ptr<tMusicHandler> tMusicHandler::initFromUrl(std::string_view url) {
  auto handler = std::make_shared<tMusicHandler>();
  handler->path = std::string(url);
  handler->volume = 0;
  const auto& load = audioBackend().loadMusicBank;
  // A backend with no loadMusicBank hook gives a null bank, the same result as a file that failed
  // to load.
  handler->bank = load ? load(url) : nullptr;
  // Availability depends only on whether a bank came back; the file is not decoded until cueMusic
  // uses it.
  handler->TRACKAVAILABLE = handler->bank ? 1 : 0;
  return handler;
}

void tMusicHandler::start(float speed, std::uint8_t loop) {
  if (!TRACKAVAILABLE) return;
  // A track still fading out (a level retried just after it ended) is cut and started afresh.
  if (channel && fading == FADE_OUT) {
    channel->stop();
    channel.reset();
  }
  // A track that is fading in or holding steady keeps playing unchanged; the new speed and loop
  // arguments are ignored.
  if (channel) return;
  volume = 0;
  targetVolume = 1;
  // Resetting both rate fields stops a glide left over from the previous track from carrying into
  // the new one.
  rate = targetRate = 1.0f;
  fadeSpeed = speed;
  fading = FADE_IN;
  paused = 0;
  const auto& cue = audioBackend().cueMusic;
  // A missing hook or a failed cue leaves channel null with FADE_IN set; Update then returns at
  // once, and a later start tries to cue again.
  channel = cue ? cue(bank, loop != 0) : nullptr;
  looping = loop;
  if (!channel) return;
  // Volume is set to 0 before resuming, so the track is silent until the first Update applies the
  // fade.
  channel->setVolume(0);
  platform::resumeSoundChannel(channel.get());
}

void tMusicHandler::stop(float speed) {
  if (!TRACKAVAILABLE) return;
  // Only the fade state changes here; the channel is stopped and dropped by the Update whose
  // fade-out lands.
  targetVolume = 0;
  fadeSpeed = speed;
  fading = FADE_OUT;
}

void tMusicHandler::setPause(int flag) {
  if (!TRACKAVAILABLE || !channel) return;
  // Flag values other than 0 and 1 leave both the channel and paused unchanged.
  if (flag == 0) {
    paused = 0;
    platform::resumeSoundChannel(channel.get());
  } else if (flag == 1) {
    paused = 1;
    platform::pauseSoundChannel(channel.get());
  }
}

float tMusicHandler::masterVolume() const {
  // A musicVolume setting of 5 gives 0.5. This factor is applied on top of the fade volume and is
  // never stored in volume.
  return clampVolume(static_cast<float>(app::gameStats.sound.musicVolume) / 10.0f);
}

void tMusicHandler::Update() {
  if (!TRACKAVAILABLE || !channel) return;
  // Looping tracks ignore isFinished; a paused one-shot track is not finished, so it is kept.
  if (!looping && channel->isFinished()) {
    channel->stop();
    channel.reset();
    return;
  }
  if (fading == FADE_OUT) {
    // From volume 1 at speed 0.1, eight steps leave about 0.2. The ninth step brings the volume
    // within one step of 0, so the check below stops the track.
    if (volume > targetVolume) {
      volume -= fadeSpeed;
      if (volume < targetVolume) volume = targetVolume;
    }
    // A fade-out that finds the volume already at its target stops the track at once, so a screen
    // waiting for the channel to go never waits for ever.
    if (std::fabs(volume - targetVolume) <= fadeSpeed || volume <= targetVolume) {
      volume = targetVolume;
      fading = FADE_NONE;
      channel->stop();
      channel.reset();
    }
  } else if (fading == FADE_IN && volume < targetVolume) {
    // From 0 at speed 0.05, eighteen steps in single precision stay below 1; the nineteenth comes
    // within one step and snaps to 1. If volume already is at or above its target, fading stays
    // FADE_IN and nothing moves.
    volume += fadeSpeed;
    if (volume > targetVolume) volume = targetVolume;
    if (std::fabs(volume - targetVolume) <= fadeSpeed) {
      volume = targetVolume;
      fading = FADE_NONE;
    }
  }
  // This runs on every step, even with no fade, so a change to the music setting is heard at the
  // next Update.
  if (channel) channel->setVolume(volume * masterVolume());
  // The rate glides by 0.01 per step, and setRate is called only on steps where the rate changes.
  // Going from 1.0 to 1.1 takes eleven steps in single precision.
  if (rate < targetRate) {
    rate += 0.01f;
    if (rate > targetRate) rate = targetRate;
    if (channel) channel->setRate(rate);
  } else if (rate > targetRate) {
    rate -= 0.01f;
    if (rate < targetRate) rate = targetRate;
    if (channel) channel->setRate(rate);
  }
}

int tMusicHandler::positionMs() const {
  // Only channels that are MusicChannels report a position; any other channel type gives 0.
  const auto* music = dynamic_cast<const platform::MusicChannel*>(channel.get());
  return music ? music->positionMs() : 0;
}

}  // namespace audio
