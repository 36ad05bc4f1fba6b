#include "platform/files.h"

#include <fstream>
#include <iterator>
#include <string>

namespace platform {

std::optional<std::vector<std::uint8_t>> loadFileIntoMemory(std::string_view url) {
  std::ifstream in{std::string(url), std::ios::binary};
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace platform
