#pragma once
#include <cstddef>
#include <memory>

namespace particles {

namespace detail {
// The sanitizer builds take every block from the system, so a copy used after its end is caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kEntityBlocksReused = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kEntityBlocksReused = false;
#else
inline constexpr bool kEntityBlocksReused = true;
#endif
#else
inline constexpr bool kEntityBlocksReused = true;
#endif

// Blocks of a few kilobytes carved from 2 MB chunks (backed by huge pages where the system grants
// them) and kept for reuse once freed. A shuffle starts an effect copy on every cell of the board in
// one step: on fresh 4 KB pages each copy cost a page fault or two, far more than the copy itself.
void* takeEntityBlock(std::size_t bytes);
void giveEntityBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct EntityAllocator {
  using value_type = T;
  EntityAllocator() = default;
  template <class U>
  explicit(false) EntityAllocator(const EntityAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(takeEntityBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { giveEntityBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const EntityAllocator<U>&) const noexcept {
    return true;
  }
};
}  // namespace detail

// An effect or emitter (copies made in play), its memory from the entity blocks.
template <class T>
std::shared_ptr<T> makeEntity() {
  return std::allocate_shared<T>(detail::EntityAllocator<T>{});
}

}  // namespace particles
