#pragma once
#include <cstddef>

namespace platform {

// Hands pages the allocator keeps after frees back to the system: called once a screen has loaded,
// so the memory a large level needed is not held through the rest of the game.
void releaseFreedMemory();
// Whether releaseFreedMemory hands pages back (the default) or does nothing. Processes that start
// hundreds of screens and measure no memory (the suite, the solver's whole runs) keep the pages:
// handed back after every load, they were faulted in again by the next screen, at a third of the
// optimised suite's CPU. The game never turns it off.
void setReleasingFreedMemory(bool on);

// Bytes handed out by the allocator and not yet freed (0 where the allocator cannot tell).
std::size_t heapBytesInUse();

}  // namespace platform
