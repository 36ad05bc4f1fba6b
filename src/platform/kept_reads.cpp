/*
 * Holds byte entries, decoded pictures and decoded sounds in three string-keyed maps behind one
 * mutex, all drawing on one byte budget. keep stores a shared copy only while the budget has room
 * and the key is new; find hands back a fresh copy; setKeptReadsBudget empties all three maps and
 * resets the count.
 */
#include "platform/kept_reads.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform {
namespace {

std::size_t sizeOf(const std::vector<std::uint8_t>& bytes) { return bytes.size(); }
// Only the pixel or sample payload counts against the budget, not keys or map overhead.
std::size_t sizeOf(const DecodedPicture& picture) { return picture.pixels.pixels().size() * sizeof(std::uint32_t); }
std::size_t sizeOf(const DecodedAudio& sound) { return sound.samples.size() * sizeof(std::int16_t); }

template <typename T>
using Shelf = std::unordered_map<std::string, std::shared_ptr<const T>>;

struct Store {
  std::mutex mutex;
  std::size_t budget = 0;
  std::size_t used = 0;
  Shelf<std::vector<std::uint8_t>> entries;
  Shelf<DecodedPicture> pictures;
  Shelf<DecodedAudio> sounds;
};

Store& store() {
  static Store s;
  return s;
}

template <typename T>
std::optional<T> find(Shelf<T> Store::*shelf, const std::string& key) {
  Store& s = store();
  std::shared_ptr<const T> found;
  {
    // The shared_ptr taken under the lock keeps the value alive even if setKeptReadsBudget clears
    // the maps before the copy is made.
    std::lock_guard lock(s.mutex);
    auto it = (s.*shelf).find(key);
    if (it == (s.*shelf).end()) return std::nullopt;
    found = it->second;
  }
  return *found;  // copied outside the lock
}

template <typename T>
void keep(Shelf<T> Store::*shelf, const std::string& key, const T& value) {
  Store& s = store();
  const std::size_t size = sizeOf(value);
  std::lock_guard lock(s.mutex);
  // The first value kept under a key stays. The subtraction cannot wrap, because used never
  // exceeds budget; e.g. with budget 100 and used 90, a 20-byte value is refused since 20 > 10.
  if (size > s.budget - s.used || (s.*shelf).contains(key)) return;
  (s.*shelf).emplace(key, std::make_shared<const T>(value));
  s.used += size;
}

}  // namespace

void setKeptReadsBudget(std::size_t budgetBytes) {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  s.entries.clear();
  s.pictures.clear();
  s.sounds.clear();
  s.budget = budgetBytes;
  s.used = 0;
}

KeptReadsUse keptReadsUse() {
  Store& s = store();
  std::lock_guard lock(s.mutex);
  return {s.used, s.entries.size(), s.pictures.size(), s.sounds.size()};
}

std::optional<std::vector<std::uint8_t>> keptEntry(const std::string& key) { return find(&Store::entries, key); }
std::optional<DecodedPicture> keptPicture(const std::string& key) { return find(&Store::pictures, key); }
std::optional<DecodedAudio> keptSound(const std::string& key) { return find(&Store::sounds, key); }

void keepEntry(const std::string& key, const std::vector<std::uint8_t>& bytes) { keep(&Store::entries, key, bytes); }
void keepPicture(const std::string& key, const DecodedPicture& picture) { keep(&Store::pictures, key, picture); }
void keepSound(const std::string& key, const DecodedAudio& sound) { keep(&Store::sounds, key, sound); }

}  // namespace platform
