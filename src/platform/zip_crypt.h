#pragma once
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

// The traditional zip encryption ("ZipCrypto") stream cipher for one entry: three keys set up
// from the password and advanced by every plain byte. Internal to the zip reader and writer.
class TraditionalZipCipher {
 public:
  static constexpr std::size_t kHeaderSize = 12;

  explicit TraditionalZipCipher(std::string_view password) {
    for (char c : password) update(static_cast<std::uint8_t>(c));
  }
  std::uint8_t encrypt(std::uint8_t plain) {
    auto cipher = static_cast<std::uint8_t>(plain ^ keyStream());
    update(plain);
    return cipher;
  }
  std::uint8_t decrypt(std::uint8_t cipher) {
    auto plain = static_cast<std::uint8_t>(cipher ^ keyStream());
    update(plain);
    return plain;
  }

 private:
  std::uint8_t keyStream() const {
    std::uint32_t t = (keys_[2] & 0xFFFF) | 2;
    return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
  }
  static std::uint32_t crcByte(std::uint32_t crc, std::uint8_t b) {
    static const z_crc_t* table = get_crc_table();
    return static_cast<std::uint32_t>(table[(crc ^ b) & 0xFF]) ^ (crc >> 8);
  }
  void update(std::uint8_t b) {
    keys_[0] = crcByte(keys_[0], b);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = crcByte(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
  }
  std::array<std::uint32_t, 3> keys_{0x12345678u, 0x23456789u, 0x34567890u};
};

}  // namespace platform
