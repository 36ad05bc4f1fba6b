#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

  // The stored form of a game text: one byte per character, the low 8 bits of its code, scrambled.
  static std::vector<std::uint8_t> scramble(std::string_view text);
  // The game text back from its stored bytes.
  static std::string unscramble(std::span<const std::uint8_t> bytes);

 private:
  static std::uint8_t key_;
};

// Game texts are UTF-8 in memory; files hold one byte per character. These convert at that seam:
// each character keeps the low 8 bits of its code (a byte that starts no well-formed UTF-8 sequence
// stands for itself), and stored bytes 0x80..0xFF come back as the characters U+0080..U+00FF.
std::string eightBitFromText(std::string_view text);
std::string textFromEightBit(std::span<const std::uint8_t> bytes);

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

// Reads a fixed-layout little-endian record from memory. A read past the end fails (returns
// nothing) and leaves the reader failed; counts are bounded by the bytes that remain, so a damaged
// count never makes a large allocation.
class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::int32_t> int32();
  std::optional<std::uint8_t> byte();
  // A scrambled string whose count must be 0..remaining().
  std::optional<std::string> scrambledString();
  // `count` scrambled characters (count 0..remaining()).
  std::optional<std::string> scrambledChars(std::int64_t count);

  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::size_t remaining() const { return bytes_.size() - pos_; }
  bool failed() const { return failed_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace app
