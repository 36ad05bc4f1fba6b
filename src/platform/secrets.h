#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Build settings that must not appear in logs or on screen. Both come from CMake cache variables
// (QH_ARCHIVE_PASSWORD, QH_SCRAMBLER_KEY) and are compiled into secrets.cpp alone.
const std::string& dataArchivePassword();
std::uint8_t saveScramblerKey();

}  // namespace platform
