/*
 * Hands freed heap pages back to the system with glibc's malloc_trim unless turned off, and
 * reports heap bytes in use from mallinfo2; without glibc the release does nothing and the count
 * is 0.
 */
#include "platform/memory.h"

#include <atomic>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

std::atomic<bool> releasing{true};

}  // namespace

void releaseFreedMemory() {
#if defined(__GLIBC__)
  if (releasing.load(std::memory_order_relaxed)) ::malloc_trim(0);
#endif
}

void setReleasingFreedMemory(bool on) { releasing.store(on, std::memory_order_relaxed); }

// mallinfo2 exists only from glibc 2.33; older glibc and other C libraries report 0.
std::size_t heapBytesInUse() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  return ::mallinfo2().uordblks;
#else
  return 0;
#endif
}

}  // namespace platform
