#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

namespace fuzz {

// The input as bytes.
inline std::vector<std::uint8_t> bytesOf(const std::uint8_t* data, std::size_t size) {
  return std::vector<std::uint8_t>(data, data + size);
}

// The input split into lines exactly as the game reads a text file (platform::readTextLines).
inline std::vector<std::string> linesOf(const std::uint8_t* data, std::size_t size) {
  platform::ReadStream stream(bytesOf(data, size));
  std::vector<std::string> lines;
  while (!stream.atEnd()) lines.push_back(stream.readLine());
  return lines;
}

// For readers that take only a path: the input written to one file of this process's own temp
// folder, replaced on every call. Returns the file's path.
std::string writeTempFile(const std::uint8_t* data, std::size_t size, const char* name);

// The input as the file of level 1, of the kind the level table calls `kind` ("GEARS", ...), read
// whole as that kind's level screen reads its file before it draws anything: the parameters, the
// frame's and the kind's checks of them, then the kind's sections. A kind the screens do not know
// aborts. Target "level_<kind in lower case>" calls it (see level_reading.cpp).
void readLevelFile(std::string_view kind, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
