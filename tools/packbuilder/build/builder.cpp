/*
 * Turns the registered assets into files. buildAssets takes each cached asset from a disk cache
 * keyed by the builder's source hash, the asset's path, kind and version, and makes the rest on
 * worker threads, storing fresh results back and pruning stale entries. writeOutputs then packs
 * the DataArchive assets into data.bnk, skipping the rewrite when a stamp shows nothing changed,
 * and writes the other assets beside the executable. Writes go through a temporary file and a
 * rename, and they leave a file untouched when its bytes are already the same.
 */
#include "build/builder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>

#include "packbuilder_source_key.h"
#include "platform/secrets.h"
#include "platform/zip_writer.h"

namespace pack {

namespace {

// Mixed into every cache key and the archive's stamp: a hash of the builder's own sources
// (tools/packbuilder/source_key.cmake), so a change to its code never leaves an old pack in place.
constexpr std::string_view kBuilderKey = QH_PACKBUILDER_SOURCE_KEY;

namespace fs = std::filesystem;

// Gives nullopt when the file cannot be opened or the read fails. An empty file gives an empty
// vector.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

// The kind name is part of the cache key, so re-registering a path as another kind never reuses
// its old bytes.
std::string kindName(AssetKind k) {
  switch (k) {
    case AssetKind::Image:
      return "image";
    case AssetKind::Sound:
      return "sound";
    case AssetKind::Music:
      return "music";
    case AssetKind::Font:
      return "font";
    case AssetKind::Text:
      return "text";
    case AssetKind::Binary:
      return "binary";
    case AssetKind::EffectArchive:
      return "effects";
    case AssetKind::Icon:
      return "icon";
  }
  return "?";
}

// A new version string or a change to the builder's sources yields a new file name. buildAssets
// then removes the old entry as no longer live.
std::string cacheKey(const Asset& a) {
  std::string text(kBuilderKey);
  text += '\n' + a.path + '\n' + kindName(a.kind) + '\n' + a.version;
  return hashHex(text);
}

double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// This is 64-bit FNV-1a: each byte is XORed in, then multiplied by the prime, and the result is
// printed as 16 lower-case hex digits.
std::string hashHex(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// Identical bytes return true without touching the file, leaving *changed false. Otherwise the
// bytes go to path.tmp<pid> and are renamed over the target, so a reader never sees a half-written
// file and concurrent builders do not share a temporary.
bool writeFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes, bool* changed) {
  if (changed) *changed = false;
  if (auto old = readFile(path); old && *old == bytes) return true;
  std::error_code ec;
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  std::string tmp = path + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      fs::remove(tmp, ec);
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return false;
  }
  if (changed) *changed = true;
  return true;
}

// The result has one entry per registered asset, in registry order. Each entry points at its
// Asset, so the registry must outlive it.
std::vector<BuiltAsset> buildAssets(const Registry& registry, const BuildOptions& options) {
  const auto& assets = registry.assets();
  std::vector<BuiltAsset> built(assets.size());
  std::error_code ec;
  fs::create_directories(options.cacheDir, ec);

  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < assets.size(); ++i) {
    built[i].asset = &assets[i];
    if (assets[i].cached) {
      // An empty cache file counts as a miss, as does a missing one, and that asset is made again.
      if (auto bytes = readFile(options.cacheDir + "/" + cacheKey(assets[i]) + ".bin"); bytes && !bytes->empty()) {
        built[i].bytes = std::move(*bytes);
        built[i].fromCache = true;
        continue;
      }
    }
    todo.push_back(i);
  }

  // Uses options.jobs when positive, otherwise the hardware thread count (at least 1), capped at
  // the number of assets to make. 8 cores and 3 misses give 3 threads, and no misses give one
  // thread that returns at once.
  int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  jobs = std::min<int>(jobs, static_cast<int>(std::max<std::size_t>(todo.size(), 1)));
  std::atomic<std::size_t> next{0};
  std::atomic<int> done{0};
  std::mutex printLock;
  std::vector<std::size_t> failed;
  const int total = static_cast<int>(todo.size());
  std::printf("packbuilder: %zu assets, %d to make on %d threads, %zu from the cache\n", assets.size(), total, jobs,
              assets.size() - todo.size());
  std::fflush(stdout);

