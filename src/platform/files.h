#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// The whole content of a file path or a "zip::archive//entry" URL, or nothing when it cannot be
// read.
std::optional<std::vector<std::uint8_t>> loadFileIntoMemory(std::string_view url);

}  // namespace platform
