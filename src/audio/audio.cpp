/*
 * Keeps one process-wide list of sound handlers as weak pointers, so that pause and resume reach
 * each live handler without keeping any alive. init registers a handler, handlerList prunes
 * expired entries, and kill removes the handler itself. The level context comes from a function
 * pointer set through setBankContextSource and read at each init. Each handler's pool is a ring
 * that playSnd writes at chanPtr and advances. Pausing sets resumeFlag on the channels it stops,
 * so that resume restarts only those.
 */
#include "audio/audio.h"

#include <algorithm>

namespace audio {
namespace {

// Function-local static: the list is built on first use, whatever order other files' statics are
// initialised in.
std::vector<std::weak_ptr<tAudio>>& listed() {
  static std::vector<std::weak_ptr<tAudio>> list;
  return list;
}

BankContextSource& contextSource() {
  static BankContextSource source = nullptr;
  return source;
}

}  // namespace

std::shared_ptr<tAudio> tAudio::init(int area, int channels) {
  // With no source installed, the bank is made from a default-constructed BankContext.
  const BankContextSource source = contextSource();
  return init(area, channels, source ? source() : BankContext{});
}

void setBankContextSource(BankContextSource source) { contextSource() = source; }

std::shared_ptr<tAudio> tAudio::init(int area, int channels, const BankContext& context) {
  auto handler = std::make_shared<tAudio>();
  // Holding the count to at least one keeps chan[chanPtr] in playSnd in range; for example,
  // channels 0 gives a pool of one.
  handler->maxChannels = std::max(1, channels);
  handler->chan.resize(static_cast<std::size_t>(handler->maxChannels));
  handler->bank = tAudioBank::create(area, context);
  // Only a weak_ptr is stored, so a handler its owner drops without kill just expires and is
  // pruned later.
  listed().push_back(handler);
  return handler;
}

void tAudio::clearHandlerList() { listed().clear(); }

std::vector<std::shared_ptr<tAudio>> tAudio::handlerList() {
  auto& list = listed();
  // Expired entries are erased so the list does not grow with dropped handlers; the locked copies
  // keep each handler alive while callers iterate.
  std::erase_if(list, [](const std::weak_ptr<tAudio>& h) { return h.expired(); });
  std::vector<std::shared_ptr<tAudio>> out;
  for (const auto& h : list) {
    if (auto handler = h.lock()) out.push_back(std::move(handler));
  }
  return out;
}

void tAudio::_pauseChannel(tAudioChannel& channel) {
  if (channel.isPlaying()) {
    // Only a channel still playing is flagged, so one that finished before the pause stays
    // finished on resume.
    channel.resumeFlag = 1;
    platform::pauseSoundChannel(channel.channel.get());
  }
}

void tAudio::_resumeChannel(tAudioChannel& channel) {
  if (channel.channel && channel.resumeFlag) {
    channel.resumeFlag = 0;
    // Volume is applied again from the stored _volume and the current setting, so a change made
    // during the pause takes effect.
    channel.channel->setVolume(channel._volume * effectsMasterVolume());
    platform::resumeSoundChannel(channel.channel.get());
  }
}

void tAudio::pauseLoopingSounds(tAudio& handler) {
  if (!handler.bank) return;
  for (tAudioChannel* c : handler.bank->pausableChannels()) _pauseChannel(*c);
}

void tAudio::resumeLoopingSounds(tAudio& handler) {
  if (!handler.bank) return;
  for (tAudioChannel* c : handler.bank->pausableChannels()) _resumeChannel(*c);
}

void tAudio::pauseSounds() {
  for (const auto& handler : handlerList()) {
    // Skipping handlers already paused makes a second pauseSounds change nothing.
    if (handler->PAUSED != 0) continue;
    handler->PAUSED = 1;
    for (tAudioChannel& c : handler->chan) _pauseChannel(c);
    pauseLoopingSounds(*handler);
  }
}

void tAudio::resumeSounds() {
  for (const auto& handler : handlerList()) {
    if (handler->PAUSED != 1) continue;
    handler->PAUSED = 0;
    for (tAudioChannel& c : handler->chan) _resumeChannel(c);
    resumeLoopingSounds(*handler);
  }
}

void tAudio::playSnd(const SoundPtr& sound, float volume, float rate) {
  // After kill, chan is empty, so a killed handler returns here too; chanPtr does not move when
  // nothing is played.
  if (!sound || chan.empty()) return;
  tAudioChannel& c = chan[static_cast<std::size_t>(chanPtr)];
  if (c.channel) {
    if (c.channel->isPlaying()) c.channel->stop();
    c.channel.reset();
  }
  c.resumeFlag = 0;
  // The backend gives the channel cued paused; it starts below only after volume and rate are set.
  c.channel = audioBackend().prepareChannel(sound);
  c._volume = clampVolume(volume);
  c._rate = rate;
  if (c.channel) {
    c.channel->setVolume(c._volume * masterVolume());
    c.channel->setRate(rate);
    platform::resumeSoundChannel(c.channel.get());
  }
  // With maxChannels 4 the pointer runs 1, 2, 3, 0, 1, so the fifth sound cuts off the first.
  chanPtr += 1;
  if (chanPtr > maxChannels - 1) chanPtr = 0;
}

bool tAudio::anySoundsPlaying() const {
  return std::any_of(chan.begin(), chan.end(), [](const tAudioChannel& c) { return c.isPlaying(); });
}

void tAudio::kill() {
  for (tAudioChannel& c : chan) {
    if (c.channel) c.channel->stop();
  }
  // An empty pool makes later playSnd calls return early and pauses skip the pool.
  chan.clear();
  chanPtr = 0;
  if (bank) bank->kill();
  auto& list = listed();
  // Removes this handler's entry and, in the same pass, any entries that have expired.
  std::erase_if(list, [this](const std::weak_ptr<tAudio>& h) {
    auto handler = h.lock();
    return !handler || handler.get() == this;
  });
}

}  // namespace audio
