// Sound effects of every sound bank and the cut-scene incidentals, in a storybook-fantasy manner: soft
// wooden clicks, bells and chimes, sparkles, whooshes, weather and creaking chests.
#include <algorithm>

#include "audio/audio_assets.h"
#include "audio/effect_voices.h"
#include "../../audio_measures/audio_measures.h"

namespace pack::audio {
namespace {

// Every buffer, filter and frame count in this file runs at the effect rate. A length in seconds
// becomes frames through it, so a 2-second loop is 2 * R frames.
constexpr int R = kEffectRate;

// Perceived loudness bounds of effects (dB, A-weighted, see tools/audio_measures): nothing but the
// loud tier (explosions, thunder) passes the ceiling, and nothing falls below the floor while its peak
// allows, so a bell never drowns a blast and a thud is still heard.
constexpr double kCeilingDb = -15.0, kFloorDb = -24.0, kLoudPeak = 0.72;

// Measures a mono effect with the last flag false, which is the measure kCeilingDb and kFloorDb
// are set in. finishLoud passes true instead, for the small-speaker measure of the loud tier.
double loudness(const Mono& m) { return audio_measures::loudnessDb(m.samples, 1, m.rate, false); }

// Turns decibels into one linear gain applied in place to every sample: -6 dB gives 10^(-0.3),
// about 0.501, and +3 dB about 1.413.
void scaleBy(Mono& m, double db) {
  const float g = static_cast<float>(std::pow(10.0, db / 20.0));
  for (float& x : m.samples) x *= g;
}

// Finishes an ordinary effect in a fixed order: ends faded, peak normalised to `peak`, then
// loudness measured once and pulled into the band from kFloorDb to kCeilingDb. Both tests read the
// same `level`, and since the ceiling lies above the floor, at most one of them fires.
Rendered finish(Mono m, float peak) {
  fadeEnds(m);
  normalize(m.samples, peak);
  const double level = loudness(m);
  // Too loud: brought down by exactly the excess, so an effect measured at -12 dB drops 3 dB and
  // lands on the -15 dB ceiling.
  if (level > kCeilingDb) scaleBy(m, kCeilingDb - level);
  // Too quiet: raised by the shortfall, but only as far as the peak can climb to kLoudPeak. With
  // peak 0.5 and a level of -30 dB, the shortfall is 6 dB and the headroom is 20*log10(0.72/0.5),
  // about 3.17 dB, so it gains 3.17 dB and ends near -26.8 dB. The 1e-3 floor keeps the logarithm
  // finite for a zero peak.
  if (level < kFloorDb) scaleBy(m, std::min(kFloorDb - level, 20.0 * std::log10(kLoudPeak / std::max(peak, 1e-3f))));
  return Rendered{m.rate, 1, std::move(m.samples)};
}

// The loud tier: brought to `targetDb` as heard through small speakers (the stricter measure for
// rumbling sounds), peaks rounded off by a soft knee above kLoudPeak * 0.7 so nothing clips.
Rendered finishLoud(Mono m, double targetDb) {
  fadeEnds(m);
  normalize(m.samples, 0.5f);
  // Three rounds of gain then knee. The knee lowers the measured loudness, so each later round's
  // gain brings it back toward `targetDb`. Every round ends on the knee, so the last gain is
  // always followed by rounding off and the returned peaks stay under kLoudPeak.
  for (int pass = 0; pass < 3; ++pass) {
    scaleBy(m, targetDb - audio_measures::loudnessDb(m.samples, 1, m.rate, true));
    // The knee is 0.504 and the room 0.216. Magnitudes above the knee are mapped into the range
    // from 0.504 to 0.72, approaching kLoudPeak without reaching it.
    const float knee = static_cast<float>(kLoudPeak * 0.7), room = static_cast<float>(kLoudPeak) - knee;
    for (float& x : m.samples) {
      float a = std::fabs(x);
      // Worked through: a sample of 0.8 lies 0.296 past the knee, 1.37 rooms. tanh gives about
      // 0.879, so the sample becomes 0.504 + 0.216 * 0.879, about 0.694. copysign keeps the sign,
      // so negative peaks are bent alike.
      if (a > knee) x = std::copysign(knee + room * std::tanh((a - knee) / room), x);
    }
  }
  fadeEnds(m, 0.008, 0.02);
  return Rendered{m.rate, 1, std::move(m.samples)};
}

// Renders `loopSeconds` of `body` plus a crossfade run and folds that run into the start. `body` must
// fill a buffer of the length it is given; `tonal` parts (whole cycles over the loop) go in `exact`.
template <typename Body, typename Exact>
Rendered loopOf(double loopSeconds, double fadeSeconds, float peak, Body body, Exact exact) {
  // The buffer holds the loop and, after it, the run that crossfadeLoop folds back onto the start.
  // `body` sees m.seconds() as this whole length, for example 7 s for the rain's 6-second loop
  // with its 1-second run.
  Mono m(R, loopSeconds + fadeSeconds);
  body(m);
  // No rumble below hearing: the encoder codes it poorly, and its error would show at the join.
  OnePole subsonic(R, 40.0f);
  // Only the body passes this high-pass. The exact layer is added afterwards, so the 45 to 55 Hz
  // hums of the gear, curse and amulet loops keep their level and phase.
  for (float& x : m.samples) x = subsonic.highPass(x);
  // The loop's length in frames. Both the exact layer and the search for a starting point are
  // bounded by it.
  size_t loop = m.at(loopSeconds);
  crossfadeLoop(m.samples, 1, loop, m.at(fadeSeconds));
  Mono e(R, loopSeconds);
  // Sized to exactly `loop` frames, so the exact layer lines up frame for frame with the loop
  // whatever length Mono gives loopSeconds. Its parts hold whole cycles over the loop, so they
  // need no crossfade and are simply added after it.
  e.samples.resize(loop, 0.0f);
  exact(e);
  for (size_t i = 0; i < loop; ++i) m.samples[i] += e.samples[i];
  // Normalised only after both layers are in, so `peak` bounds their sum.
  normalize(m.samples, peak);
  // The file starts where the wave is near zero and flat: the encoder treats the stream as silent
  // beyond both ends, and a loop cut at such a point keeps the coding error at its join as small as
  // anywhere else. Any turn of a seamless loop is seamless.
  const auto& s = m.samples;
  // Scores each join between frames i-1 and i within the loop: the magnitude of both samples plus
  // four times their step. A pair 0.01 and 0.02 scores 0.03 + 0.04 = 0.07, while a steep crossing
  // from 0.0 to 0.05 scores 0.25, so a flat, near-silent point beats a fast zero crossing. Ties
  // keep the earliest index.
  size_t best = 0;
  float bestScore = 1e9f;
  for (size_t i = 1; i < loop; ++i) {
    float score = std::fabs(s[i]) + std::fabs(s[i - 1]) + 4.0f * std::fabs(s[i] - s[i - 1]);
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  // The frames before `best` move to the end, so the file begins at the chosen quiet point and
  // ends on the frame that came just before it.
  std::rotate(m.samples.begin(), m.samples.begin() + static_cast<std::ptrdiff_t>(best), m.samples.end());
  return Rendered{R, 1, std::move(m.samples)};
}

// The exact layer for loops whose every part goes through the crossfade.
void nothing(Mono&) {}

// Converts a MIDI note number to the float frequency the voice helpers take, so pitches can be
// written as notes (84 is an octave above 72).
float note(double midi) { return midiToHz(midi); }

// GUI ------------------------------------------------------------------------------------------------

Rendered guiRollover() {
  // A 90 ms buffer around an 80 ms tone rising from 1900 to 2300 Hz, finished at a 0.35 peak,
  // among the lowest in this file.
  Mono m(R, 0.09);
  addTone(m, {.length = 0.08, .f0 = 1900, .f1 = 2300, .gain = 0.5f, .decay = 0.025f});
  return finish(std::move(m), 0.35f);
}

Rendered guiChangePage() {
  // A whoosh sweeping 500 to 3000 Hz, with high-passed hiss entering 50 ms in. Both end at 0.35 s,
  // inside the 0.4 s buffer.
  Mono m(R, 0.4);
  addWhoosh(m, 0.0, 0.35, 500, 3000, 0.8f, 11);
  addHiss(m, {.start = 0.05,
              .length = 0.3,
              .gain = 0.2f,
              .attack = 0.1f,
              .release = 0.15f,
              .type = Biquad::Type::HighPass,
              .f0 = 3500});
  return finish(std::move(m), 0.45f);
}

Rendered guiClick() {
  // Two clicks 4 ms apart, the second lower (620 against 1200 Hz) and quieter, each with its own
  // seed.
  Mono m(R, 0.08);
  addClick(m, 0.0, 1200, 0.8f, 21, 0.01f);
  addClick(m, 0.004, 620, 0.4f, 22, 0.015f);
  return finish(std::move(m), 0.6f);
}

Rendered guiStartGame() {
  // Five bells rise through notes 72 to 88 at 90 ms steps, so the last starts at 0.36 s. The two
  // plucks at 0.45 s come in just after it, a fifth apart (60 and 67), under a sparkle and a
  // whoosh, all sent through the reverb.
  Mono m(R, 1.8);
  const double notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) addBell(m, i * 0.09, note(notes[i]), 0.5f, 0.45f, 2.0f, 1.2f);
  addPluck(m, 0.45, note(60), 0.35f, 0.7f);
  addPluck(m, 0.45, note(67), 0.25f, 0.7f);
  addSparkle(m, 0.25, 0.9, 14, 2500, 7000, 0.18f, 23, true);
  addWhoosh(m, 0.0, 0.6, 400, 4000, 0.25f, 24);
  addReverb(m, 0.35f);
  return finish(std::move(m), 0.8f);
}

// Error cues, one a kind, each in its game's material and all with body in the middle range: a "no"
// that is heard without being harsh.

// Interface: a soft two-note "uh-oh" falling a tritone on a muted reed.
Rendered guiError() {
  // Each of the two notes is a low-passed square with a quieter sine an octave above. The second
  // note starts at 0.13 s, just after the first's 0.12 s, and is held twice as long with a longer
  // release.
  Mono m(R, 0.42);
  const double notes[] = {64, 58};
  for (int i = 0; i < 2; ++i) {
    Tone t{.wave = Wave::Square,
           .start = i * 0.13,
           .length = i ? 0.24 : 0.12,
           .f0 = note(notes[i]),
           .gain = 0.35f,
           .attack = 0.006f,
           .release = i ? 0.12f : 0.03f,
           .lowPass = 1800};
    addTone(m, t);
    // The same Tone is reused, so the sine shares the square's start, length and envelope; only
    // wave, pitch, gain and lowPass change.
    t.wave = Wave::Sine;
    t.f0 *= 2.0f;
    t.gain = 0.12f;
    t.lowPass = 0;
    addTone(m, t);
  }
  return finish(std::move(m), 0.5f);
}

// Solitaire: the peg knocks twice against the board, refused.
Rendered pegError() {
  // The two knocks sit 100 ms apart, the second lower (380 against 460 Hz). Each knock is a click
  // and a thump with seeds of their own (563, 564 and 565, 566), and a dull pluck on note 50
  // sounds with the second.
  Mono m(R, 0.4);
  for (int i = 0; i < 2; ++i) {
    addClick(m, i * 0.1, i ? 380 : 460, 0.8f, 563 + i, 0.025f);
    addThump(m, i * 0.1, 220, 150, 0.45f, 0.035f, 565 + i);
  }
  addPluck(m, 0.1, note(50), 0.25f, 0.18f, 4, 0.4f);
  return finish(std::move(m), 0.5f);
}

// Zodiac tiles: stone grating on stone, with a low dull tone sinking under it.
Rendered zodiacError() {
  // A brown band-passed hiss sinking from 1100 to 700 Hz over 0.3 s carries the grating. The
  // triangle tone falls from 233 to 185 Hz beneath it for 0.4 s.
  Mono m(R, 0.5);
  addHiss(m, {.length = 0.3,
              .gain = 1.4f,
              .attack = 0.01f,
              .release = 0.12f,
              .type = Biquad::Type::BandPass,
              .f0 = 1100,
              .f1 = 700,
              .q = 1.5f,
              .brown = true,
              .seed = 832});
  addTone(m, {.wave = Wave::Triangle,
              .length = 0.4,
              .f0 = 233,
              .f1 = 185,
              .gain = 0.4f,
              .attack = 0.01f,
              .release = 0.2f,
              .lowPass = 1200});
  return finish(std::move(m), 0.5f);
}

// Amulets: a wrong gem rings against its socket, two metal pings a semitone apart.
Rendered amuletError() {
  Mono m(R, 0.7);
  // The pings are notes 78 and 79, 50 ms apart, with a short thump under the first.
  addBell(m, 0.0, note(78), 0.45f, 0.16f, 1.41f, 2.0f);
  addBell(m, 0.05, note(79), 0.4f, 0.2f, 1.41f, 2.0f);
  addThump(m, 0.0, 180, 110, 0.35f, 0.04f, 1031);
  return finish(std::move(m), 0.5f);
}

// Candle ------------------------------------------------------------------------------------------------

Rendered candleLight() {
  // A 120 ms high-passed hiss is the strike. The longer low-passed hiss from 0.06 s opens from 300
  // to 1400 Hz, with four sparkles from 0.15 s.
  Mono m(R, 0.9);
  addHiss(m, {.length = 0.12, .gain = 0.7f, .decay = 0.04f, .type = Biquad::Type::HighPass, .f0 = 2500, .seed = 41});
  addHiss(m, {.start = 0.06,
              .length = 0.8,
              .gain = 1.2f,
              .attack = 0.12f,
              .decay = 0.3f,
              .release = 0.3f,
              .type = Biquad::Type::LowPass,
              .f0 = 300,
              .f1 = 1400,
              .seed = 42});
  addSparkle(m, 0.15, 0.4, 4, 3000, 6000, 0.1f, 43);
  return finish(std::move(m), 0.6f);
}

Rendered candleSpark() {
  Mono m(R, 0.35);
  Noise r(51);
  for (int i = 0; i < 6; ++i) {
    // Each call's draws are taken last to first, in named steps so every compiler takes them alike.
    const float gain = r.between(0.3f, 0.8f);
    const float hz = r.between(2500, 5000);
    const float at = r.between(0.0f, 0.25f);
    // The click seeds run 52 to 57 and r holds 51, so the sparkle's 58 is the next unused one.
    addClick(m, at, hz, gain, 52 + i, 0.004f);
  }
  addSparkle(m, 0.02, 0.2, 3, 4000, 7000, 0.15f, 58);
  return finish(std::move(m), 0.5f);
}

// Weather ----------------------------------------------------------------------------------------------

Rendered weatherRain() {
  // A 6-second loop with a 1-second crossfade run and nothing in the exact layer, since the rain
  // holds no tone that would need whole cycles.
  return loopOf(
      6.0, 1.0, 0.55f,
      [](Mono& m) {
        // The beds fill the whole buffer at a flat level, with no attack or release, so nothing
        // swells or fades across the crossfade.
        Hiss bed{.length = m.seconds(),
                 .gain = 0.3f,
                 .attack = 0,
                 .release = 0,
                 .type = Biquad::Type::LowPass,
                 .f0 = 4000,
                 .seed = 61};
        addHiss(m, bed);
        // The low bed copies the first and changes only colour, cutoff, gain and seed.
        Hiss low = bed;
        low.brown = true;
        low.f0 = 500;
        low.gain = 0.9f;
        low.seed = 62;
        addHiss(m, low);
        // Drops of every size: many small ticks and a few larger plops on leaves and puddles.
        Noise r(63);
        // Counts scale with the whole buffer, loop plus run: 7 s gives 630 drops and 42 plops.
        // Each drop's four draws are named in turn so their order is fixed, and its click seed is
        // 64 + i.
        int drops = static_cast<int>(m.seconds() * 90);
        for (int i = 0; i < drops; ++i) {
          const float decay = r.between(0.0015f, 0.005f);
          const float gain = r.between(0.08f, 0.6f);
          const float hz = r.between(2000, 6000);
          const double at = r.uniform() * m.seconds();
          addClick(m, at, hz, gain, 64 + i, decay);
        }
        int plops = static_cast<int>(m.seconds() * 6);
        for (int i = 0; i < plops; ++i) {
          // Each plop is a 40 ms tone sweeping up by half its start pitch: a start between 700 and
          // 1400 Hz rises to between 1050 and 2100 Hz.
          Tone t;
          t.start = r.uniform() * m.seconds();
          t.length = 0.04;
          t.f0 = r.between(700, 1400);
          t.f1 = t.f0 * 1.5f;
          t.gain = r.between(0.05f, 0.2f);
          t.attack = 0.001f;
          t.decay = 0.012f;
          addTone(m, t);
        }
      },
      nothing);
}

Rendered weatherWind() {
  // An 8-second loop with a 2-second run. The wind is made sample by sample in one pass, so each
  // filter carries its state from one sample to the next.
  return loopOf(
      8.0, 2.0, 0.55f,
      [](Mono& m) {
        Noise noise(71);
        Biquad band(R, Biquad::Type::BandPass, 500, 2.5f), band2(R, Biquad::Type::BandPass, 900, 4.0f);
        OnePole soft1(R, 1400), soft2(R, 1800);
        float brown = 0;
        for (size_t i = 0; i < m.samples.size(); ++i) {
          double sec = static_cast<double>(i) / R;
          // Gusts and a whistling band whose slow swings repeat with the loop.
          float gust = 0.55f + 0.3f * sinCycles(sec / 8.0) + 0.15f * sinCycles(sec / 2.0 + 0.3);
          // The band filters are retuned once every 32 samples rather than on each. The first
          // band's centre follows the gust between 380 and 650 Hz; the second swings between 200
          // and 1200 Hz twice a loop.
          if (i % 32 == 0) {
            band.set(350.0f + 300.0f * gust, 2.5f);
            band2.set(700.0f + 500.0f * sinCycles(sec / 4.0 + 0.1), 8.0f);
          }
          float x = noise.white();
          // A leaky sum of the white noise adds a low rumble under the bands; the 0.98 factor
          // keeps it from drifting away.
          brown = brown * 0.98f + x * 0.2f;
          float y = band.process(x) * 0.7f + band2.process(x) * 0.35f + brown * 0.25f;
          // Two one-pole low-passes in series soften the mix before the gust scales it. The gust
          // thus sets both the level and, through the first band's centre, the colour.
          m.samples[i] = soft2.lowPass(soft1.lowPass(y)) * gust;
        }
      },
      nothing);
}

// N picks the clap: 1 to 3 for the weather bank and 4 for the cut-scene thunder. Each N has its
// own seed, 80 + 10N (90, 100, 110, 120), and 3 + N rolls.
template <int N>
Rendered weatherThunder() {
  Mono m(R, 2.6);
  std::uint32_t seed = 80 + N * 10;
  Hiss crack{.length = 0.5, .gain = 0.6f, .decay = 0.08f, .type = Biquad::Type::HighPass, .f0 = 1200, .seed = seed};
  if (N != 2) addHiss(m, crack);  // the second is distant: no crack
  // r draws every roll's shape in statement order, with each growl's centre drawn right after its
  // roll. Adding or removing a draw therefore reshapes every later roll.
  Noise r(seed + 1);
  for (int k = 0; k < 3 + N; ++k) {
    Hiss roll;
    roll.start = r.between(0.0f, 0.8f);
    roll.length = r.between(1.2f, 1.8f);
    roll.gain = r.between(0.9f, 1.8f);
    roll.brown = true;
    roll.type = Biquad::Type::LowPass;
    roll.f0 = r.between(150, 400);
    roll.attack = r.between(0.01f, 0.15f);
    roll.decay = r.between(0.3f, 0.6f);
    roll.release = 0.4f;
    // Roll seeds are seed + 2 + k and growl seeds seed + 20 + k. With at most 7 rolls (N = 4),
    // these stay apart from each other, from the crack's `seed` and from r's seed + 1.
    roll.seed = seed + 2 + k;
    addHiss(m, roll);
    // The roll's growl in the middle range, so it carries on small speakers.
    Hiss growl = roll;
    growl.brown = false;
    growl.type = Biquad::Type::BandPass;
    growl.f0 = r.between(450, 1000);
    growl.q = 0.8f;
    // The distant second clap keeps its growl at the roll's full gain, since it has no crack; the
    // others take 0.6 of it.
    growl.gain = roll.gain * (N == 2 ? 1.0f : 0.6f);
    growl.seed = seed + 20 + k;
    addHiss(m, growl);
  }
  // Targets in the small-speaker measure: -11.5 dB for the distant N = 2, -10.5 for the cut-scene
  // N = 4, and -10.0 for 1 and 3.
  return finishLoud(std::move(m), N == 2 ? -11.5 : N == 4 ? -10.5 : -10.0);
}

// Map --------------------------------------------------------------------------------------------------

Rendered mapSelect() {
  // Two bells 80 ms apart, a fourth up (79 to 84), over a pluck an octave below the first.
  Mono m(R, 0.8);
  addBell(m, 0.0, note(79), 0.5f, 0.25f, 2.0f, 1.0f);
  addBell(m, 0.08, note(84), 0.5f, 0.35f, 2.0f, 1.0f);
  addPluck(m, 0.0, note(67), 0.3f, 0.4f);
  return finish(std::move(m), 0.6f);
}

Rendered mapRollover() {
  // A single short, high pluck on 88 at a 0.3 peak.
  Mono m(R, 0.3);
  addPluck(m, 0.0, note(88), 0.4f, 0.06f, 4);
  return finish(std::move(m), 0.3f);
}

Rendered speech(std::uint32_t seed, float pitch) {
  // One second of addMumble at the given pitch and seed. The map passes seed 111 at 210 and the
  // cut-scene seed 391 at 240, so the two voices differ.
  Mono m(R, 1.0);
  addMumble(m, 0.0, 5, pitch, 0.6f, seed);
  return finish(std::move(m), 0.55f);
}

Rendered mapItemSelect() {
  // A short bell on note 86 with a click at its start.
  Mono m(R, 0.6);
  addBell(m, 0.0, note(86), 0.5f, 0.18f, 2.0f, 1.4f);
  addClick(m, 0.0, 1500, 0.3f, 121);
  return finish(std::move(m), 0.55f);
}

Rendered mapCashRegister() {
  // A drawer's click and thump, then a bell pair at 2637 and 3136 Hz from 0.12 s. Five coins
  // follow from 0.2 s at 50 ms steps, each nudged later by up to 30 ms from r, with seeds 133 to
  // 137.
  Mono m(R, 1.2);
  addClick(m, 0.0, 900, 0.7f, 131, 0.02f);
  addThump(m, 0.05, 220, 120, 0.4f, 0.05f);
  addBell(m, 0.12, 2637, 0.5f, 0.35f, 1.0f, 0.6f);
  addBell(m, 0.12, 3136, 0.4f, 0.35f, 1.0f, 0.6f);
  Noise r(132);
  for (int i = 0; i < 5; ++i) addCoin(m, 0.2 + i * 0.05 + r.between(0.0f, 0.03f), 0.25f, 133 + i);
  return finish(std::move(m), 0.75f);
}

Rendered coinJingle(std::uint32_t seed, int coins, double spread) {
  // The buffer runs 0.5 s past `spread`, the latest a coin can start. Each coin's gain is drawn
  // before its start time, and coin seeds run from seed + 1, so chestCoin (421, two coins in 80
  // ms) uses 422 and 423.
  Mono m(R, spread + 0.5);
  Noise r(seed);
  for (int i = 0; i < coins; ++i) {
    const float gain = r.between(0.2f, 0.45f);
    const double at = r.uniform() * spread;
    addCoin(m, at, gain, seed + 1 + i);
  }
  return finish(std::move(m), 0.65f);
}

Rendered fanfare(std::uint32_t seed, double root, double length) {
  // Four plucks climb a major chord (root, +4, +7, +12) at 80 ms steps with bells an octave above.
  // A bell two octaves up crowns it at 0.32 s, after the last step at 0.24 s.
  Mono m(R, length);
  const double steps[] = {0, 4, 7, 12};
  for (int i = 0; i < 4; ++i) {
    addPluck(m, i * 0.08, note(root + steps[i]), 0.45f, 0.6f);
    addBell(m, i * 0.08, note(root + 12 + steps[i]), 0.25f, 0.4f, 2.0f, 1.0f);
  }
  addBell(m, 0.32, note(root + 24), 0.35f, 0.5f, 2.0f, 1.0f);
  // The sparkle runs from 0.3 s for length - 0.9, ending 0.6 s before the buffer does. The map's
  // 1.5-second fanfare therefore sparkles for 0.6 s, up to 0.9 s.
  addSparkle(m, 0.3, length - 0.9, 12, 3000, 8000, 0.15f, seed, true);
  addReverb(m, 0.3f);
  return finish(std::move(m), 0.75f);
}

// Match-three ------------------------------------------------------------------------------------------

Rendered m3Drop() {
  Mono m(R, 0.25);
  // A thump falling from 180 to 90 Hz with a light click on its front.
  addThump(m, 0.0, 180, 90, 0.8f, 0.04f, 201);
  addClick(m, 0.0, 700, 0.25f, 202);
  return finish(std::move(m), 0.55f);
}

template <int N>
Rendered m3Boost() {
  Mono m(R, 1.0);
  // base is 500 * (1 + 0.35N): 675, 850 and 1025 Hz for N 1 to 3. The tone sweeps up to three
  // times base, and the sparkle has 6 + 3N grains between three and eight times base, seeded 210 +
  // N.
  float base = 500.0f * (1.0f + 0.35f * N);
  addTone(m, {.length = 0.5,
              .f0 = base,
              .f1 = base * 3.0f,
              .gain = 0.3f,
              .decay = 0.25f,
              .vibratoHz = 18,
              .vibratoDepth = 0.02f});
  addSparkle(m, 0.05, 0.5, 6 + 3 * N, base * 3, base * 8, 0.25f, 210 + N, true);
  addReverb(m, 0.25f);
  return finish(std::move(m), 0.65f);
}

template <int N>
Rendered m3Chime() {
  Mono m(R, 1.2);
  const double notes[] = {76, 79, 83};
  // N must be 1, 2 or 3, since notes is read at N - 1: 76, 79 and 83. Each chime is a bell, a
  // fainter bell an octave up and a pluck an octave down.
  double n = notes[N - 1];
  addBell(m, 0.0, note(n), 0.6f, 0.35f, 2.0f, 1.2f);
  addBell(m, 0.0, note(n + 12), 0.2f, 0.2f, 3.5f, 0.8f);
  addPluck(m, 0.0, note(n - 12), 0.2f, 0.3f);
  addReverb(m, 0.2f);
  return finish(std::move(m), 0.6f);
}

Rendered m3Swap() {
  Mono m(R, 0.25);
  // One whoosh, 700 to 2600 Hz, over 0.22 s.
  addWhoosh(m, 0.0, 0.22, 700, 2600, 0.9f, 221);
  return finish(std::move(m), 0.45f);
}

Rendered m3Select() {
  Mono m(R, 0.25);
  // A short pluck on 84 with a faint click.
  addPluck(m, 0.0, note(84), 0.5f, 0.07f, 4);
  addClick(m, 0.0, 1800, 0.2f, 231);
  return finish(std::move(m), 0.45f);
}

// Putting a selection back: a small falling pluck, in each game's own register and material.
Rendered deselect(double midi, float brightness, std::uint32_t seed, float tap) {
  // A tap of zero or less leaves out the click, and its seed goes unused; match-three passes 0 for
  // both. The jigsaw (74, tap 0.2) and solitaire (72, tap 0.35) add a wooden tap.
  Mono m(R, 0.25);
  addPluck(m, 0.0, note(midi), 0.5f, 0.06f, 4, brightness);
  if (tap > 0) addClick(m, 0.0, 900, tap, seed, 0.012f);
  return finish(std::move(m), 0.4f);
}

Rendered m3Deselect() { return deselect(77, 0.4f, 0, 0.0f); }

Rendered glassBreak(std::uint32_t seed) {
  // A 0.35 s high-passed burst is the crack, and eighteen shards follow as short bells between
  // 2500 and 7500 Hz. Match-three uses seed 261 and alchemy 541.
  Mono m(R, 1.0);
  addHiss(m, {.length = 0.35, .gain = 0.7f, .decay = 0.08f, .type = Biquad::Type::HighPass, .f0 = 3000, .seed = seed});
  Noise r(seed + 1);
  for (int i = 0; i < 18; ++i) {
    const float ratio = r.between(1.3f, 3.7f);
    const float decay = r.between(0.03f, 0.12f);
    const float gain = r.between(0.1f, 0.3f);
    const float hz = r.between(2500, 7500);
    const float late = r.between(0.0f, 0.5f);
    // A shard's start is `late` times one more uniform draw, the sixth after the five named ones.
    // The product crowds starts toward the break: its mean is about 0.125 s against 0.25 s for
    // `late` alone.
    addBell(m, late * r.uniform(), hz, gain, decay, ratio, 1.5f);
  }
  return finish(std::move(m), 0.7f);
}

Rendered m3Chain() {
  Mono m(R, 0.6);
  // Two metallic bells 60 ms apart, 620 then 910 Hz, over a low click.
  addBell(m, 0.0, 620, 0.5f, 0.12f, 1.41f, 3.0f);
  addBell(m, 0.06, 910, 0.4f, 0.1f, 1.41f, 3.0f);
  addClick(m, 0.0, 400, 0.5f, 241, 0.02f);
  return finish(std::move(m), 0.6f);
}

Rendered m3AwardLost() {
  // Three falling triangle notes (72, 68, 65) 220 ms apart. The last starts at 0.44 s and is held
  // 0.7 s, ending at 1.14 s, inside the 1.2 s buffer.
  Mono m(R, 1.2);
  const double notes[] = {72, 68, 65};
  for (int i = 0; i < 3; ++i) {
    addTone(m, {.wave = Wave::Triangle,
                .start = i * 0.22,
                .length = i == 2 ? 0.7 : 0.25,
                .f0 = note(notes[i]),
                .gain = 0.5f,
                .attack = 0.01f,
                .release = 0.12f,
                .vibratoHz = 5,
                .vibratoDepth = 0.006f});
  }
  addReverb(m, 0.2f);
  return finish(std::move(m), 0.55f);
}

Rendered m3CasualRestart() {
  Mono m(R, 1.0);
  addWhoosh(m, 0.0, 0.5, 300, 3500, 0.8f, 251);
  // The bells (84 and 91) enter at 0.4 s, over the last 0.1 s of the whoosh.
  addBell(m, 0.4, note(84), 0.4f, 0.3f, 2.0f, 1.0f);
  addBell(m, 0.4, note(91), 0.25f, 0.3f, 2.0f, 1.0f);
  return finish(std::move(m), 0.6f);
}

// Spells -----------------------------------------------------------------------------------------------

// Explosions by size (1 to 3); `flavour` colours the game's own: 0 a spell, 1 the curse's crackling
// discharge, 2 the mirror rooms' shattering glass.
Rendered explosion(int size, std::uint32_t seed, int flavour) {
  // Length grows with size: 0.95, 1.4 and 1.85 s for sizes 1 to 3, with 0.2 s of buffer after it.
  // The sparkle gets 3 * size grains.
  double length = 0.5 + 0.45 * size;
  Mono m(R, length + 0.2);
  addExplosion(m, 0.0, length, 0.5f, seed);
  addSparkle(m, 0.05, length * 0.6, 3 * size, 2000, 6000, 0.1f, seed + 40);
  if (flavour == 1) addZap(m, 0.0, length * 0.5, 0.35f, seed + 41, 80, 400);
  // Flavour 2's glass: ten bells 45 ms apart, pitched at 2600 + 410 * ((7i) mod 10) Hz. As 7 and
  // 10 share no factor, 7i mod 10 runs 0, 7, 4, 1, 8, 5, 2, 9, 6, 3, each step once, so all ten
  // pitches from 2600 to 6290 Hz sound in scattered order.
  if (flavour == 2)
    for (int i = 0; i < 10; ++i)
      addBell(m, 0.05 + i * 0.045, 2600.0f + 410.0f * ((i * 7) % 10), 0.12f, 0.08f, 2.76f, 1.4f);
  // Bigger is louder: -11.0 dB for size 1, -10.5 for size 2 and -10.0 for size 3.
  return finishLoud(std::move(m), -10.0 - 0.5 * (3 - size));
}

// Match-three's spell explosions, seeded 307, 314 and 321 for sizes 1 to 3, with no flavour.
template <int Size>
Rendered spellExplosion() {
  return explosion(Size, 300 + Size * 7, 0);
}

template <int N>
Rendered spellGrow() {
  Mono m(R, 0.9);
  // base is 300 * (1 + 0.3N): 390, 480 and 570 Hz for N 1 to 3. The triangle climbs to 2.5 times
  // base with a quick vibrato, and the sparkle lies between four and nine times base.
  float base = 300.0f * (1.0f + 0.3f * N);
  addTone(m, {.wave = Wave::Triangle,
              .length = 0.55,
              .f0 = base,
              .f1 = base * 2.5f,
              .gain = 0.4f,
              .attack = 0.03f,
              .release = 0.2f,
              .vibratoHz = 14,
              .vibratoDepth = 0.03f});
  addSparkle(m, 0.2, 0.5, 5, base * 4, base * 9, 0.2f, 320 + N, true);
  return finish(std::move(m), 0.55f);
}

Rendered spellHint() {
  Mono m(R, 0.9);
  // Two bells, 88 and then 93 at 120 ms, with a high, faint sparkle.
  addBell(m, 0.0, note(88), 0.4f, 0.2f, 2.0f, 0.8f);
  addBell(m, 0.12, note(93), 0.4f, 0.3f, 2.0f, 0.8f);
  addSparkle(m, 0.1, 0.3, 4, 5000, 8000, 0.1f, 331);
  return finish(std::move(m), 0.45f);
}

Rendered spellElectric(double length, std::uint32_t seed) {
  // A zap over a 60 Hz saw low-passed at 600 Hz, whose release is 30% of the length. The buffer is
  // 50 ms longer than the sound; the bank renders it at 1.2 s and 0.4 s.
  Mono m(R, length + 0.05);
  addZap(m, 0.0, length, 0.8f, seed);
  addTone(m, {.wave = Wave::Saw,
              .length = length,
              .f0 = 60,
              .gain = 0.3f,
              .release = static_cast<float>(length * 0.3),
              .lowPass = 600});
  return finish(std::move(m), 0.6f);
}

Rendered spellShuffle(std::uint32_t seed, int flicks) {
  // One flick every 90 ms: a whoosh and, 50 ms into it, a faint click. The buffer is 0.2 s plus
  // one step per flick, 0.74 s for six flicks. Whoosh seeds run from `seed` and click seeds from
  // seed + 50, which stay apart for up to 50 flicks.
  Mono m(R, 0.2 + flicks * 0.09);
  for (int i = 0; i < flicks; ++i) {
    addWhoosh(m, i * 0.09, 0.12, 1500, 4500, 0.6f, seed + i);
    addClick(m, i * 0.09 + 0.05, 2500, 0.15f, seed + 50 + i, 0.004f);
  }
  return finish(std::move(m), 0.5f);
}

Rendered spellShuffleSpark() {
  Mono m(R, 0.7);
  // A single dense sparkle, ten grains in 0.45 s.
  addSparkle(m, 0.0, 0.45, 10, 2500, 8000, 0.3f, 341);
  return finish(std::move(m), 0.5f);
}

Rendered spellShuffleAuto() {
  // Five quieter flicks without clicks, then two bells at 0.5 and 0.6 s and a sparkle from 0.5 s.
  Mono m(R, 1.3);
  for (int i = 0; i < 5; ++i) addWhoosh(m, i * 0.09, 0.12, 1500, 4500, 0.5f, 351 + i);
  addBell(m, 0.5, note(79), 0.4f, 0.3f, 2.0f, 1.0f);
  addBell(m, 0.6, note(86), 0.4f, 0.35f, 2.0f, 1.0f);
  addSparkle(m, 0.5, 0.5, 8, 3000, 8000, 0.15f, 352, true);
  return finish(std::move(m), 0.6f);
}

Rendered spellSelect() {
  Mono m(R, 0.7);
  // A chirp rising from 400 to 1000 Hz, then a bell at 0.12 s.
  addTone(m, {.length = 0.2, .f0 = 400, .f1 = 1000, .gain = 0.5f, .decay = 0.1f});
  addBell(m, 0.12, note(84), 0.35f, 0.25f, 2.0f, 1.0f);
  return finish(std::move(m), 0.5f);
}

Rendered spellCast(std::uint32_t seed) {
  // A 0.7 s whoosh rising from 300 to 5000 Hz, with a slowly swelling triangle beneath and a
  // sparkle from 0.3 s, all through the reverb. Seeds are `seed` and seed + 1; the bank calls it
  // with 381, 821 and 1151.
  Mono m(R, 1.4);
  addWhoosh(m, 0.0, 0.7, 300, 5000, 0.8f, seed);
  addTone(m, {.wave = Wave::Triangle,
              .length = 0.7,
              .f0 = 200,
              .f1 = 900,
              .gain = 0.25f,
              .attack = 0.2f,
              .release = 0.3f,
              .vibratoHz = 9,
              .vibratoDepth = 0.04f});
  addSparkle(m, 0.3, 0.8, 16, 2000, 9000, 0.18f, seed + 1, true);
  addReverb(m, 0.3f);
  return finish(std::move(m), 0.7f);
}

// Chest ------------------------------------------------------------------------------------------------

Rendered chestSlam() {
  Mono m(R, 0.6);
  // The lid's thump falls from 140 to 55 Hz under a low knock, and the latch's small click follows
  // 70 ms later.
  addThump(m, 0.0, 140, 55, 0.9f, 0.09f, 401);
  addClick(m, 0.0, 350, 0.5f, 402, 0.03f);
  addClick(m, 0.07, 2200, 0.15f, 403, 0.01f);  // the latch
  return finish(std::move(m), 0.75f);
}

Rendered chestCreak(bool opening) {
  Mono m(R, 0.9);
  // Opening and closing run the creak's two shape values in opposite directions: 18 and 70 when
  // opening against 60 and 15 when closing, each with its own seed.
  addCreak(m, 0.0, 0.85, opening ? 18 : 60, opening ? 70 : 15, 1.0f, opening ? 411 : 412);
  return finish(std::move(m), 0.5f);
}

Rendered chestCoin() { return coinJingle(421, 2, 0.08); }

// Cut-scene, trophy room, help, progress ---------------------------------------------------------------

Rendered sceneSelect() {
  Mono m(R, 0.5);
  // A click with a bell 10 ms behind it.
  addClick(m, 0.0, 1100, 0.5f, 431);
  addBell(m, 0.01, note(81), 0.35f, 0.15f, 2.0f, 1.0f);
  return finish(std::move(m), 0.5f);
}

Rendered bubble(bool good) {
  // The good bubble rises from 300 to 900 Hz and adds two bells. The bad one falls from 700 to 250
  // Hz, and a triangle sinks three semitones behind it, from 50 to 47.
  Mono m(R, 0.8);
  addTone(m,
          {.length = 0.12, .f0 = good ? 300.0f : 700.0f, .f1 = good ? 900.0f : 250.0f, .gain = 0.6f, .decay = 0.05f});
  if (good) {
    addBell(m, 0.08, note(84), 0.35f, 0.25f, 2.0f, 1.0f);
    addBell(m, 0.16, note(88), 0.3f, 0.3f, 2.0f, 1.0f);
  } else {
    addTone(m, {.wave = Wave::Triangle,
                .start = 0.1,
                .length = 0.45,
                .f0 = note(50),
                .f1 = note(47),
                .gain = 0.45f,
                .attack = 0.02f,
                .release = 0.2f});
  }
  return finish(std::move(m), 0.55f);
}

Rendered trophyUnlock() {
  // Two clicks open the lock. From 0.2 s, five bells climb a major arpeggio from 72 (72, 76, 79,
  // 84, 88) at 80 ms steps, the last at 0.52 s.
  Mono m(R, 1.8);
  addClick(m, 0.0, 800, 0.6f, 441, 0.02f);
  addClick(m, 0.08, 1300, 0.4f, 442, 0.01f);
  const double steps[] = {0, 4, 7, 12, 16};
  for (int i = 0; i < 5; ++i) addBell(m, 0.2 + i * 0.08, note(72 + steps[i]), 0.45f, 0.4f, 2.0f, 1.0f);
  addSparkle(m, 0.4, 1.0, 12, 3000, 8000, 0.15f, 444, true);
  addReverb(m, 0.3f);
  return finish(std::move(m), 0.75f);
}

Rendered trophySelect() {
  Mono m(R, 0.8);
  addBell(m, 0.0, note(76), 0.45f, 0.3f, 2.0f, 1.0f);
  addBell(m, 0.0, note(83), 0.3f, 0.3f, 2.0f, 1.0f);
  addClick(m, 0.0, 1400, 0.2f, 451);
  return finish(std::move(m), 0.55f);
}

Rendered helpNotify() {
  // Three bells 70 ms apart on notes 88, 91 and 96, with a high sparkle and reverb.
  Mono m(R, 1.1);
  const double notes[] = {88, 91, 96};
  for (int i = 0; i < 3; ++i) addBell(m, i * 0.07, note(notes[i]), 0.4f, 0.25f, 2.0f, 0.9f);
  addSparkle(m, 0.1, 0.5, 8, 4000, 9000, 0.12f, 461);
  addReverb(m, 0.3f);
  return finish(std::move(m), 0.55f);
}

Rendered progressChange() {
  Mono m(R, 0.8);
  // Two bells a fifth apart (79, 86), 60 ms between them, over a short rising chirp.
  addBell(m, 0.0, note(79), 0.4f, 0.2f, 2.0f, 1.0f);
  addBell(m, 0.06, note(86), 0.45f, 0.3f, 2.0f, 1.0f);
  addTone(m, {.length = 0.15, .f0 = 600, .f1 = 1200, .gain = 0.2f, .decay = 0.06f});
  return finish(std::move(m), 0.5f);
}

// Alchemy ----------------------------------------------------------------------------------------------

Rendered bloop(float from, float to, double length, float peak, bool chime) {
  // The buffer leaves 0.5 s for the chime, or 50 ms without it. The tone's decay is 40% of its
  // length, and the chime's bells land at 60% of it. Alchemy uses it falling (500 to 260 Hz),
  // rising with the chime (300 to 700) and falling lower (260 to 160).
  Mono m(R, length + (chime ? 0.5 : 0.05));
  addTone(m, {.length = length,
              .f0 = from,
              .f1 = to,
              .gain = 0.6f,
              .attack = 0.005f,
              .decay = static_cast<float>(length * 0.4)});
  if (chime) {
    addBell(m, length * 0.6, note(84), 0.35f, 0.25f, 2.0f, 1.0f);
    addBell(m, length * 0.6 + 0.08, note(91), 0.3f, 0.3f, 2.0f, 1.0f);
  }
  return finish(std::move(m), peak);
}

Rendered alchemyBoil() {
  // A 3-second loop with a 0.5-second run: a flat brown bed and bubbles at 14 a second over the
  // whole 3.5-second buffer, 49 in all. Each bubble rises to 1.6 to 2.4 times its start pitch
  // within 30 to 70 ms.
  return loopOf(
      3.0, 0.5, 0.5f,
      [](Mono& m) {
        addHiss(m, {.length = m.seconds(),
                    .gain = 1.0f,
                    .attack = 0,
                    .release = 0,
                    .type = Biquad::Type::LowPass,
                    .f0 = 500,
                    .brown = true,
                    .seed = 501});
        Noise r(502);
        int bubbles = static_cast<int>(m.seconds() * 14);
        for (int i = 0; i < bubbles; ++i) {
          Tone b;
          b.start = r.uniform() * m.seconds();
          b.length = r.between(0.03f, 0.07f);
          b.f0 = r.between(250, 600);
          b.f1 = b.f0 * r.between(1.6f, 2.4f);
          b.gain = r.between(0.15f, 0.4f);
          b.attack = 0.004f;
          b.release = 0.015f;
          addTone(m, b);
        }
      },
      nothing);
}

Rendered alchemyGasHiss() {
  // A 3-second loop of two flat hisses. roar copies h, so it shares the whole length and the lack
  // of envelope, changing only its filter, gain and seed.
  return loopOf(
      3.0, 0.6, 0.45f,
      [](Mono& m) {
        Hiss h{.length = m.seconds(),
               .gain = 0.6f,
               .attack = 0,
               .release = 0,
               .type = Biquad::Type::HighPass,
               .f0 = 2500,
               .seed = 511};
        addHiss(m, h);
        Hiss roar = h;
        roar.type = Biquad::Type::BandPass;
        roar.f0 = 700;
        roar.q = 0.7f;
        roar.gain = 0.5f;
        roar.seed = 512;
        addHiss(m, roar);
      },
      nothing);
}

Rendered alchemyTubeTurn() {
  Mono m(R, 0.5);
  // A short whoosh, then two glassy bells at 2100 and 3300 Hz 0.1 s in.
  addWhoosh(m, 0.0, 0.15, 1200, 2500, 0.35f, 521);
  addBell(m, 0.1, 2100, 0.35f, 0.12f, 2.31f, 1.2f);
  addBell(m, 0.1, 3300, 0.2f, 0.1f, 2.31f, 1.0f);
  return finish(std::move(m), 0.5f);
}

Rendered timeShift(bool faster) {
  // The triangle glides up (300 to 900 Hz) when faster and down (900 to 250 Hz) when slower.
  Mono m(R, 1.0);
  addTone(m, {.wave = Wave::Triangle,
              .length = 0.8,
              .f0 = faster ? 300.0f : 900.0f,
              .f1 = faster ? 900.0f : 250.0f,
              .gain = 0.35f,
              .attack = 0.02f,
              .release = 0.2f});
  // Clock ticks speeding up or slowing down.
  double at = 0.0;
  // Gaps shrink as 0.16 / (1 + 0.4i) or grow as 0.05 (1 + 0.4i). Faster ticks fall at 0, 0.16,
  // 0.27, 0.36, 0.44, 0.50, 0.55 and 0.60 s; slower ones at 0, 0.05, 0.12, 0.21, 0.32, 0.45, 0.60
  // and 0.77 s. Either way the count of 8 ends the loop before the 0.85 s bound is reached.
  for (int i = 0; i < 8 && at < 0.85; ++i) {
    addClick(m, at, 2400, 0.35f, 531 + i, 0.006f);
    at += faster ? 0.16 / (1 + i * 0.4) : 0.05 * (1 + i * 0.4);
  }
  return finish(std::move(m), 0.5f);
}

// Jigsaw, solitaire, pairs, zodiac ---------------------------------------------------------------------

Rendered woodTap(float hz, std::uint32_t seed, float peak, bool chime) {
  // A click at `hz` over a thump sliding from 0.4 to 0.25 times it, 320 to 200 Hz for the jigsaw's
  // 800. `chime` adds two bells and lengthens the buffer from 0.2 to 0.8 s.
  Mono m(R, chime ? 0.8 : 0.2);
  addClick(m, 0.0, hz, 0.8f, seed, 0.018f);
  addThump(m, 0.0, hz * 0.4f, hz * 0.25f, 0.4f, 0.03f, seed + 1);
  if (chime) {
    addBell(m, 0.05, note(84), 0.35f, 0.25f, 2.0f, 1.0f);
    addBell(m, 0.12, note(88), 0.3f, 0.3f, 2.0f, 1.0f);
  }
  return finish(std::move(m), peak);
}

Rendered lift(float hz, std::uint32_t seed) {
  // A small whoosh, with a pluck at `hz` 40 ms into it.
  Mono m(R, 0.3);
  addWhoosh(m, 0.0, 0.12, 800, 2000, 0.3f, seed);
  addPluck(m, 0.04, hz, 0.4f, 0.06f, 4);
  return finish(std::move(m), 0.4f);
}

Rendered stoneTurn(bool back) {
  // Turning sweeps the grating up from 500 to 800 Hz and turning back sweeps it down from 700 to
  // 450 Hz, each with its own seed. The thump at 0.27 s lands as the 0.3 s hiss dies away.
  Mono m(R, 0.45);
  addHiss(m, {.length = 0.3,
              .gain = 1.2f,
              .attack = 0.03f,
              .release = 0.1f,
              .type = Biquad::Type::BandPass,
              .f0 = back ? 700.0f : 500.0f,
              .f1 = back ? 450.0f : 800.0f,
              .q = 1.2f,
              .brown = true,
              .seed = back ? 601u : 602u});
  addThump(m, 0.27, 160, 90, 0.5f, 0.04f, 603);
  return finish(std::move(m), 0.5f);
}

Rendered cardTurn(bool back) {
  // The same shape, lighter: a 90 ms swish sweeping from 2000 to 3600 Hz, or back from 2800 to
  // 1800 Hz, and a click as it settles at 80 ms.
  Mono m(R, 0.25);
  addHiss(m, {.length = 0.09,
              .gain = 0.8f,
              .attack = 0.02f,
              .release = 0.05f,
              .type = Biquad::Type::BandPass,
              .f0 = back ? 2800.0f : 2000.0f,
              .f1 = back ? 1800.0f : 3600.0f,
              .q = 1.2f,
              .seed = back ? 611u : 612u});
  addClick(m, 0.08, 1800, 0.25f, 613, 0.008f);
  return finish(std::move(m), 0.45f);
}

Rendered pairMatch() {
  Mono m(R, 1.0);
  // Two bells a fourth apart (79, 84), 100 ms between them, with a sparkle.
  addBell(m, 0.0, note(79), 0.45f, 0.3f, 2.0f, 1.0f);
  addBell(m, 0.1, note(84), 0.45f, 0.4f, 2.0f, 1.0f);
  addSparkle(m, 0.1, 0.4, 6, 3000, 7000, 0.12f, 621);
  return finish(std::move(m), 0.6f);
}

Rendered stoneThud(std::uint32_t seed) {
  // A heavy thump from 120 to 50 Hz and a short band-passed hiss, seeded `seed` and seed + 1. The
  // zodiac uses 833 and the amulets 1033 and 1035.
  Mono m(R, 0.5);
  addThump(m, 0.0, 120, 50, 0.9f, 0.07f, seed);
  addHiss(m,
          {.length = 0.12, .gain = 0.5f, .decay = 0.04f, .type = Biquad::Type::BandPass, .f0 = 1200, .seed = seed + 1});
  return finish(std::move(m), 0.7f);
}

Rendered sparkOne(std::uint32_t seed) {
  // An 80 ms zap and, 20 ms in, nine bright sparkle grains.
  Mono m(R, 0.7);
  addZap(m, 0.0, 0.08, 0.4f, seed, 300, 900);
  addSparkle(m, 0.02, 0.35, 9, 3000, 9000, 0.3f, seed + 1);
  return finish(std::move(m), 0.55f);
}

// Gears ------------------------------------------------------------------------------------------------

Rendered metalClink(float hz, std::uint32_t seed, float peak) {
  // A bell at `hz` with an inharmonic partner at 2.76 times it and a click at 1.5 times. The gears
  // use 1600, 1100 and 700 Hz, and the amulets' pickup uses 1900.
  Mono m(R, 0.45);
  addBell(m, 0.0, hz, 0.5f, 0.08f, 1.41f, 2.5f);
  addBell(m, 0.0, hz * 2.76f, 0.2f, 0.05f, 1.41f, 1.5f);
  addClick(m, 0.0, hz * 1.5f, 0.3f, seed, 0.006f);
  return finish(std::move(m), peak);
}

Rendered gearTurn() {
  // 12 ratchet clicks a second over a 2-second loop and a hum of whole cycles: seamless by construction.
  return loopOf(
      2.0, 0.3, 0.5f,
      [](Mono& m) {
        // The bed covers the whole buffer at a flat level; the clicks and hum go into the exact
        // layer.
        addHiss(m, {.length = m.seconds(),
                    .gain = 0.3f,
                    .attack = 0,
                    .release = 0,
                    .type = Biquad::Type::BandPass,
                    .f0 = 900,
                    .brown = true,
                    .seed = 701});
      },
      [](Mono& e) {
        // The clicks are laid out on a buffer 0.1 s longer than the loop, since the last of the 24
        // starts at 23/12, about 1.917 s, and can ring past 2 s.
        Mono clicks(R, 2.0 + 0.1);
        for (int i = 0; i < 24; ++i) addClick(clicks, i / 12.0, i % 2 ? 1700 : 1500, 0.35f, 702 + i, 0.01f);
        // Folds the click buffer onto the loop by index modulo its length, so whatever rings past
        // 2 s lands at the loop's start.
        for (size_t i = 0; i < clicks.samples.size(); ++i) e.samples[i % e.samples.size()] += clicks.samples[i];
        for (size_t i = 0; i < e.samples.size(); ++i) {
          double sec = static_cast<double>(i) / R;
          // 55 and 110 Hz make 110 and 220 whole cycles over the 2-second loop.
          e.samples[i] += 0.12f * sinCycles(sec * 55.0) + 0.06f * sinCycles(sec * 110.0);
        }
      });
}

Rendered gearStuck() {
  // A brown band-passed grinding, a low-passed square groaning down from 70 to 55 Hz, and a click
  // as it jams.
  Mono m(R, 0.6);
  addHiss(m, {.length = 0.5,
              .gain = 1.2f,
              .attack = 0.02f,
              .release = 0.15f,
              .type = Biquad::Type::BandPass,
              .f0 = 600,
              .q = 2.0f,
              .brown = true,
              .seed = 711});
  addTone(m,
          {.wave = Wave::Square, .length = 0.45, .f0 = 70, .f1 = 55, .gain = 0.3f, .release = 0.15f, .lowPass = 500});
  addClick(m, 0.0, 500, 0.5f, 712, 0.02f);
  return finish(std::move(m), 0.6f);
}

Rendered gearConnect() {
  // A metallic clank with a click, then two bells (84, 91) at 0.1 s as the gears mesh.
  Mono m(R, 0.9);
  addBell(m, 0.0, 520, 0.5f, 0.1f, 1.41f, 3.0f);
  addClick(m, 0.0, 700, 0.5f, 721, 0.02f);
  addBell(m, 0.1, note(84), 0.35f, 0.3f, 2.0f, 1.0f);
  addBell(m, 0.1, note(91), 0.25f, 0.3f, 2.0f, 1.0f);
  return finish(std::move(m), 0.6f);
}

// Curse ------------------------------------------------------------------------------------------------

template <int N>
Rendered curseArc() {
  // The length is 0.25 + 0.1N, with the zap 50 ms shorter. N from 1 to 3 gives seeds 813, 826 and
  // 839 and zap values from 90 to 420, 120 to 540 and 150 to 660.
  Mono m(R, 0.25 + 0.1 * N);
  addZap(m, 0.0, 0.2 + 0.1 * N, 0.9f, 800 + N * 13, 60.0f + 30 * N, 300.0f + 120 * N);
  return finish(std::move(m), 0.6f);
}

Rendered curseElecLoop() {
  return loopOf(
      2.0, 0.4, 0.45f,
      [](Mono& m) {
        // Crackle: each sample fires a spike of four times a white draw with chance 0.006, or else
        // stays silent, and the 2500 Hz band-pass rings each spike into a short snap. The second
        // white() is drawn only when a spike fires.
        Noise r(811);
        Biquad band(R, Biquad::Type::BandPass, 2500, 1.0f);
        for (size_t i = 0; i < m.samples.size(); ++i) {
          float x = r.uniform() < 0.006f ? r.white() * 4.0f : 0.0f;
          m.samples[i] = band.process(x) * 0.5f;
        }
      },
      [](Mono& e) {
        // A 50 Hz hum with odd harmonics: whole cycles over the loop.
        for (size_t i = 0; i < e.samples.size(); ++i) {
          double sec = static_cast<double>(i) / R;
          // The 2 Hz wobble makes four swells per loop. The hum's partials at 50, 150, 250 and 350
          // Hz give 100, 300, 500 and 700 whole cycles, and the 0.2 phase offset does not change
          // that.
          float wobble = 0.8f + 0.2f * sinCycles(sec * 2.0);
          e.samples[i] = wobble * (0.3f * sinCycles(sec * 50) + 0.18f * sinCycles(sec * 150) +
                                   0.1f * sinCycles(sec * 250) + 0.05f * sinCycles(sec * 350 + 0.2));
        }
      });
}

// Mirrors ----------------------------------------------------------------------------------------------

Rendered mirrorsLaser() {
  return loopOf(
      2.0, 0.3, 0.4f,
      [](Mono& m) {
        // A faint band-passed hiss under the tones, flat over the whole buffer.
        addHiss(m, {.length = m.seconds(),
                    .gain = 0.15f,
                    .attack = 0,
                    .release = 0,
                    .type = Biquad::Type::BandPass,
                    .f0 = 3000,
                    .seed = 901});
      },
      [](Mono& e) {
        // Detuned tones with whole cycle counts over 2 s beat slowly and loop exactly.
        for (size_t i = 0; i < e.samples.size(); ++i) {
          double sec = static_cast<double>(i) / R;
          // 220 and 221.5 Hz beat 1.5 times a second, three beats per loop. 221.5, 440.5 and 661
          // Hz give 443, 881 and 1322 cycles, and the 3 Hz wobble on the 880 Hz partial gives six.
          e.samples[i] = 0.3f * sinCycles(sec * 220) + 0.25f * sinCycles(sec * 221.5) + 0.12f * sinCycles(sec * 440.5) +
                         0.06f * sinCycles(sec * 661) + 0.05f * sinCycles(sec * 880 + 0.3 * sinCycles(sec * 3));
        }
      });
}

Rendered mirrorsLaserEnd() {
  return loopOf(
      2.0, 0.4, 0.4f,
      [](Mono& m) {
        // Fizz: steady white noise, with a louder spike on about one sample in a hundred,
        // high-passed at 3000 Hz.
        Noise r(911);
        Biquad band(R, Biquad::Type::HighPass, 3000, 0.7f);
        for (size_t i = 0; i < m.samples.size(); ++i) {
          float x = r.white() * 0.3f;
          x += r.uniform() < 0.01f ? r.white() * 2.0f : 0.0f;
          m.samples[i] = band.process(x);
        }
      },
      [](Mono& e) {
        for (size_t i = 0; i < e.samples.size(); ++i) {
          double sec = static_cast<double>(i) / R;
          // A 1320 Hz whine, 2640 cycles per loop, pulsing six times a second between 0.2 and 1.0
          // of its 0.15 amplitude, so 12 pulses per loop.
          e.samples[i] = 0.15f * sinCycles(sec * 1320) * (0.6f + 0.4f * sinCycles(sec * 6));
        }
      });
}

Rendered laserSwitch(bool on) {
  // Switching on, the saw rises from 150 to 900 Hz; switching off, it falls from 900 to 120 Hz.
  // The zap takes seed 921 or 922.
  Mono m(R, 0.6);
  addTone(m, {.wave = Wave::Saw,
              .length = 0.4,
              .f0 = on ? 150.0f : 900.0f,
              .f1 = on ? 900.0f : 120.0f,
              .gain = 0.35f,
              .release = 0.1f,
              .lowPass = 2500});
  addZap(m, 0.0, 0.12, 0.3f, on ? 921 : 922, 200, 600);
  return finish(std::move(m), 0.5f);
}

Rendered mirrorsBuild() {
  // Two clicks 120 ms apart, then a bell and a sparkle at 0.2 s.
  Mono m(R, 0.8);
  addClick(m, 0.0, 900, 0.6f, 931, 0.02f);
  addClick(m, 0.12, 1100, 0.5f, 932, 0.02f);
  addBell(m, 0.2, 2600, 0.3f, 0.2f, 2.0f, 1.0f);
  addSparkle(m, 0.2, 0.3, 5, 3500, 8000, 0.12f, 933);
  return finish(std::move(m), 0.55f);
}

// Amulets ----------------------------------------------------------------------------------------------

template <int N>
Rendered amuletNote() {
  // The eight gem notes: a major scale from C5.
  const double scale[] = {72, 74, 76, 77, 79, 81, 83, 84};
  // N must be 0 to 7, the index into scale. Each gem note is a bell on the note and a pluck an
  // octave below, through the reverb.
  Mono m(R, 1.6);
  addBell(m, 0.0, note(scale[N]), 0.5f, 0.4f, 2.0f, 1.1f);
  addPluck(m, 0.0, note(scale[N] - 12), 0.3f, 0.5f);
  addReverb(m, 0.25f);
  return finish(std::move(m), 0.6f);
}

Rendered fire(bool light) {
  // Lighting swells slowly (0.15 s attack) while the low-pass opens from 250 to 1800 Hz, with
  // sparkles. Going out starts at once and closes from 2500 to 200 Hz.
  Mono m(R, 1.0);
  addHiss(m, {.length = 0.9,
              .gain = 1.2f,
              .attack = light ? 0.15f : 0.005f,
              .decay = light ? 0.4f : 0.25f,
              .release = 0.3f,
              .type = Biquad::Type::LowPass,
              .f0 = light ? 250.0f : 2500.0f,
              .f1 = light ? 1800.0f : 200.0f,
              .seed = light ? 1001u : 1002u});
  if (light) addSparkle(m, 0.1, 0.5, 6, 2500, 6000, 0.12f, 1003);
  return finish(std::move(m), 0.6f);
}

Rendered amuletsDone() {
  // Seven bells climb from note 60 through two octaves (60 to 84) at 90 ms steps, the last at 0.54
  // s. The four plucks at 0.65 s sound a chord (48, 55, 60, 64) under a long sparkle.
  Mono m(R, 2.6);
  const double steps[] = {0, 4, 7, 12, 16, 19, 24};
  for (int i = 0; i < 7; ++i) addBell(m, i * 0.09, note(60 + steps[i]), 0.4f, 0.5f, 2.0f, 1.0f);
  for (double n : {48.0, 55.0, 60.0, 64.0}) addPluck(m, 0.65, note(n), 0.35f, 1.0f);
  addSparkle(m, 0.6, 1.4, 20, 3000, 9000, 0.15f, 1011);
  addReverb(m, 0.35f);
  return finish(std::move(m), 0.8f);
}

Rendered amuletsCentreTurn() {
  return loopOf(
      3.0, 0.6, 0.5f,
      [](Mono& m) {
        // The grind and its grit copy lie flat over the whole buffer; grit changes colour, filter,
        // cutoff, gain and seed and keeps the rest.
        Hiss grind{.length = m.seconds(),
                   .gain = 2.0f,
                   .attack = 0,
                   .release = 0,
                   .type = Biquad::Type::LowPass,
                   .f0 = 350,
                   .brown = true,
                   .seed = 1021};
        addHiss(m, grind);
        Hiss grit = grind;
        grit.brown = false;
        grit.type = Biquad::Type::BandPass;
        grit.f0 = 1500;
        grit.gain = 0.15f;
        grit.seed = 1022;
        addHiss(m, grit);
      },
      [](Mono& e) {
        for (size_t i = 0; i < e.samples.size(); ++i) {
          double sec = static_cast<double>(i) / R;
          // 45 Hz gives 135 cycles over the 3-second loop and the one-cycle-a-second swell gives
          // three, so the hum repeats exactly.
          e.samples[i] = 0.15f * sinCycles(sec * 45) * (0.7f + 0.3f * sinCycles(sec));
        }
      });
}

// Cut-scene incidentals --------------------------------------------------------------------------------

Rendered incidentalDoor() {
  // A one-second creak, then a thump and a knock together at 1.05 s, just after the creak ends.
  Mono m(R, 1.6);
  addCreak(m, 0.0, 1.0, 20, 55, 1.0f, 1101);
  addThump(m, 1.05, 130, 55, 0.9f, 0.08f, 1102);
  addClick(m, 1.05, 400, 0.4f, 1103, 0.03f);
  return finish(std::move(m), 0.7f);
}

Rendered incidentalOwl() {
  // Three hoots: two short ones rising from 380 to 395 Hz and a longer one falling from 400 to 340
  // Hz. Each is breathed with hiss on the same timing, seeded 1111 + i. The last ends at 1.17 s,
  // leaving 0.43 s for the reverb.
  Mono m(R, 1.6);
  const double starts[] = {0.0, 0.45, 0.62};
  const double lengths[] = {0.32, 0.12, 0.55};
  for (int i = 0; i < 3; ++i) {
    addTone(m, {.start = starts[i],
                .length = lengths[i],
                .f0 = i == 2 ? 400.0f : 380.0f,
                .f1 = i == 2 ? 340.0f : 395.0f,
                .gain = 0.5f,
                .attack = 0.04f,
                .release = 0.12f,
                .vibratoHz = 6,
                .vibratoDepth = 0.01f});
    addHiss(m, {.start = starts[i],
                .length = lengths[i],
                .gain = 0.15f,
                .attack = 0.04f,
                .release = 0.12f,
                .f0 = 800,
                .seed = static_cast<std::uint32_t>(1111 + i)});
  }
  addReverb(m, 0.3f);
  return finish(std::move(m), 0.55f);
}

Rendered incidentalBell() {
  // Three bells struck together at 165, 330 and 660 Hz, octaves apart, each with its own partial
  // ratio, sent through addReverb with its further settings.
  Mono m(R, 3.0);
  addBell(m, 0.0, 330, 0.5f, 0.5f, 1.4f, 2.0f);
  addBell(m, 0.0, 660, 0.25f, 0.45f, 2.76f, 1.0f);
  addBell(m, 0.0, 165, 0.3f, 0.55f, 1.0f, 0.5f);
  addReverb(m, 0.4f, 1.4f, 0.85f);
  return finish(std::move(m), 0.7f);
}

Rendered incidentalSplash() {
  // A hiss falling from 4000 to 500 Hz, then ten droplets between 0.1 and 1.0 s. Each droplet is a
  // 50 ms tone rising an octave, with its start drawn before its pitch.
  Mono m(R, 1.3);
  addHiss(m, {.length = 0.6,
              .gain = 0.9f,
              .decay = 0.15f,
              .type = Biquad::Type::LowPass,
              .f0 = 4000,
              .f1 = 500,
              .seed = 1121});
  Noise r(1122);
  for (int i = 0; i < 10; ++i) {
    Tone b;
    b.start = 0.1 + r.uniform() * 0.9;
    b.length = 0.05;
    b.f0 = r.between(400, 900);
    b.f1 = b.f0 * 2;
    b.gain = 0.2f;
    b.release = 0.02f;
    addTone(m, b);
  }
  return finish(std::move(m), 0.6f);
}

Rendered incidentalFootsteps() {
  // Four steps 0.45 s apart, at 0.1, 0.55, 1.0 and 1.45 s, each a thump and a short hiss. Thump
  // seeds run 1131 to 1134 and hiss seeds 1141 to 1144.
  Mono m(R, 2.0);
  for (int i = 0; i < 4; ++i) {
    addThump(m, 0.1 + i * 0.45, 110, 70, 0.6f, 0.035f, 1131 + i);
    addHiss(m, {.start = 0.1 + i * 0.45,
                .length = 0.08,
                .gain = 0.3f,
                .decay = 0.03f,
                .f0 = 1500,
                .seed = static_cast<std::uint32_t>(1141 + i)});
  }
  return finish(std::move(m), 0.55f);
}

Rendered incidentalWolf() {
  // A single 2.2 s triangle howl rising from 420 to 560 Hz, with slow attack and release and a
  // light vibrato, through a wide reverb.
  Mono m(R, 2.4);
  addTone(m, {.wave = Wave::Triangle,
              .length = 2.2,
              .f0 = 420,
              .f1 = 560,
              .gain = 0.45f,
              .attack = 0.3f,
              .release = 0.8f,
              .vibratoHz = 5,
              .vibratoDepth = 0.015f,
              .lowPass = 1500});
  addReverb(m, 0.45f, 1.5f, 0.85f);
  return finish(std::move(m), 0.55f);
}

}  // namespace

// The table of every effect: its output path, two flags and the function that renders it. The last
// flag is true exactly for the nine loops built by loopOf, and the first is false on every entry.
const std::vector<AudioRecipe>& soundRecipes() {
  // A function-local static, built once on the first call even with concurrent callers. Each
  // effect renders only when its function is called, not here; the lambdas fix the arguments of
  // the shared makers.
  static const std::vector<AudioRecipe> recipes = {
      // GUI
      {"sounds/gui/rollover.ogg", false, false, guiRollover},
      {"sounds/gui/changepage.ogg", false, false, guiChangePage},
      {"sounds/gui/click.ogg", false, false, guiClick},
      {"sounds/gui/startgame.ogg", false, false, guiStartGame},
      {"sounds/gui/error.ogg", false, false, guiError},
      // Candle
      {"sounds/generic/candle_light.ogg", false, false, candleLight},
      {"sounds/generic/candle_spark.ogg", false, false, candleSpark},
      // Weather
      {"sounds/weather/rain.ogg", false, true, weatherRain},
      {"sounds/weather/wind.ogg", false, true, weatherWind},
      {"sounds/weather/thunder1.ogg", false, false, weatherThunder<1>},
      {"sounds/weather/thunder2.ogg", false, false, weatherThunder<2>},
      {"sounds/weather/thunder3.ogg", false, false, weatherThunder<3>},
      // Map
      {"sounds/map/select.ogg", false, false, mapSelect},
      {"sounds/map/rollover.ogg", false, false, mapRollover},
      {"sounds/map/speech.ogg", false, false, [] { return speech(111, 210); }},
      {"sounds/map/itemselect.ogg", false, false, mapItemSelect},
      {"sounds/map/cashregister.ogg", false, false, mapCashRegister},
      {"sounds/map/coinjingle.ogg", false, false, [] { return coinJingle(141, 9, 0.6); }},
      {"sounds/map/newitem.ogg", false, false, [] { return fanfare(151, 67, 1.5); }},
      // Match-three
      {"sounds/matchthree/drop.ogg", false, false, m3Drop},
      {"sounds/matchthree/boost1.ogg", false, false, m3Boost<1>},
      {"sounds/matchthree/boost2.ogg", false, false, m3Boost<2>},
      {"sounds/matchthree/boost3.ogg", false, false, m3Boost<3>},
      {"sounds/matchthree/chime1.ogg", false, false, m3Chime<1>},
      {"sounds/matchthree/chime2.ogg", false, false, m3Chime<2>},
      {"sounds/matchthree/chime3.ogg", false, false, m3Chime<3>},
      {"sounds/matchthree/swap.ogg", false, false, m3Swap},
      {"sounds/matchthree/select.ogg", false, false, m3Select},
      {"sounds/matchthree/deselect.ogg", false, false, m3Deselect},
      {"sounds/matchthree/glassbreak.ogg", false, false, [] { return glassBreak(261); }},
      {"sounds/matchthree/chain.ogg", false, false, m3Chain},
      {"sounds/matchthree/awardlost.ogg", false, false, m3AwardLost},
      {"sounds/matchthree/casualrestart.ogg", false, false, m3CasualRestart},
      // Spells
      {"sounds/matchthree/spells/bigexplosion.ogg", false, false, spellExplosion<3>},
      {"sounds/matchthree/spells/mediumexplosion.ogg", false, false, spellExplosion<2>},
      {"sounds/matchthree/spells/smallexplosion.ogg", false, false, spellExplosion<1>},
      {"sounds/matchthree/spells/grow1.ogg", false, false, spellGrow<1>},
      {"sounds/matchthree/spells/grow2.ogg", false, false, spellGrow<2>},
      {"sounds/matchthree/spells/grow3.ogg", false, false, spellGrow<3>},
      {"sounds/matchthree/spells/hint.ogg", false, false, spellHint},
      {"sounds/matchthree/spells/electric.ogg", false, false, [] { return spellElectric(1.2, 361); }},
      {"sounds/matchthree/spells/electricshort.ogg", false, false, [] { return spellElectric(0.4, 362); }},
      {"sounds/matchthree/spells/shuffle.ogg", false, false, [] { return spellShuffle(371, 6); }},
      {"sounds/matchthree/spells/shufflespark.ogg", false, false, spellShuffleSpark},
      {"sounds/matchthree/spells/shuffleauto.ogg", false, false, spellShuffleAuto},
      {"sounds/matchthree/spells/spellselect.ogg", false, false, spellSelect},
      {"sounds/matchthree/spells/spellcast.ogg", false, false, [] { return spellCast(381); }},
      // Chest
      {"sounds/generic/chest_close.ogg", false, false, chestSlam},
      {"sounds/generic/chest_creak_open.ogg", false, false, [] { return chestCreak(true); }},
      {"sounds/generic/chest_creak_close.ogg", false, false, [] { return chestCreak(false); }},
      {"sounds/generic/chest_coin.ogg", false, false, chestCoin},
      // Cut-scene, trophy room, help, progress
      {"sounds/cutscene/select.ogg", false, false, sceneSelect},
      {"sounds/cutscene/bubble_good.ogg", false, false, [] { return bubble(true); }},
      {"sounds/cutscene/bubble_bad.ogg", false, false, [] { return bubble(false); }},
      {"sounds/cutscene/speech.ogg", false, false, [] { return speech(391, 240); }},
      {"sounds/trophyroom/unlocklevel.ogg", false, false, trophyUnlock},
      {"sounds/trophyroom/levelselect.ogg", false, false, trophySelect},
      {"sounds/help/notify.ogg", false, false, helpNotify},
      {"sounds/generic/levelprogress.ogg", false, false, progressChange},
      // Alchemy
      {"sounds/alchemy/boil.ogg", false, true, alchemyBoil},
      {"sounds/alchemy/gas_hiss.ogg", false, true, alchemyGasHiss},
      {"sounds/alchemy/blob.ogg", false, false, [] { return bloop(500, 260, 0.15, 0.55f, false); }},
      {"sounds/alchemy/tube_turn.ogg", false, false, alchemyTubeTurn},
      {"sounds/alchemy/blob_right.ogg", false, false, [] { return bloop(300, 700, 0.15, 0.6f, true); }},
      {"sounds/alchemy/blob_none.ogg", false, false, [] { return bloop(260, 160, 0.18, 0.5f, false); }},
      {"sounds/alchemy/glass_break.ogg", false, false, [] { return glassBreak(541); }},
      {"sounds/alchemy/timefast.ogg", false, false, [] { return timeShift(true); }},
      {"sounds/alchemy/timeslow.ogg", false, false, [] { return timeShift(false); }},
      // Jigsaw
      {"sounds/jigsaw/pickup.ogg", false, false, [] { return lift(note(79), 551); }},
      {"sounds/jigsaw/drop.ogg", false, false, [] { return woodTap(800, 552, 0.55f, false); }},
      {"sounds/jigsaw/drop_correct.ogg", false, false, [] { return woodTap(800, 553, 0.6f, true); }},
      {"sounds/jigsaw/deselect.ogg", false, false, [] { return deselect(74, 0.5f, 554, 0.2f); }},
      // Gears
      {"sounds/gears/gear_turn.ogg", false, true, gearTurn},
      {"sounds/gears/gear_click.ogg", false, false, [] { return metalClink(1600, 731, 0.5f); }},
      {"sounds/gears/gear_pickup.ogg", false, false, [] { return metalClink(1100, 732, 0.5f); }},
      {"sounds/gears/gear_drop.ogg", false, false, [] { return metalClink(700, 733, 0.6f); }},
      {"sounds/gears/gear_stuck.ogg", false, false, gearStuck},
      {"sounds/gears/gear_connect.ogg", false, false, gearConnect},
      // Solitaire
      {"sounds/solitaire/pegpickup.ogg", false, false, [] { return lift(note(76), 561); }},
      {"sounds/solitaire/pegdrop.ogg", false, false, [] { return woodTap(1000, 562, 0.6f, false); }},
      {"sounds/solitaire/pegcancel.ogg", false, false, [] { return deselect(72, 0.35f, 564, 0.35f); }},
      {"sounds/solitaire/pegerror.ogg", false, false, pegError},
      // Pairs
      {"sounds/pairs/stoneturn.ogg", false, false, [] { return stoneTurn(false); }},
      {"sounds/pairs/stoneturnback.ogg", false, false, [] { return stoneTurn(true); }},
      {"sounds/pairs/cardturn.ogg", false, false, [] { return cardTurn(false); }},
      {"sounds/pairs/cardturnback.ogg", false, false, [] { return cardTurn(true); }},
      {"sounds/pairs/match.ogg", false, false, pairMatch},
      // Curse
      {"sounds/curse/arc1.ogg", false, false, curseArc<1>},
      {"sounds/curse/arc2.ogg", false, false, curseArc<2>},
      {"sounds/curse/arc3.ogg", false, false, curseArc<3>},
      {"sounds/curse/elecloop.ogg", false, true, curseElecLoop},
      {"sounds/curse/spellcast.ogg", false, false, [] { return spellCast(821); }},
      {"sounds/curse/explode.ogg", false, false, [] { return explosion(2, 823, 1); }},
      // Zodiac
      {"sounds/zodiactiles/spark.ogg", false, false, [] { return sparkOne(831); }},
      {"sounds/zodiactiles/error.ogg", false, false, zodiacError},
      {"sounds/zodiactiles/thud.ogg", false, false, [] { return stoneThud(833); }},
      // Mirrors
      {"sounds/mirrors/explosion.ogg", false, false, [] { return explosion(3, 941, 2); }},
      {"sounds/mirrors/laser.ogg", false, true, mirrorsLaser},
      {"sounds/mirrors/laserend.ogg", false, true, mirrorsLaserEnd},
      {"sounds/mirrors/build.ogg", false, false, mirrorsBuild},
      {"sounds/mirrors/laseron.ogg", false, false, [] { return laserSwitch(true); }},
      {"sounds/mirrors/laseroff.ogg", false, false, [] { return laserSwitch(false); }},
      // Amulets
      {"sounds/amulets/0.ogg", false, false, amuletNote<0>},
      {"sounds/amulets/1.ogg", false, false, amuletNote<1>},
      {"sounds/amulets/2.ogg", false, false, amuletNote<2>},
      {"sounds/amulets/3.ogg", false, false, amuletNote<3>},
      {"sounds/amulets/4.ogg", false, false, amuletNote<4>},
      {"sounds/amulets/5.ogg", false, false, amuletNote<5>},
      {"sounds/amulets/6.ogg", false, false, amuletNote<6>},
      {"sounds/amulets/7.ogg", false, false, amuletNote<7>},
      {"sounds/amulets/error.ogg", false, false, amuletError},
      {"sounds/amulets/pickup.ogg", false, false, [] { return metalClink(1900, 1032, 0.5f); }},
      {"sounds/amulets/drop.ogg", false, false, [] { return stoneThud(1033); }},
      {"sounds/amulets/firelight.ogg", false, false, [] { return fire(true); }},
      {"sounds/amulets/fireout.ogg", false, false, [] { return fire(false); }},
      {"sounds/amulets/amuletsdone.ogg", false, false, amuletsDone},
      {"sounds/amulets/nodrop.ogg", false, false, [] { return woodTap(300, 1034, 0.5f, false); }},
      {"sounds/amulets/centre_turn.ogg", false, true, amuletsCentreTurn},
      {"sounds/amulets/centre_stop.ogg", false, false, [] { return stoneThud(1035); }},
      // Cut-scene incidentals, named by the scenes' CACHESOUNDS lists
      {"scenes/sounds/door.ogg", false, false, incidentalDoor},
      {"scenes/sounds/owl.ogg", false, false, incidentalOwl},
      {"scenes/sounds/bell.ogg", false, false, incidentalBell},
      {"scenes/sounds/magic.ogg", false, false, [] { return spellCast(1151); }},
      {"scenes/sounds/splash.ogg", false, false, incidentalSplash},
      {"scenes/sounds/footsteps.ogg", false, false, incidentalFootsteps},
      {"scenes/sounds/wolf.ogg", false, false, incidentalWolf},
      {"scenes/sounds/thunder.ogg", false, false, weatherThunder<4>},
      {"scenes/sounds/coins.ogg", false, false, [] { return coinJingle(1161, 7, 0.5); }},
  };
  // Every call returns the same vector.
  return recipes;
}

}  // namespace pack::audio
