/*
 * Reads a whole file into memory, from a "zip::archive//entry" URL or a plain path. The bounded
 * overload does the work; the other passes UINT64_MAX, so no file is too large for it.
 */
#include "platform/files.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/zip_archive.h"

namespace platform {

bool isArchiveUrl(std::string_view url) { return parseArchiveUrl(url).has_value(); }

std::optional<std::vector<std::uint8_t>> loadFileIntoMemory(std::string_view url) {
  bool tooLarge = false;
  return loadFileIntoMemory(url, UINT64_MAX, tooLarge);
}

std::optional<std::vector<std::uint8_t>> loadFileIntoMemory(std::string_view url, std::uint64_t maxBytes,
                                                            bool& tooLarge) {
  tooLarge = false;
  if (auto zip = parseArchiveUrl(url)) return readArchiveEntry(zip->archive, zip->entry);
  // A "zip::" string that parseArchiveUrl rejects is refused instead of being opened as a file
  // name.
  if (url.substr(0, 5) == "zip::") return std::nullopt;
  std::string path(url);
  // Only a regular file is opened (a pipe would block); its size is taken again once open.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  // The open file is checked again, since the path may name another file than the one stat saw.
  if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // With maxBytes 1000, a file of 1001 bytes is refused before any byte is read.
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    tooLarge = true;
    return std::nullopt;
  }
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    if (data.size() + n > maxBytes) {  // grew while being read
      tooLarge = true;
      return std::nullopt;
    }
    data.insert(data.end(), buffer, buffer + n);
  }
  // A read error ends the loop just as the end of the file does; ferror tells the two apart.
  if (std::ferror(file.get())) return std::nullopt;
  return data;
}

}  // namespace platform
