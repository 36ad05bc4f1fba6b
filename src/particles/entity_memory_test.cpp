#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "particles/entity_memory.h"

namespace particles::detail {
namespace {

TEST(EntityBlocks, LiveBlocksApartAlignedAndReusedOnceFreed) {
  constexpr std::size_t kSizes[] = {1, 64, 832, 1216, 8192, 20000};  // the last from the system
  for (std::size_t bytes : kSizes) {
    void* a = takeEntityBlock(bytes);
    void* b = takeEntityBlock(bytes);
    ASSERT_NE(a, b) << bytes;
    std::memset(a, 0xAB, bytes);  // a block holds its whole size without reaching the other
    std::memset(b, 0xCD, bytes);
    EXPECT_EQ(static_cast<unsigned char*>(a)[bytes - 1], 0xAB) << bytes;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u) << bytes;
    giveEntityBlock(b, bytes);
    void* again = takeEntityBlock(bytes);
    if (kEntityBlocksReused && bytes <= 8192) {
      EXPECT_EQ(again, b) << bytes;
    }
    giveEntityBlock(again, bytes);
    giveEntityBlock(a, bytes);
  }
}

}  // namespace
}  // namespace particles::detail