  // fetch_add hands each queue position to exactly one thread, so built[i] has a single writer.
  // printLock guards failed and the console.
  auto worker = [&] {
    for (;;) {
      std::size_t n = next.fetch_add(1);
      if (n >= todo.size()) return;
      std::size_t i = todo[n];
      const Asset& a = assets[i];
      auto t0 = std::chrono::steady_clock::now();
      std::vector<std::uint8_t> bytes;
      try {
        if (a.make) bytes = a.make();
      } catch (const std::exception& e) {  // a generator that refuses what it was asked to draw
        std::lock_guard lock(printLock);
        std::fprintf(stderr, "packbuilder: %s: %s\n", a.path.c_str(), e.what());
        bytes.clear();
      }
      double took = secondsSince(t0);
      // An exception and an empty result both count as failures, and neither is written to the
      // cache.
      bool ok = !bytes.empty();
      if (ok && a.cached) writeFileIfChanged(options.cacheDir + "/" + cacheKey(a) + ".bin", bytes);
      int count = ++done;
      std::lock_guard lock(printLock);
      if (!ok) failed.push_back(i);
      if (ok && (options.verbose || a.cached))
        std::printf("  [%3d/%d] %-48s %8zu bytes %6.2f s\n", count, total, a.path.c_str(), bytes.size(), took);
      std::fflush(stdout);
      built[i].bytes = std::move(bytes);
    }
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();

  // Any failure ends the process with status 1, after each failed path has been listed.
  if (!failed.empty()) {
    for (std::size_t i : failed) std::fprintf(stderr, "packbuilder: could not make %s\n", assets[i].path.c_str());
    std::exit(1);
  }

  // Entries of assets that no longer exist, or of their older versions, are dropped.
  std::set<std::string> live;
  for (const Asset& a : assets)
    if (a.cached) live.insert(cacheKey(a) + ".bin");
  for (const auto& entry : fs::directory_iterator(options.cacheDir, ec)) {
    std::string name = entry.path().filename().string();
    // Only names of 20 characters ending ".bin" (16 hex digits plus ".bin") are cache entries, so
    // the stamps and .new files in the same folder are left alone.
    if (name.size() == 20 && name.ends_with(".bin") && !live.count(name)) fs::remove(entry.path(), ec);
  }
  return built;
}

// ASCII letters are lowercased and the destination is prefixed. The same path in the archive and
// beside the executable is therefore no clash, but "A.png" and "a.png" in one destination are. The
// first clash is reported, and an empty string means none.
std::string caseCollision(const Registry& registry) {
  std::set<std::string> seen;
  for (const Asset& a : registry.assets()) {
    std::string key = (a.destination == Destination::DataArchive ? "bnk:" : "out:") + a.path;
    for (char& c : key)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (!seen.insert(key).second) return a.path + " is registered twice";
  }
  return {};
}

bool writeOutputs(const std::vector<BuiltAsset>& built, const BuildOptions& options) {
  bool ok = true;
  const std::string archivePath = options.outDir + "/data.bnk";

  // The archive is remade only when an entry or the password changed since it was last written.
  std::string stampText(kBuilderKey);
  // The stamp holds a hash of the password rather than the password itself, and one line per
  // archive entry with its size and content hash.
  stampText += '\n' + hashHex(platform::dataArchivePassword());
  for (const BuiltAsset& b : built) {
    if (b.asset->destination != Destination::DataArchive) continue;
    stampText += '\n' + b.asset->path + ' ' + std::to_string(b.bytes.size()) + ' ' +
                 hashHex(std::string_view(reinterpret_cast<const char*>(b.bytes.data()), b.bytes.size()));
  }
  // One stamp per output folder, so builds into several folders can share a cache. The stamp also
  // records the archive's size, so an archive replaced by other means is remade.
  std::error_code absError;
  // Normalising the absolute path makes "out", "out/" and "./out" give one stamp.
  fs::path outFolder = fs::absolute(options.outDir, absError).lexically_normal();
  if (!outFolder.has_filename()) outFolder = outFolder.parent_path();  // "dir/" and "dir" alike
  const std::string outKey = hashHex(outFolder.string());
  const std::string stampPath = options.cacheDir + "/data.bnk." + outKey + ".stamp";
  auto stampFor = [&](std::uintmax_t archiveSize) {
    std::string text = stampText + "\nsize " + std::to_string(archiveSize);
    return std::vector<std::uint8_t>(text.begin(), text.end());
  };
  std::error_code sizeError;
  std::uintmax_t currentSize = fs::file_size(archivePath, sizeError);
  auto oldStamp = readFile(stampPath);
  // The archive counts as current only if it exists and its present size matches the size recorded
  // in the stamp.
  if (!sizeError && oldStamp && *oldStamp == stampFor(currentSize)) {
    std::printf("packbuilder: data.bnk is up to date\n");
  } else {
    // The archive is assembled in the cache folder and then copied through writeFileIfChanged, so
    // identical output leaves data.bnk itself untouched.
    const std::string fresh = options.cacheDir + "/data.bnk." + outKey + ".new";
    {
      platform::ZipWriter zip(fresh);
      for (const BuiltAsset& b : built) {
        if (b.asset->destination != Destination::DataArchive) continue;
        if (!zip.addEntry(b.asset->path, b.bytes, platform::dataArchivePassword())) {
          std::fprintf(stderr, "packbuilder: cannot add %s to data.bnk\n", b.asset->path.c_str());
          ok = false;
        }
      }
      if (!zip.finish()) ok = false;
    }
    // After any failed entry or a failed finish, the archive is not written and no stamp is
    // stored.
    auto bytes = ok ? readFile(fresh) : std::nullopt;
    bool changed = false;
    if (!bytes || !writeFileIfChanged(archivePath, *bytes, &changed)) {
      std::fprintf(stderr, "packbuilder: cannot write %s\n", archivePath.c_str());
      ok = false;
    } else {
      // The stamp is written only after the archive, with the new size, so an interrupted run is
      // redone next time.
      writeFileIfChanged(stampPath, stampFor(bytes->size()));
      std::printf("packbuilder: data.bnk %s (%zu KiB)\n", changed ? "written" : "unchanged", bytes->size() / 1024);
    }
    std::error_code ec;
    fs::remove(fresh, ec);
  }

  // Each BesideExecutable asset is written to outDir/path, with folders made as needed.
  for (const BuiltAsset& b : built) {
    if (b.asset->destination != Destination::BesideExecutable) continue;
    bool changed = false;
    if (!writeFileIfChanged(options.outDir + "/" + b.asset->path, b.bytes, &changed)) {
      std::fprintf(stderr, "packbuilder: cannot write %s\n", b.asset->path.c_str());
      ok = false;
    } else if (changed) {
      std::printf("packbuilder: %s written\n", b.asset->path.c_str());
    }
  }
  return ok;
}

// The temporary name carries the process id and a counter, so calls from several threads or
// processes never share a file. Any failed entry or finish gives an empty vector.
std::vector<std::uint8_t> makeZip(const ZipEntries& entries, std::string_view password) {
  static std::atomic<int> counter{0};
  std::error_code ec;
  std::string path = (fs::temp_directory_path(ec) /
                      ("qh-pack-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".zip"))
                         .string();
  {
    platform::ZipWriter zip(path);
    for (const auto& [name, data] : entries)
      if (!zip.addEntry(name, data, password)) return {};
    if (!zip.finish()) return {};
  }
  auto bytes = readFile(path);
  fs::remove(path, ec);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

}  // namespace pack
