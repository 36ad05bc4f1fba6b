#pragma once
#include <cstddef>

namespace platform {

// Hands pages the allocator keeps after frees back to the system: called once a screen has loaded,
// so the memory a large level needed is not held through the rest of the game.
void releaseFreedMemory();

// Bytes handed out by the allocator and not yet freed (0 where the allocator cannot tell).
std::size_t heapBytesInUse();

}  // namespace platform
