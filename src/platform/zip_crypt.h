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
  // Decrypts a whole buffer. The keys are kept in locals: byte stores may alias anything, which
  // would otherwise force them through memory on every byte.
  void decryptInPlace(std::uint8_t* data, std::size_t size) {
    const z_crc_t* table = table_;
    std::uint32_t k0 = keys_[0], k1 = keys_[1], k2 = keys_[2];
    for (std::size_t i = 0; i < size; ++i) {
      std::uint32_t t = (k2 & 0xFFFF) | 2;
      auto plain = static_cast<std::uint8_t>(data[i] ^ ((t * (t ^ 1)) >> 8));
      data[i] = plain;
      k0 = static_cast<std::uint32_t>(table[(k0 ^ plain) & 0xFF]) ^ (k0 >> 8);
      k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
      k2 = static_cast<std::uint32_t>(table[(k2 ^ (k1 >> 24)) & 0xFF]) ^ (k2 >> 8);
    }
    keys_ = {k0, k1, k2};
  }

 private:
  std::uint8_t keyStream() const {
    std::uint32_t t = (keys_[2] & 0xFFFF) | 2;
    return static_cast<std::uint8_t>((t * (t ^ 1)) >> 8);
  }
  std::uint32_t crcByte(std::uint32_t crc, std::uint8_t b) const {
    return static_cast<std::uint32_t>(table_[(crc ^ b) & 0xFF]) ^ (crc >> 8);
  }
  void update(std::uint8_t b) {
    keys_[0] = crcByte(keys_[0], b);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
    keys_[2] = crcByte(keys_[2], static_cast<std::uint8_t>(keys_[1] >> 24));
  }
  const z_crc_t* table_ = get_crc_table();
  std::array<std::uint32_t, 3> keys_{0x12345678u, 0x23456789u, 0x34567890u};
};

}  // namespace platform
