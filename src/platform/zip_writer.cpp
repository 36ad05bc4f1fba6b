/*
 * Builds a zip archive in the side file partialPath_ through minizip, one entry per addEntry call,
 * and renames it over path_ in finish. Each entry's CRC is taken from the plain data, the data is
 * deflated or kept stored, optionally sealed with TraditionalZipCipher behind a 12-byte header,
 * then written in raw mode with the uncompressed size and CRC supplied at close. Any write failure
 * clears ok_, after which addEntry refuses and finish deletes the side file. names_ holds
 * case-folded names for the duplicate check.
 */
#include "platform/zip_writer.h"

#include "platform/zip_crypt.h"

#include <zip.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <vector>

namespace platform {
namespace {

// Advances state by a fixed step and mixes it, so one seed always yields the same sequence; here
// it fills the encryption header.
std::uint64_t splitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Negative window bits give raw deflate with no zlib header or trailer. The buffer is sized by
// deflateBound so one Z_FINISH call can complete; any result but Z_STREAM_END is a failure, and
// out is trimmed to total_out.
bool deflateRaw(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
  z_stream zs{};
  if (deflateInit2(&zs, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&zs, static_cast<uLong>(in.size())));
  zs.next_in = const_cast<Bytef*>(in.data());
  zs.avail_in = static_cast<uInt>(in.size());
  zs.next_out = out.data();
  zs.avail_out = static_cast<uInt>(out.size());
  int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return rc == Z_STREAM_END;
}

// Backslashes become slashes and only ASCII A–Z fold to lower case, so "Data\\A.txt" and
// "data/a.txt" give the same key.
std::string foldName(std::string_view name) {
  std::string key(name);
  for (char& c : key) {
    if (c == '\\') c = '/';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

}  // namespace

// ok_ starts as whether the side file could be created.
ZipWriter::ZipWriter(std::string path) : path_(std::move(path)), partialPath_(path_ + ".partial") {
  zip_ = zipOpen64(partialPath_.c_str(), APPEND_STATUS_CREATE);
  ok_ = zip_ != nullptr;
}

// Without finish the side file is closed and deleted, so an archive already at path_ is left as it
// was.
ZipWriter::~ZipWriter() {
  if (finished_) return;
  if (zip_) zipClose(static_cast<zipFile>(zip_), nullptr);
  std::remove(partialPath_.c_str());
}

bool ZipWriter::addEntry(std::string_view name, std::string_view text, std::string_view password) {
  return addEntry(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), password);
}

bool ZipWriter::addEntry(std::string_view name, std::span<const std::uint8_t> data, std::string_view password) {
  // Refusals here return false but leave ok_ unchanged, so later entries can still be added.
  if (!ok_ || finished_ || name.empty() || data.size() > 0xFFFFFFF0u) return false;
  if (!names_.insert(foldName(name)).second) return false;  // a duplicate; the writer stays usable

  const auto crc = static_cast<std::uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
  std::vector<std::uint8_t> payload;
  int method = Z_DEFLATED;
  // Unlike a refused name, a deflate failure clears ok_. Example: 10 bytes that deflate to 12 are
  // kept as they are, with method 0.
  if (!deflateRaw(data, payload)) return ok_ = false;
  if (payload.size() >= data.size()) {
    payload.assign(data.begin(), data.end());
    method = 0;
  }

  const bool encrypted = !password.empty();
  if (encrypted) {
    // Header: 11 bytes derived from the entry, then the CRC's high byte (the password check).
    std::uint64_t state = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    // Seed: the name's CRC in the upper 32 bits, XORed with the data CRC and the size shifted left
    // by 13.
    state = (state << 32) ^ crc ^ (static_cast<std::uint64_t>(data.size()) << 13);
    std::array<std::uint8_t, TraditionalZipCipher::kHeaderSize> header{};
    // Each of the 11 bytes is bits 24..31 of one splitMix output.
    for (std::size_t i = 0; i + 1 < header.size(); ++i) header[i] = static_cast<std::uint8_t>(splitMix(state) >> 24);
    // A reader decrypting the header compares this last byte with the entry's CRC to check the
    // password.
    header.back() = static_cast<std::uint8_t>(crc >> 24);
    TraditionalZipCipher cipher(password);
    std::vector<std::uint8_t> sealed;
    sealed.reserve(header.size() + payload.size());
    // The header goes through the cipher first, so its bytes advance the keys before the payload;
    // a reader must decrypt those 12 bytes before the data.
    for (std::uint8_t b : header) sealed.push_back(cipher.encrypt(b));
    for (std::uint8_t b : payload) sealed.push_back(cipher.encrypt(b));
    payload = std::move(sealed);
  }

  zip_fileinfo info{};
  info.tmz_date = tm_zip{0, 0, 0, 1, 0, 2008};  // fixed entry time: 2008-01-01 00:00:00
  std::string entryName(name);
  auto* zf = static_cast<zipFile>(zip_);
  // Raw mode: the payload is written as prepared here; flag bit 0 marks it encrypted.
  int rc =
      zipOpenNewFileInZip4_64(zf, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, method ? 9 : 0, 1,
                              -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0, 0, encrypted ? 1 : 0, 0);
  // Opening the entry failed, so the writer stops accepting entries.
  if (rc != ZIP_OK) return ok_ = false;
  // An empty payload skips the write; the entry is still closed with size 0 and its CRC.
  if (!payload.empty() && zipWriteInFileInZip(zf, payload.data(), static_cast<unsigned>(payload.size())) != ZIP_OK) {
    // The half-written entry is closed before failing; its result is ignored.
    zipCloseFileInZipRaw64(zf, data.size(), crc);
    return ok_ = false;
  }
  // In raw mode the uncompressed size and CRC for the headers are the values given here.
  if (zipCloseFileInZipRaw64(zf, data.size(), crc) != ZIP_OK) return ok_ = false;
  return true;
}

// A second call just returns the first result. finished_ is set before closing so the destructor
// leaves the files alone. The side file replaces path_ only when every entry and the close
// succeeded; otherwise it is deleted and the old archive stays.
bool ZipWriter::finish() {
  if (finished_) return ok_;
  finished_ = true;
  bool good = ok_;
  if (zip_ && zipClose(static_cast<zipFile>(zip_), nullptr) != ZIP_OK) good = false;
  zip_ = nullptr;
  if (good && std::rename(partialPath_.c_str(), path_.c_str()) != 0) good = false;
  if (!good) std::remove(partialPath_.c_str());
  ok_ = good;
  return good;
}

}  // namespace platform
