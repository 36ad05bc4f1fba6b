#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The whole content of a file path or a "zip::archive//entry" URL, or nothing when it cannot be
// read (missing file or entry, a folder, wrong archive password, damaged entry). See zip_archive.h
// for how entries are found.
std::optional<std::vector<std::uint8_t>> loadFileIntoMemory(std::string_view url);

// The same for a file of a format that cannot be larger than `maxBytes`: a larger file is refused
// before anything is read (`tooLarge` set), so a damaged huge file costs no memory or time.
std::optional<std::vector<std::uint8_t>> loadFileIntoMemory(std::string_view url, std::uint64_t maxBytes,
                                                            bool& tooLarge);

// True when `url` names an archive entry ("zip::archive//entry").
bool isArchiveUrl(std::string_view url);

}  // namespace platform
