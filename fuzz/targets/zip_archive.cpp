// A zip archive read entry by entry, with a password registered for encrypted entries.
#include "fuzz_support.h"
#include "platform/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::closeCachedArchives();
  const std::string path = fuzz::writeTempFile(data, size, "archive.zip");
  platform::setArchivePassword(path, "fuzz-password");
  for (const std::string& name : platform::archiveEntryNames(path)) {
    platform::archiveHasEntry(path, name);
    platform::readArchiveEntry(path, name);
  }
  platform::readArchiveEntry(path, "missing/entry.bin");
  return 0;
}
