/*
 * Scrambles texts by combining each byte with one static key through exclusive or, which is its
 * own inverse, so the same key must be in effect when a text is written and when it is read back.
 * RecordWriter lays out little-endian records whose strings go through scramble.
 * readScrambledString and readScrambledChars undo this, checking the count before anything is
 * read.
 */
#include "services/string_encryptor.h"

#include "platform/secrets.h"

namespace app {

// The build's key from the start, so files read before start-up sets it decode the same.
std::uint8_t stringEncryptor::key_ = platform::saveScramblerKey();

// Every later scramble and unscramble uses the new key; bytes written under the old one no longer
// decode.
void stringEncryptor::setKey(std::uint8_t key) { key_ = key; }

std::uint8_t stringEncryptor::key() { return key_; }

bool stringEncryptor::storable(char c) {
  // With key 0xA5, the character 0xA5 becomes 0 and 0xAF becomes 0x0A, so both are refused.
  const std::uint8_t stored = static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ key_);
  return stored != 0 && stored != 10 && stored != 13;
}

std::string stringEncryptor::XORString(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ key_);
  return out;
}

std::vector<std::uint8_t> stringEncryptor::scramble(std::string_view text) {
  std::vector<std::uint8_t> out(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<std::uint8_t>(text[i]) ^ key_;
  return out;
}

std::vector<std::uint8_t> stringEncryptor::scramble(std::u32string_view codes) {
  std::vector<std::uint8_t> out(codes.size());
  // Only the low byte survives, so U+0141 and 'A' are stored as the same byte.
  for (std::size_t i = 0; i < codes.size(); ++i) out[i] = static_cast<std::uint8_t>(codes[i] & 0xFF) ^ key_;
  return out;
}

std::string stringEncryptor::unscramble(std::span<const std::uint8_t> bytes) {
  std::string out(bytes.size(), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) out[i] = static_cast<char>(bytes[i] ^ key_);
  return out;
}

void RecordWriter::int32(std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  // Low byte first: 1 is written as 01 00 00 00, and -1 as FF FF FF FF.
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void RecordWriter::byte(std::uint8_t value) { bytes_.push_back(value); }

void RecordWriter::scrambledString(std::string_view text) {
  std::vector<std::uint8_t> s = stringEncryptor::scramble(text);
  int32(static_cast<std::int32_t>(s.size()));
  bytes_.insert(bytes_.end(), s.begin(), s.end());
}

std::optional<std::string> readScrambledString(platform::ReadStream& in) {
  std::int32_t count = in.readInt();
  // A count that could not be read gives nothing before the length is looked at.
  if (in.failed()) return std::nullopt;
  return readScrambledChars(in, count);
}

std::optional<std::string> readScrambledChars(platform::ReadStream& in, std::int64_t count) {
  // The count is tested against the remaining bytes before any buffer is made: 0x7FFFFFFF with one
  // byte left is refused, and a negative count fails before the unsigned comparison.
  if (in.failed() || count < 0 || static_cast<std::uint64_t>(count) > in.remaining()) return std::nullopt;
  std::vector<std::uint8_t> bytes = in.readBytes(static_cast<std::size_t>(count));
  return stringEncryptor::unscramble(bytes);
}

}  // namespace app
