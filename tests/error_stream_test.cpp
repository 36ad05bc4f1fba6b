// The game writes to the standard error stream only through platform::printError, which shows
// every control byte of a message escaped: a message that quotes a file (a level, a scene, a save)
// can then never pass an escape sequence to the terminal. This walks the library's sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

bool isTestCode(const std::string& file) { return file.ends_with("_test.cpp") || file.ends_with("_test_support.h"); }

TEST(ErrorStream, TheLibraryWritesThereOnlyThroughPrintError) {
  // The one writer; and main, whose answer to the command line echoes an argument only through
  // platform::printableText (src/app/command_line.cpp).
  const std::set<std::string> writers = {"platform/fatal.cpp", "main.cpp"};
  static const std::regex direct(R"(\bstderr\b|std::cerr\b|std::clog\b|\bperror\s*\()");
  const fs::path src = fs::path(QH_SOURCE_DIR) / "src";
  std::string faults;
  int files = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const std::string file = entry.path().lexically_relative(src).generic_string();
    if (!entry.is_regular_file() || isTestCode(file) || writers.contains(file)) continue;
    if (!file.ends_with(".cpp") && !file.ends_with(".h")) continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      const std::string code = line.substr(0, line.find("//"));
      if (std::regex_search(code, direct)) faults += "src/" + file + ":" + std::to_string(number) + ": " + line + "\n";
    }
  }
  EXPECT_GT(files, 100);
  EXPECT_EQ(faults, "") << "writes to the error stream other than through platform::printError";
}

}  // namespace
