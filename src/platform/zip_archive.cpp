/*
 * Reads zip entries using minizip only to open archives, walk their directories and return raw
 * stored bytes; decryption, inflation and the CRC check are done here with TraditionalZipCipher
 * and zlib. One process-wide Registry, guarded by one mutex, holds the registered passwords and
 * the open archives, cached by absolute path and stamped with size, modification time and inode.
 * It also records the entries found damaged, the ones not yet reported, and the single archive
 * whose reads are kept. Every public call takes the lock, and cachedArchive reopens an archive
 * whenever its file's stamp differs from the cached one.
 */
#include "platform/zip_archive.h"

#include <sys/stat.h>
#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/kept_reads.h"
#include "platform/zip_crypt.h"

namespace platform {
namespace {

// Entries larger than this are refused rather than allocated (a damaged directory could claim any
// size).
constexpr std::uint64_t kMaxEntrySize = 512ull * 1024 * 1024;

// The entry name as look-ups match it, written into `key`.
void foldEntryName(std::string_view name, std::string& key) {
  // Only ASCII A to Z are lowered and backslashes become slashes, so "GRAPHICS\TILES.png" folds to
  // "graphics/tiles.png"; every other byte, UTF-8 included, passes unchanged.
  key.assign(name);
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

std::string entryKey(std::string_view name) {
  std::string key;
  foldEntryName(name, key);
  return key;
}

// Passwords are kept under the lexically normal form of the path as given ("./data.bnk" and
// "data.bnk" are the same archive) and under its absolute form at registration, so a read through
// either form finds it.
std::string normalPath(std::string_view archive) {
  // Purely lexical, with no disk access and no link resolution: "./a/../data.bnk" becomes
  // "data.bnk" whether or not the file exists.
  return std::filesystem::path(std::string(archive)).lexically_normal().generic_string();
}

std::string absolutePath(std::string_view archive) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(std::string(archive), ec);
  // When absolute() reports an error, the lexically normal form as given is used as the key
  // instead.
  return ec ? normalPath(archive) : absolute.lexically_normal().generic_string();
}

// Two stamps are equal only when size, modification time in nanoseconds and inode all match; any
// difference makes cachedArchive reopen the file.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t mtimeNs = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> stampOf(const std::string& path) {
  struct stat st {};
  // Anything but a regular file, such as a directory, counts as missing.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp s;
  s.size = st.st_size;
  // Seconds and nanoseconds are merged into one count, so tv_sec 2 with tv_nsec 5 gives
  // 2000000005.
  s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.inode = st.st_ino;
  return s;
}

// Owns the minizip handle and closes it in its destructor, so erasing an archive from
// Registry::open closes the file. byKey keeps only the first position for each folded name, so a
// later entry that differs only in case or slash is listed in names but never read.
struct OpenArchive {
  unzFile handle = nullptr;
  FileStamp stamp;
  std::vector<std::string> names;                         // as stored, archive order
  std::unordered_map<std::string, unz64_file_pos> byKey;  // first entry of each folded name
  ~OpenArchive() {
    if (handle) unzClose(handle);
  }
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::string> passwords;
  std::map<std::string, std::unique_ptr<OpenArchive>> open;   // keyed by absolute path
  std::set<std::pair<std::string, std::string>> damagedSeen;  // (archive as given, folded entry)
  std::vector<ArchiveUrl> damagedWaiting;
  std::string keptPath;  // absolute; empty while nothing is kept
  FileStamp keptStamp;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Walks the central directory once, recording each stored name and its position. If any entry's
// info or position cannot be read, or the walk ends other than at the end of the list, the whole
// archive is dropped and the unique_ptr closes the handle, so a damaged directory never yields a
// partial listing.
std::unique_ptr<OpenArchive> openArchive(const std::string& path, const FileStamp& stamp) {
  unzFile uf = unzOpen64(path.c_str());
  if (!uf) return nullptr;
  auto archive = std::make_unique<OpenArchive>();
  archive->handle = uf;
  archive->stamp = stamp;
  int rc = unzGoToFirstFile(uf);
  while (rc == UNZ_OK) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(uf, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) return nullptr;
    unz64_file_pos pos{};
    if (unzGetFilePos64(uf, &pos) != UNZ_OK) return nullptr;
    archive->names.emplace_back(name);
    archive->byKey.emplace(entryKey(name), pos);
    rc = unzGoToNextFile(uf);
  }
  if (rc != UNZ_END_OF_LIST_OF_FILE) return nullptr;
  return archive;
}

// The cached archive for `path`, opened (again) when needed. Caller holds the registry's lock.
OpenArchive* cachedArchive(Registry& reg, std::string_view archivePath) {
  std::error_code ec;
  std::string path(archivePath);
  auto absolute = std::filesystem::absolute(path, ec);
  // The cache key is the absolute, normal path, so "relative.bnk" and its absolute spelling share
  // one handle.
  std::string key = ec ? path : absolute.lexically_normal().generic_string();
  auto stamp = stampOf(path);
  auto it = reg.open.find(key);
  // A file that has vanished evicts its cached handle at once.
  if (!stamp) {
    if (it != reg.open.end()) reg.open.erase(it);
    return nullptr;
  }
  if (it != reg.open.end()) {
    // A matching stamp reuses the cached directory without reopening. A changed stamp drops the
    // old handle before the file is opened again.
    if (it->second->stamp == *stamp) return it->second.get();
    reg.open.erase(it);
  }
  auto archive = openArchive(path, *stamp);
  // A failed open leaves no cache entry, so the next call tries again.
  if (!archive) return nullptr;
  OpenArchive* result = archive.get();
  reg.open.emplace(key, std::move(archive));
  return result;
}

// Reads the current entry's stored bytes as they are (minizip's own decryption may be compiled
// out, so decryption, inflation and the checks are done here). `damaged` is set when the entry
// could be read but its bytes fail a check (not for an encrypted entry without a password).
std::optional<std::vector<std::uint8_t>> readCurrent(unzFile uf, const std::string* password, bool& damaged) {
  damaged = false;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
  const bool encrypted = (info.flag & 1) != 0;
  if (encrypted && !password) return std::nullopt;
  damaged = true;  // from here on every refusal is the entry's own
  if (info.uncompressed_size > kMaxEntrySize || info.compressed_size > kMaxEntrySize) return std::nullopt;
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED) return std::nullopt;

