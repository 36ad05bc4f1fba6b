/*
 * Hands out entity memory in size classes of 64 bytes, up to 8 KB. A freed block goes onto its
 * class's list and the next request of that class takes it back, newest first; other requests are
 * cut in turn from 2 MB chunks. All the lists and the current chunk sit behind one mutex. Blocks
 * are never returned to the system, and larger sizes, or builds without reuse, go straight to
 * operator new and delete.
 */
#include "particles/entity_memory.h"

#include <array>
#include <cstdlib>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace particles::detail {

namespace {

constexpr std::size_t kBlockStep = 64;  // every block is a multiple of a cache line, and aligned to one
constexpr std::size_t kLargestBlock = 8192;
constexpr std::size_t kChunkBytes = std::size_t{2} << 20;

struct FreeBlock {
  FreeBlock* next;
};

struct EntityBlocks {
  std::mutex lock;
  // Holds one list head per class, indexed by the byte count rounded up to 64 and divided by 64.
  std::array<FreeBlock*, kLargestBlock / kBlockStep + 1> freed{};
  char* chunkNext = nullptr;
  std::size_t chunkLeft = 0;

  // The unused tail of a chunk is dropped when a new chunk is needed. Chunks are 2 MB aligned and
  // each piece is a multiple of 64 bytes, so every block starts on a 64-byte boundary.
  void* carve(std::size_t bytes) {
    if (chunkLeft < bytes) {
      void* chunk = std::aligned_alloc(kChunkBytes, kChunkBytes);
      if (chunk == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
      // This is only a hint, so its result is not checked.
      madvise(chunk, kChunkBytes, MADV_HUGEPAGE);
#endif
      chunkNext = static_cast<char*>(chunk);
      chunkLeft = kChunkBytes;
    }
    void* block = chunkNext;
    chunkNext += bytes;
    chunkLeft -= bytes;
    return block;
  }
};

EntityBlocks& entityBlocks() {
  static auto* blocks = new EntityBlocks;  // never destroyed: copies may end during exit
  return *blocks;
}

// 1 byte is class 1 (64 bytes), 832 bytes is class 13, and 8192 bytes is class 128.
std::size_t blockClass(std::size_t bytes) { return (bytes + kBlockStep - 1) / kBlockStep; }

}  // namespace

void* takeEntityBlock(std::size_t bytes) {
  if (!kEntityBlocksReused || bytes > kLargestBlock) return ::operator new(bytes);
  const std::size_t size = blockClass(bytes);
  EntityBlocks& blocks = entityBlocks();
  const std::scoped_lock guard(blocks.lock);
  if (FreeBlock* block = blocks.freed[size]) {
    blocks.freed[size] = block->next;
    return block;
  }
  return blocks.carve(size * kBlockStep);
}

// Must be given the same byte count that takeEntityBlock got, so the block lands in the same
// class; the block's first bytes then hold the list link.
void giveEntityBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (!kEntityBlocksReused || bytes > kLargestBlock) return ::operator delete(block);
  const std::size_t size = blockClass(bytes);
  EntityBlocks& blocks = entityBlocks();
  const std::scoped_lock guard(blocks.lock);
  blocks.freed[size] = new (block) FreeBlock{blocks.freed[size]};
}

}  // namespace particles::detail
