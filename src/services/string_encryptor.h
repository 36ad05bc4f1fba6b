#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

namespace app {

// The save scrambler: every stored character code is combined with a one-byte key by exclusive or.
// It hides texts from casual reading only; nothing secret is stored with it. The key is set once at
// start-up from platform::saveScramblerKey(); a key of 0x80 or more turns no ASCII character into
// 0, 10 or 13, so scrambled texts survive line readers.
class stringEncryptor {
 public:
  static void setKey(std::uint8_t key);
  static std::uint8_t key();

  // Every byte of `text` combined with the key; applying it twice gives back the text.
  static std::string XORString(std::string_view text);

  // The stored bytes of a game text (8-bit, one byte per character) and back.
  static std::vector<std::uint8_t> scramble(std::string_view text);
  static std::string unscramble(std::span<const std::uint8_t> bytes);
  // For character codes wider than a byte: each keeps its low 8 bits, scrambled.
  static std::vector<std::uint8_t> scramble(std::u32string_view codes);
  // False for a character the key turns into 0, 10 or 13, which would break a stored line or
  // text; such a character cannot be kept in a name.
  static bool storable(char c);

 private:
  static std::uint8_t key_;
};

// Builds a fixed-layout little-endian record in memory, to be written to disk in one piece.
class RecordWriter {
 public:
  void int32(std::int32_t value);
  void byte(std::uint8_t value);
  // A 32-bit character count, then the scrambled characters.
  void scrambledString(std::string_view text);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Reads a scrambled string (a 32-bit count, then that many scrambled characters) from a record.
// Nothing when the count is negative or larger than the bytes that remain, so a damaged count never
// makes a large allocation or a read past the end.
std::optional<std::string> readScrambledString(platform::ReadStream& in);
// `count` scrambled characters; nothing unless 0 <= count <= the bytes that remain.
std::optional<std::string> readScrambledChars(platform::ReadStream& in, std::int64_t count);

// Every settings, index, save and best-time file is written through this: the whole content at
// once, atomically (platform::writeFileAtomically), so an interrupted save keeps the old file.
// While saving is off it writes nothing and returns false.
bool writeUserFile(std::string_view path, std::span<const std::uint8_t> bytes);
// Runs at the start of each writeUserFile, before saving being off is looked at, so it may turn
// saving off for that write and the rest of the run (start-up checks the data folder's lock here).
// An empty function runs nothing.
void setBeforeUserFileWrite(std::function<void()> check);

// Saving off for the rest of the run: the data folder cannot be locked (another copy could be
// using it) or cannot be written to. The player was told once, with `why`, at start-up; the
// savers then stay quiet about each write that does not happen. "" turns saving back on.
void setSavingOff(std::string why);
bool savingOff();
const std::string& whySavingOff();

// Every user file this run has read, written or removed is remembered as it left it (its stamp,
// or its absence), so that a run which lost the data folder's lock can tell whether another copy
// of the game may have saved there since: userFileChangedByOthers names the first such file that
// is no longer as this run left it, "" when none is. readUserFile and writeUserFile note their
// files themselves (a read is noted before its bytes are taken, so a change made during the read
// counts as a change); a caller that removes or renames a user file notes it with noteUserFile.
// forgetUserFiles starts a run with nothing remembered.
void noteUserFile(std::string_view path);
std::string userFileChangedByOthers();
void forgetUserFiles();

// Reads such a file whole when it is a regular file of at most `maxBytes` (the largest its format
// can be); a larger one is refused before anything is read. Nothing, with `why` set, otherwise;
// `missing` tells a file that is not there from one that is refused.
std::optional<std::vector<std::uint8_t>> readUserFile(std::string_view path, std::uint64_t maxBytes, std::string& why,
                                                      bool& missing);

}  // namespace app
