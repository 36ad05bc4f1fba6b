#pragma once
#include <cstddef>
#include <cstdint>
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

}  // namespace app
