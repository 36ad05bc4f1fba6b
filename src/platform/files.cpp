#include "platform/files.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/zip_archive.h"

namespace platform {

bool isArchiveUrl(std::string_view url) { return parseArchiveUrl(url).has_value(); }

std::optional<std::vector<std::uint8_t>> loadFileIntoMemory(std::string_view url) {
  if (auto zip = parseArchiveUrl(url)) return readArchiveEntry(zip->archive, zip->entry);
  if (url.substr(0, 5) == "zip::") return std::nullopt;
  std::string path(url);
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  std::uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) data.insert(data.end(), buffer, buffer + n);
  if (std::ferror(file.get())) return std::nullopt;
  return data;
}

}  // namespace platform
