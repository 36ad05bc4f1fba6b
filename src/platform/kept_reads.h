#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_decode.h"
#include "platform/image_codec.h"

namespace platform {

// What a test process keeps of one archive it reads again and again (the build's own pack): each
// entry's checked bytes, each picture decoded from an entry and each sound's samples, so the
// hundreds of game and level starts in one process decode them once. Off unless turned on; the game
// and the benchmarks never turn it on, so their memory and load times are those of the real path.
//
// Only reads of the kept archive at the path given, while its file stands as it stood when keeping
// began (size, time, inode), and with the same password, are served; any other archive, a changed
// file or another password takes the real path, and a read that fails is never kept. Every caller
// gets its own copy. At most `budgetBytes` of entries, pixels and samples are held; once full,
// later reads take the real path.
inline constexpr std::size_t kKeptReadsBudget = 256u * 1024 * 1024;
void keepArchiveReads(std::string_view archive, std::size_t budgetBytes = kKeptReadsBudget);
// Stops keeping and frees what was kept.
void stopKeepingArchiveReads();

struct KeptReadsUse {
  std::size_t bytes = 0;
  std::size_t entries = 0;
  std::size_t pictures = 0;
  std::size_t sounds = 0;
};
KeptReadsUse keptReadsUse();

// The key that `url` ("zip::archive//entry") is kept under now, or nothing when it is not served
// from what is kept. Two equal keys name the same bytes.
std::optional<std::string> keptReadKey(std::string_view url);

// Empties the store and lets it hold up to `budgetBytes` (0: nothing). keepArchiveReads and
// stopKeepingArchiveReads call it.
void setKeptReadsBudget(std::size_t budgetBytes);
// A copy of what is kept under `key`, when there is one.
std::optional<std::vector<std::uint8_t>> keptEntry(const std::string& key);
std::optional<DecodedPicture> keptPicture(const std::string& key);
std::optional<DecodedAudio> keptSound(const std::string& key);
// Keeps a copy under `key` while the budget has room.
void keepEntry(const std::string& key, const std::vector<std::uint8_t>& bytes);
void keepPicture(const std::string& key, const DecodedPicture& picture);
void keepSound(const std::string& key, const DecodedAudio& sound);

}  // namespace platform
