#include "services/string_encryptor.h"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(StringEncryptor, ScramblesEachCharacterWithTheKey) {
  stringEncryptor::setKey(0xA5);
  EXPECT_EQ(stringEncryptor::XORString("Ann"), "\xE4\xCB\xCB");
  EXPECT_EQ(stringEncryptor::XORString(stringEncryptor::XORString("Zo\xEB |x")), "Zo\xEB |x");
  // Codes wider than a byte keep their low 8 bits: U+0141 is stored as 0x41 scrambled.
  EXPECT_EQ(stringEncryptor::scramble(std::u32string(U"\u0141b")),
            (std::vector<std::uint8_t>{0x41 ^ 0xA5, 'b' ^ 0xA5}));
  EXPECT_EQ(stringEncryptor::unscramble(stringEncryptor::scramble("\x01\x7F\x80\xFF")), "\x01\x7F\x80\xFF");
}

TEST(StringEncryptor, ScrambledStringCountsAreBounded) {
  stringEncryptor::setKey(0xA5);
  RecordWriter out;
  out.scrambledString("Bob");
  {
    platform::ReadStream in(out.bytes());
    EXPECT_EQ(readScrambledString(in), "Bob");
    EXPECT_TRUE(in.atEnd());
  }
  // A count past the end, a negative count and a cut-off count are refused without reading.
  for (std::vector<std::uint8_t> bytes :
       {std::vector<std::uint8_t>{4, 0, 0, 0, 1, 2, 3}, std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F, 1},
        std::vector<std::uint8_t>{0xFB, 0xFF, 0xFF, 0xFF, 1}, std::vector<std::uint8_t>{3, 0}}) {
    platform::ReadStream in(bytes);
    EXPECT_EQ(readScrambledString(in), std::nullopt);
  }
}

}  // namespace
}  // namespace app
