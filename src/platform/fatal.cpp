#include "platform/fatal.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void fatalError(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::exit(-1);
}

}  // namespace platform
