/*
 * Serialises the global gameStats settings into "display.bin" and reads them back. readPrefsBytes
 * parses the layout prefsBytes writes, checks every value, and only then assigns, so a refused
 * file changes nothing. loadPrefs reads through UserFiles, reports a refusal on the error stream
 * and to the player, then picks the title screen's first page from the result and the profile
 * count; savePrefs writes through UserFiles and reports failures the same way.
 */
#include "services/game_stats.h"

#include <cstdio>

#include "services/notices.h"
#include "services/player_profiles.h"
#include "services/string_encryptor.h"
#include "services/user_files.h"
#include "platform/file_system.h"
#include "platform/stream.h"
#include "platform/fatal.h"

namespace app {

tGameStats gameStats;

// Width and height are never read from the file, so they keep 800×600 after loadPrefs; depth 32 is
// what a missing or refused file leaves.
tGameStats::tGameStats() {
  display.width = 800;
  display.height = 600;
  display.depth = 32;
}

std::string tGameStats::prefsPath() const { return dataFolder + "display.bin"; }

std::vector<std::uint8_t> tGameStats::prefsBytes() const {
  RecordWriter out;
  // These two ints and the byte after fullScreen are written as zeros and skipped by
  // readPrefsBytes without a check.
  out.int32(0);
  out.int32(0);
  out.int32(display.depth);
  out.byte(display.fullScreen);
  out.byte(0);
  out.scrambledString(lastPlayerUsed.name);
  out.scrambledString(lastPlayerUsed.filename);
  out.int32(sound.effectsVolume);
  out.int32(sound.musicVolume);
  out.byte(general.showIntro);
  return out.bytes();
}

bool tGameStats::readPrefsBytes(std::span<const std::uint8_t> bytes, std::string& why) {
  platform::ReadStream in(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  in.readInt();
  in.readInt();
  const std::int32_t depth = in.readInt();
  const std::uint8_t fullScreen = in.readByte();
  in.readByte();
  std::optional<std::string> name = readScrambledString(in);
  // The file name is read only after the name was, so a bad name count stops the string reads
  // there.
  std::optional<std::string> filename = name ? readScrambledString(in) : std::nullopt;
  const std::int32_t effects = in.readInt();
  const std::int32_t music = in.readInt();
  // The nine required items are all read first and judged together here.
  if (!name || !filename || in.failed()) {
    why = "it is short or damaged";
    return false;
  }
  // The tenth item is optional: a file ending after the music volume keeps the current showIntro.
  const bool hasShowIntro = !in.atEnd();
  const std::uint8_t showIntro = hasShowIntro ? in.readByte() : 0;
  if (fullScreen > 1 || showIntro > 1) {
    why = "a yes-or-no byte is neither 0 nor 1";
    return false;
  }
  if (depth != 0 && depth != 16 && depth != 24 && depth != 32) {  // 0: a window
    why = "its colour depth is out of range";
    return false;
  }
  if (effects < 0 || effects > 10 || music < 0 || music > 10) {
    why = "a volume is out of range";
    return false;
  }
  // "|" (no last player) is accepted besides the names isSaveFileName accepts.
  if (*filename != "|" && !isSaveFileName(*filename)) {
    why = "its last-player file name is not one the game makes";
    return false;
  }
  // Reached only after every check passed, so the record changes all at once or not at all.
  display.depth = depth;
  display.fullScreen = fullScreen;
  lastPlayerUsed.name = *name;
  lastPlayerUsed.filename = *filename;
  sound.effectsVolume = effects;
  sound.musicVolume = music;
  if (hasShowIntro) general.showIntro = showIntro;
  return true;
}

namespace {
const FileHolds kSettingsHolds{"the settings"};
}  // namespace

std::optional<int> tGameStats::loadPrefs(UserFiles& files, std::size_t profileCount) {
  std::string why;
  bool missing = false;
  std::optional<std::vector<std::uint8_t>> bytes =
      files.read(prefsPath(), kSettingsHolds, maxPrefsFileBytes, why, missing);
  if (bytes && readPrefsBytes(*bytes, why)) {
    general.prefsLoadedOK = 1;
  } else if (!missing) {
    platform::printError("Settings file %s refused: %s. The settings are left as they were.", prefsPath().c_str(),
                         why.c_str());
    tellPlayer("Settings Not Read", "Your settings could not be read, so the game starts with its own.");
  }
  // Example: with 2 profiles and a read file naming "Ann", the page is PAGE_TITLE; naming "|" for
  // both gives PAGE_CHOOSE_PLAYER; with 0 profiles it is PAGE_NEW_PLAYER whatever was read.
  if (general.askForResolution != 0) return std::nullopt;
  if (profileCount == 0) return PAGE_NEW_PLAYER;
  // Without settings nobody is remembered, but the profiles are there to choose from.
  if (general.prefsLoadedOK != 1 || (lastPlayerUsed.name == "|" && lastPlayerUsed.filename == "|"))
    return PAGE_CHOOSE_PLAYER;
  return PAGE_TITLE;
}

bool tGameStats::savePrefs(UserFiles& files) const {
  const bool written = files.write(prefsPath(), kSettingsHolds, prefsBytes());
  // With saving off the player was told at start-up why nothing is saved.
  if (!written && !files.savingOff()) {
    const std::string why = platform::lastWriteFailure();
    platform::printError("Settings file %s could not be written: %s.", prefsPath().c_str(),
                         why.empty() ? "unknown reason" : why.c_str());
    // A folder that cannot be written to keeps nothing else either: the player must know now.
    tellPlayer("Settings Not Saved",
               "Your settings could not be saved" + (why.empty() ? std::string() : ": " + why) + "." +
                   (why == platform::kFolderNotWritable
                        ? " Until it can be written to, nothing else is saved either: not your players, your "
                          "progress or your best times."
                        : ""));
  }
  return written;
}

}  // namespace app
