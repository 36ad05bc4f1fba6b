#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace platform {

// Zip archives on disk, read entry by entry. An archive path is taken as given (relative paths are
// relative to the working directory, which is the program folder). Entry names match regardless of
// case and of "/" versus "\".
//
// An opened archive's directory is kept, so repeated reads cost one stat of the archive file and
// one seek; a file that changed on disk (size or time) is opened again. Safe to call from several
// threads.

// Registers the traditional zip password used for every encrypted entry of `archive`. An empty
// password removes it. Archives without one read only entries that are not encrypted.
void setArchivePassword(std::string_view archive, std::string_view password);

// The whole content of one entry, or nothing when the archive or the entry is missing, the entry is
// encrypted and the password is missing or wrong, or the data fails its CRC or size check: a
// damaged entry is never returned as bytes.
std::optional<std::vector<std::uint8_t>> readArchiveEntry(std::string_view archive, std::string_view entry);

// True when the archive can be opened and holds an entry of that name (case ignored).
bool archiveHasEntry(std::string_view archive, std::string_view entry);

// True when the archive holds the entry but its bytes fail their checks (CRC, size, inflation, the
// password's check byte): damaged, as opposed to missing (or encrypted without a password).
bool archiveEntryDamaged(std::string_view archive, std::string_view entry);

// The names of every entry as stored, in archive order; empty when the archive cannot be opened.
std::vector<std::string> archiveEntryNames(std::string_view archive);

// The entries of archives as their directories stand when first asked, for many look-ups without
// touching the disk: one hashed look-up a URL, names matched as readArchiveEntry matches them.
class ArchiveEntryIndex {
 public:
  // False only for an archive URL whose archive opens and lacks the entry; any other URL may be
  // readable.
  bool mayHold(std::string_view url);

 private:
  using Keys = std::optional<std::unordered_set<std::string>>;
  std::unordered_map<std::string, Keys> archives_;
  std::string archive_;         // the archive asked for last
  const Keys* keys_ = nullptr;  // and its entries
  std::string key_;             // the folded entry name, kept to spare allocations
};

// Closes every cached archive (their passwords stay registered) and forgets the damaged entries.
void closeCachedArchives();

// Splits "zip::archive//entry" into its archive path and entry name; nothing for any other text
// (including a URL with an empty archive or entry).
struct ArchiveUrl {
  std::string archive;
  std::string entry;
};
std::optional<ArchiveUrl> parseArchiveUrl(std::string_view url);

// The entries that readArchiveEntry found in their archive but refused as damaged (as
// archiveEntryDamaged says), each once, since the last call: whoever shows messages tells the
// player.
std::vector<ArchiveUrl> takeDamagedArchiveEntries();

}  // namespace platform
