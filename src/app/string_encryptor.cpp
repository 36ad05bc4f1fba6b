/*
 * Converts game texts to one scrambled byte per character and back, and packs values into
 * little-endian byte records. scramble narrows each character to 8 bits through eightBitFromText
 * and then combines it with the shared static key; unscramble reverses both steps through
 * textFromEightBit. RecordWriter appends 32-bit values lowest byte first, and a string as its
 * scrambled byte count followed by its bytes. RecordReader reads the same layout in the same
 * order, and after one failed read every later read also fails. setKey must run before any
 * scrambling, because every call uses key_.
 */
#include "app/string_encryptor.h"

#include "ui/char_codes.h"

namespace app {

std::uint8_t stringEncryptor::key_ = 0;

void stringEncryptor::setKey(std::uint8_t key) { key_ = key; }

std::uint8_t stringEncryptor::key() { return key_; }

std::string stringEncryptor::XORString(std::string_view text) {
  std::string out(text);
  // The byte goes through uint8_t so the key applies to its bit pattern whether char is signed or
  // not.
  for (char& c : out) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ key_);
  return out;
}

std::vector<std::uint8_t> stringEncryptor::scramble(std::string_view text) {
  std::string eight = eightBitFromText(text);
  std::vector<std::uint8_t> out(eight.size());
  for (std::size_t i = 0; i < eight.size(); ++i) out[i] = static_cast<std::uint8_t>(eight[i]) ^ key_;
  return out;
}

std::string stringEncryptor::unscramble(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> plain(bytes.begin(), bytes.end());
  for (auto& b : plain) b ^= key_;
  return textFromEightBit(plain);
}

std::string eightBitFromText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Only the low byte survives: U+00E9 is stored as 0xE9, but U+20AC is stored as 0xAC and comes
  // back as U+00AC.
  ui::forEachCharCode(text, [&](char32_t code) { out.push_back(static_cast<char>(code & 0xFF)); });
  return out;
}

std::string textFromEightBit(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) {
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      // Two-byte UTF-8: 0xE9 becomes 0xC3 0xA9, which is U+00E9.
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

void RecordWriter::int32(std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void RecordWriter::byte(std::uint8_t value) { bytes_.push_back(value); }

void RecordWriter::scrambledString(std::string_view text) {
  std::vector<std::uint8_t> s = stringEncryptor::scramble(text);
  // The prefix counts stored bytes, one per character, not UTF-8 bytes of the text.
  int32(static_cast<std::int32_t>(s.size()));
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

std::optional<std::int32_t> RecordReader::int32() {
  if (failed_ || remaining() < 4) {
    failed_ = true;
    return std::nullopt;
  }
  std::uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[pos_ + i]) << (8 * i);
  pos_ += 4;
  return static_cast<std::int32_t>(u);
}

std::optional<std::uint8_t> RecordReader::byte() {
  if (failed_ || remaining() < 1) {
    failed_ = true;
    return std::nullopt;
  }
  return bytes_[pos_++];
}

std::optional<std::string> RecordReader::scrambledString() {
  std::optional<std::int32_t> count = int32();
  if (!count) return std::nullopt;
  return scrambledChars(*count);
}

std::optional<std::string> RecordReader::scrambledChars(std::int64_t count) {
  // The count is checked before any slicing, so a negative or oversized prefix fails without
  // reading.
  if (failed_ || count < 0 || static_cast<std::uint64_t>(count) > remaining()) {
    failed_ = true;
    return std::nullopt;
  }
  auto n = static_cast<std::size_t>(count);
  std::string text = stringEncryptor::unscramble(bytes_.subspan(pos_, n));
  pos_ += n;
  return text;
}

}  // namespace app
