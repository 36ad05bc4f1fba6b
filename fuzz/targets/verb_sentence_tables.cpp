// The tables the verb sentences take their names and descriptions from, read with the fields of
// each: the character table "scenes/characters/characters.bin" and the hotspot table
// "scenes/hotspots.bin".
#include <map>
#include <string>
#include <utility>

#include "adventure/verb_sentences.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = fuzz::linesOf(data, size);
  for (const auto& [nameField, descriptionField] : {std::pair{1, 2}, std::pair{5, 6}}) {
    std::map<std::string, std::string> names, descriptions;
    adventure::readNameLines(lines, nameField, descriptionField, names, descriptions);
  }
  return 0;
}