  int method = 0, level = 0;
  // The last argument asks for raw mode, so minizip hands back the stored bytes without inflating
  // or decrypting them.
  if (unzOpenCurrentFile2(uf, &method, &level, 1) != UNZ_OK) return std::nullopt;
  std::vector<std::uint8_t> stored(static_cast<std::size_t>(info.compressed_size));
  std::size_t got = 0;
  while (got < stored.size()) {
    // Reads in chunks of at most 1 MiB because the read call takes an unsigned length; a 3 MiB
    // entry takes three calls.
    unsigned chunk = static_cast<unsigned>(std::min<std::size_t>(stored.size() - got, 1u << 20));
    int n = unzReadCurrentFile(uf, stored.data() + got, chunk);
    // A zero or negative return ends the loop early, and the size check after closing then rejects
    // the short read.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  unzCloseCurrentFile(uf);
  if (got != stored.size()) return std::nullopt;

  std::size_t offset = 0;
  if (encrypted) {
    if (stored.size() < TraditionalZipCipher::kHeaderSize) return std::nullopt;
    TraditionalZipCipher cipher(*password);
    cipher.decryptInPlace(stored.data(), stored.size());
    // The header's last byte repeats the CRC's high byte (or, for entries written with a data
    // descriptor, the time's high byte): a first, cheap password check.
    const std::uint8_t check = stored[TraditionalZipCipher::kHeaderSize - 1];
    const bool descriptor = (info.flag & 8) != 0;
    // With a data descriptor and a time half of 0x6C3A the expected byte is 0x6C; without one, a
    // CRC of 0xCBF43926 expects 0xCB.
    if (check != (descriptor ? ((info.dosDate >> 8) & 0xFF) : (info.crc >> 24))) return std::nullopt;
    offset = TraditionalZipCipher::kHeaderSize;
  }

  std::vector<std::uint8_t> data(static_cast<std::size_t>(info.uncompressed_size));
  const std::size_t payload = stored.size() - offset;
  if (info.compression_method == 0) {
    // A stored entry's payload, after any encryption header, must be exactly the declared size.
    if (payload != data.size()) return std::nullopt;
    std::copy(stored.begin() + static_cast<std::ptrdiff_t>(offset), stored.end(), data.begin());
  } else {
    z_stream zs{};
    // Negative window bits select raw deflate with no zlib header, which is how zip stores data.
    if (inflateInit2(&zs, -MAX_WBITS) != Z_OK) return std::nullopt;
    zs.next_in = stored.data() + offset;
    zs.avail_in = static_cast<uInt>(payload);
    std::uint8_t spare = 0;  // an output of size 0 still needs a buffer
    zs.next_out = data.empty() ? &spare : data.data();
    zs.avail_out = static_cast<uInt>(data.size());
    int rc = inflate(&zs, Z_FINISH);
    // Success needs both the stream's end and exactly the declared number of output bytes. Because
    // the output buffer has the declared size, a longer stream cannot finish and fails here.
    const bool complete = rc == Z_STREAM_END && zs.total_out == data.size();
    inflateEnd(&zs);
    if (!complete) return std::nullopt;
  }
  const auto crc = crc32(0L, data.data(), static_cast<uInt>(data.size()));
  // The CRC over the plain data is the final check; it rejects wrong passwords that happened to
  // pass the one-byte header check.
  if (crc != info.crc) return std::nullopt;
  damaged = false;
  return data;
}

// The key an entry of the open archive at `archive` is kept under, when it is the kept archive as
// its file stood. Caller holds the registry's lock.
std::optional<std::string> keptKey(const Registry& reg, const OpenArchive& open, std::string_view archive,
                                   std::string_view entry, const std::string* password) {
  // Only the kept archive qualifies, and only while its file's stamp still matches the one taken
  // by keepArchiveReads.
  if (reg.keptPath.empty() || open.stamp != reg.keptStamp || absolutePath(archive) != reg.keptPath) return std::nullopt;
  // Password "pw" and entry "A\B.txt" give "+pw\na/b.txt", and no password gives "-\na/b.txt", so
  // reads made under different passwords never share a kept entry.
  return (password ? "+" + *password : std::string("-")) + '\n' + entryKey(entry);
}

const std::string* passwordOf(const Registry& reg, std::string_view archive) {
  // The form as given is tried first, then the absolute form, which matches the two keys
  // setArchivePassword writes.
  auto pw = reg.passwords.find(normalPath(archive));
  if (pw == reg.passwords.end()) pw = reg.passwords.find(absolutePath(archive));
  return pw == reg.passwords.end() ? nullptr : &pw->second;
}

}  // namespace

