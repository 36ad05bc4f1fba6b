#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

namespace platform {

// Writes a zip archive, deterministically: the same entries in the same order give the same bytes
// (fixed entry times; the random bytes of an encryption header are derived from the entry's name
// and content). Entries are deflated (kept stored when deflating would not make them smaller) and
// optionally encrypted with the traditional zip password.
//
// The archive is written to "<path>.partial" and renamed over `path` by finish(), so a build that
// fails part way leaves any previous archive in place.
class ZipWriter {
 public:
  explicit ZipWriter(std::string path);
  ~ZipWriter();  // abandons the archive when finish() was not called
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // False once anything failed (including the creation of the file).
  bool ok() const { return ok_; }

  // Adds one entry. `name` uses "/" between folders; a name already added (case ignored) is
  // refused. An empty password stores the entry unencrypted.
  bool addEntry(std::string_view name, std::span<const std::uint8_t> data, std::string_view password = {});
  bool addEntry(std::string_view name, std::string_view text, std::string_view password = {});

  // Writes the central directory and moves the archive into place. True when every step worked.
  bool finish();

 private:
  std::string path_;
  std::string partialPath_;
  void* zip_ = nullptr;
  bool ok_ = false;
  bool finished_ = false;
  std::unordered_set<std::string> names_;
};

}  // namespace platform
