#pragma once
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace app::testing_support {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("qh-userfiles-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing "/".
  std::string str() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// While alive, every atomic write in the file layer is interrupted after `limit` bytes, the way a
// crash or a full disk stops a save: the bytes written so far stay in a temporary file beside the
// target, which is never renamed over it, and the write reports failure.
class InterruptedWrites {
 public:
  explicit InterruptedWrites(std::size_t limit) { platform::setWriteInterruption(limit); }
  ~InterruptedWrites() { platform::setWriteInterruption(std::nullopt); }
  InterruptedWrites(const InterruptedWrites&) = delete;
  InterruptedWrites& operator=(const InterruptedWrites&) = delete;
};

}  // namespace app::testing_support