// Both spellings are set or erased together, so either look-up in passwordOf finds the same value.
void setArchivePassword(std::string_view archive, std::string_view password) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  for (const std::string& key : {normalPath(archive), absolutePath(archive)}) {
    if (password.empty()) reg.passwords.erase(key);
    else reg.passwords[key] = std::string(password);
  }
}

std::optional<std::vector<std::uint8_t>> readArchiveEntry(std::string_view archive, std::string_view entry) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  OpenArchive* open = cachedArchive(reg, archive);
  if (!open) return std::nullopt;
  auto found = open->byKey.find(entryKey(entry));
  if (found == open->byKey.end()) return std::nullopt;
  const std::string* password = passwordOf(reg, archive);
  // The kept copy is tried before the archive is touched; only bytes that passed every check are
  // stored by keepEntry.
  const std::optional<std::string> key = keptKey(reg, *open, archive, entry, password);
  if (key) {
    if (auto kept = keptEntry(*key)) return kept;
  }
  unz64_file_pos pos = found->second;
  // Restoring the saved position is a seek within the handle that is already open; the registry
  // lock, held for the whole read, keeps other threads off this handle.
  if (unzGoToFilePos64(open->handle, &pos) != UNZ_OK) return std::nullopt;
  bool damaged = false;
  std::optional<std::vector<std::uint8_t>> data = readCurrent(open->handle, password, damaged);
  if (data && key) keepEntry(*key, *data);
  // Each pair of archive as given and folded entry is queued for reporting only once, until
  // closeCachedArchives clears the set; different spellings of one archive count separately.
  if (damaged && reg.damagedSeen.emplace(std::string(archive), entryKey(entry)).second)
    reg.damagedWaiting.push_back({std::string(archive), std::string(entry)});
  return data;
}

bool archiveEntryDamaged(std::string_view archive, std::string_view entry) {
  // A present entry that reads cleanly is not damaged; otherwise the read just made records any
  // damage, so the set look-up answers. Each callee takes and releases the lock by itself.
  if (!archiveHasEntry(archive, entry) || readArchiveEntry(archive, entry)) return false;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  return reg.damagedSeen.contains({std::string(archive), entryKey(entry)});
}

