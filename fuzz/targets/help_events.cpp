// The help messages "help/helpevents.bin".
#include "fuzz_support.h"
#include "help/help_system.h"

// Every key that reading the help lines stored is passed back to isCasualOnly, whatever the input
// produced.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  help::tHelpSystem system;
  system.addHelpLines(fuzz::linesOf(data, size));
  for (const auto& [key, text] : system.help) system.isCasualOnly(key);
  return 0;
}
