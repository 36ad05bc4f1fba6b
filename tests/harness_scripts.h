#pragma once
// The harness's input scripts under tests/scripts/, read whole.
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

inline std::string scriptText(const std::string& name) {
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/tests/scripts/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace testing_support
