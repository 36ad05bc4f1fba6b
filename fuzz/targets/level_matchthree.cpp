// A match-three level file, read whole as its level screen reads it (fuzz::readLevelFile).
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::readLevelFile("MATCHTHREE", data, size);
  return 0;
}