std::vector<ArchiveUrl> takeDamagedArchiveEntries() {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  // Swaps the queue for an empty one so each entry is handed out once; damagedSeen stops it from
  // being queued again.
  return std::exchange(reg.damagedWaiting, {});
}

bool archiveHasEntry(std::string_view archive, std::string_view entry) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  OpenArchive* open = cachedArchive(reg, archive);
  return open && open->byKey.count(entryKey(entry)) > 0;
}

std::vector<std::string> archiveEntryNames(std::string_view archive) {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  OpenArchive* open = cachedArchive(reg, archive);
  return open ? open->names : std::vector<std::string>{};
}

// Non-archive and malformed archive URLs answer true. Each archive's key set is built once, from
// its cached directory when first asked, and then kept for the index's lifetime regardless of
// later file changes. An archive that fails to open stores an empty optional, which also answers
// true. archive_ and keys_ remember the last archive, so runs of URLs into the same archive skip
// the map look-up.
bool ArchiveEntryIndex::mayHold(std::string_view url) {
  constexpr std::string_view kScheme = "zip::";
  if (!url.starts_with(kScheme)) return true;
  const std::string_view rest = url.substr(kScheme.size());
  const std::size_t split = rest.find("//");
  if (split == std::string_view::npos || split == 0 || split + 2 >= rest.size()) return true;
  const std::string_view archive = rest.substr(0, split);
  if (!keys_ || archive != archive_) {
    archive_ = std::string(archive);
    auto [it, added] = archives_.try_emplace(archive_);
    if (added) {
      Registry& reg = registry();
      std::lock_guard lock(reg.mutex);
      if (OpenArchive* open = cachedArchive(reg, archive_)) {
        it->second.emplace();
        for (const auto& [key, pos] : open->byKey) it->second->insert(key);
      }
    }
    // Pointers to unordered_map elements stay valid when the map grows, so keys_ survives later
    // insertions.
    keys_ = &it->second;
  }
  if (!*keys_) return true;
  const std::string_view entry = rest.substr(split + 2);
  // key_ is reused for each fold, so repeated look-ups reuse its capacity.
  foldEntryName(entry, key_);
  return (*keys_)->contains(key_);
}

void closeCachedArchives() {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  // Clearing the map destroys each OpenArchive and closes its handle; passwords and the
  // kept-archive settings are left as they are.
  reg.open.clear();
  reg.damagedSeen.clear();
  reg.damagedWaiting.clear();
}

void keepArchiveReads(std::string_view archive, std::size_t budgetBytes) {
  // Any earlier kept archive is dropped first, so at most one archive's reads are kept. If the
  // file cannot be stamped, nothing is kept.
  stopKeepingArchiveReads();
  const auto stamp = stampOf(std::string(archive));
  if (!stamp) return;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  reg.keptPath = absolutePath(archive);
  reg.keptStamp = *stamp;
  setKeptReadsBudget(budgetBytes);
}

void stopKeepingArchiveReads() {
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  reg.keptPath.clear();
  setKeptReadsBudget(0);
}

// The key readArchiveEntry would use for this URL; nothing when the URL is not an archive URL, no
// archive is kept, or the archive cannot be opened.
std::optional<std::string> keptReadKey(std::string_view url) {
  const std::optional<ArchiveUrl> parts = parseArchiveUrl(url);
  if (!parts) return std::nullopt;
  Registry& reg = registry();
  std::lock_guard lock(reg.mutex);
  if (reg.keptPath.empty()) return std::nullopt;
  const OpenArchive* open = cachedArchive(reg, parts->archive);
  if (!open) return std::nullopt;
  return keptKey(reg, *open, parts->archive, parts->entry, passwordOf(reg, parts->archive));
}

std::optional<ArchiveUrl> parseArchiveUrl(std::string_view url) {
  constexpr std::string_view kScheme = "zip::";
  // Comparing a prefix by substr works for short input too: a shorter url yields a shorter piece
  // that cannot equal the scheme.
  if (url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  std::size_t split = rest.find("//");
  // The split is at the first "//", so "zip::fx/glow.fx//DATA.XML" splits after "glow.fx"; an
  // empty archive or an empty entry is refused.
  if (split == std::string_view::npos || split == 0 || split + 2 >= rest.size()) return std::nullopt;
  return ArchiveUrl{std::string(rest.substr(0, split)), std::string(rest.substr(split + 2))};
}

}  // namespace platform
