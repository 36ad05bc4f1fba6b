// The library's layers, and a check of every #include in the tree against them.
//
// A file of the library may include its own folder and the folders below it, never one above.
// Tests beside the code (*_test.cpp, *_test_support.h) are not part of the library: they may
// include any layer, as tests/, tools/, bench/ and fuzz/ may. Those trees reach the library only
// through the headers of its folders ("ui/gui.h"), never by a relative path into src/, never a
// source file, and outside tests/ never a test-support header.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace include_order {
namespace {

namespace fs = std::filesystem;

// Bottom to top. A folder may include the folders before it.
constexpr std::array<std::string_view, 10> kLayers = {
    "platform",   // the only user of SDL, OpenAL, RtAudio, libvorbisfile, minizip and libxml2
    "services",   // the run's objects: globals, settings, players and profiles, timing, screen loop
    "particles",  // effects: flat particle pools and the effect files
    "audio",      // sound banks, channels and the music handler
    "ui",         // the menu pages, widgets, fonts, fader and mouse pointer
    "level",      // what every level kind shares: values, candle, stopwatch, scrolls, weather, pause
    "help",       // the help system and its highlights
    "games",      // the level frame and the level kinds
    "adventure",  // the world map, scenes, inventory, shops and the trophy room
    "app",        // start-up, the main sequence, the screen factory and the title screen
};

std::optional<std::size_t> layerRank(std::string_view folder) {
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    if (kLayers[i] == folder) return i;
  }
  return std::nullopt;
}

struct Include {
  int line = 0;
  std::string path;
};

// The quoted includes of a source text with their line numbers.
std::vector<Include> quotedIncludes(const std::string& text) {
  static const std::regex pattern(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<Include> out;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::smatch match;
    if (std::regex_search(line, match, pattern)) out.push_back({number, match[1].str()});
  }
  return out;
}

std::string firstSegment(std::string_view path) {
  const auto slash = path.find('/');
  return std::string(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

bool isTestCode(std::string_view file) { return endsWith(file, "_test.cpp") || endsWith(file, "_test_support.h"); }

// Faults of one file of src/, given by its path below src/ ("ui/gui.cpp", "main.cpp").
std::vector<std::string> checkLibraryFile(const std::string& file, const std::string& text) {
  std::vector<std::string> faults;
  const std::string folder = firstSegment(file);
  // main.cpp sits above every layer.
  const std::optional<std::size_t> own = folder.empty() ? std::optional(kLayers.size()) : layerRank(folder);
  if (!own) return {"src/" + file + ": the folder src/" + folder + "/ is not in the layer order"};
  if (isTestCode(file)) return faults;
  for (const Include& include : quotedIncludes(text)) {
    const std::optional<std::size_t> target = layerRank(firstSegment(include.path));
    if (target && *target > *own) {
      faults.push_back("src/" + file + ":" + std::to_string(include.line) + ": includes \"" + include.path +
                       "\", but " + std::string(kLayers[*target]) + "/ sits above " +
                       (folder.empty() ? std::string("main") : folder + "/"));
    }
  }
  return faults;
}

// Faults of one file of tests/, tools/, bench/ or fuzz/. `file` is its path from the top of the
// repository, `ownRoots` the folders its own includes are found in (its folder and its tree's
// top), `exists` tells whether a path from the top names a file.
template <typename Exists>
std::vector<std::string> checkClientFile(const std::string& file, const std::string& text,
                                         const std::vector<fs::path>& ownRoots, Exists exists) {
  std::vector<std::string> faults;
  const bool inTests = file.starts_with("tests/");
  for (const Include& include : quotedIncludes(text)) {
    const std::string where = file + ":" + std::to_string(include.line) + ": \"" + include.path + "\" ";
    bool own = false;
    for (const fs::path& root : ownRoots) {
      const fs::path resolved = (root / include.path).lexically_normal();
      if (!exists(resolved)) continue;
      if (resolved.begin() != resolved.end() && *resolved.begin() == "src") {
        faults.push_back(where + "reaches into src/ by a relative path; include it as <folder>/<file>.h");
      }
      own = true;
      break;
    }
    if (own) continue;
    const fs::path library = fs::path("src") / include.path;
    if (!exists(library)) continue;  // a system or generated header
    if (!layerRank(firstSegment(include.path)) || !endsWith(include.path, ".h")) {
      faults.push_back(where + "is not a header of the library's folders");
    } else if (!inTests && endsWith(include.path, "_test_support.h")) {
      faults.push_back(where + "is a test-support header; only tests include those");
    }
  }
  return faults;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool isSourceFile(const fs::path& path) {
  const std::string ext = path.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inc";
}

std::string joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const std::string& fault : faults) out += fault + "\n";
  return out;
}

// A file, its text, and the faults the check must find in it.
struct IncludeCase {
  const char* file;
  const char* text;
  std::vector<std::string> faults;
};

TEST(IncludeOrder, LibraryFilesIncludeOnlyTheirLayerAndThoseBelow) {
  const IncludeCase cases[] = {
      {"ui/gui.cpp", "#include \"ui/gui.h\"\n#include \"platform/display.h\"\n#include \"services/globals.h\"\n", {}},
      {"ui/gui.cpp",
       "// one\n#include <vector>\n  #  include \"level/candle_timer.h\"\n",
       {"src/ui/gui.cpp:3: includes \"level/candle_timer.h\", but level/ sits above ui/"}},
      {"services/player.cpp",
       "#include \"app/game.h\"\n",
       {"src/services/player.cpp:1: includes \"app/game.h\", but app/ sits above services/"}},
      {"platform/clock.cpp",
       "#include \"platform/clock.h\"\n#include \"services/globals.h\"\n",
       {"src/platform/clock.cpp:2: includes \"services/globals.h\", but services/ sits above platform/"}},
      {"main.cpp", "#include \"app/game.h\"\n", {}},
      {"platform/clock_test.cpp", "#include \"app/game.h\"\n", {}},
      {"games/level_run_test_support.h", "#include \"app/startup.h\"\n", {}},
      {"tools/thing.cpp", "", {"src/tools/thing.cpp: the folder src/tools/ is not in the layer order"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(checkLibraryFile(c.file, c.text), c.faults) << c.file << "\n" << c.text;
  }
}

TEST(IncludeOrder, ClientsIncludeOnlyTheLibrarysHeaders) {
  const std::vector<fs::path> files = {"src/ui/gui.h", "src/ui/gui.cpp", "src/ui/gui_test_support.h",
                                       "tools/solver/run_checks.h", "tests/screen_layout.h"};
  const auto exists = [&](const fs::path& path) {
    return std::find(files.begin(), files.end(), path.lexically_normal()) != files.end();
  };
  const IncludeCase cases[] = {
      {"tools/solver/main.cpp", "#include \"ui/gui.h\"\n#include \"run_checks.h\"\n#include \"SDL.h\"\n", {}},
      {"tests/a_test.cpp", "#include \"ui/gui_test_support.h\"\n#include \"screen_layout.h\"\n", {}},
      {"tests/a_test.cpp", "#include \"../tools/solver/run_checks.h\"\n", {}},
      {"tools/solver/main.cpp",
       "#include \"ui/gui_test_support.h\"\n",
       {"tools/solver/main.cpp:1: \"ui/gui_test_support.h\" is a test-support header; only tests include those"}},
      {"bench/b.cpp",
       "#include \"ui/gui.cpp\"\n",
       {"bench/b.cpp:1: \"ui/gui.cpp\" is not a header of the library's folders"}},
      {"tests/a_test.cpp",
       "\n#include \"../src/ui/gui.h\"\n",
       {"tests/a_test.cpp:2: \"../src/ui/gui.h\" reaches into src/ by a relative path; include it as "
        "<folder>/<file>.h"}},
  };
  for (const auto& c : cases) {
    const fs::path folder = fs::path(c.file).parent_path();
    const std::vector<fs::path> roots = {folder, *folder.begin()};
    EXPECT_EQ(checkClientFile(c.file, c.text, roots, exists), c.faults) << c.file << "\n" << c.text;
  }
}

TEST(IncludeOrder, TheTreeFollowsTheLayers) {
  const fs::path top = QH_SOURCE_DIR;
  const auto exists = [&](const fs::path& path) { return fs::is_regular_file(top / path); };
  std::vector<std::string> faults;
  std::size_t seen = 0;
  for (const auto& entry : fs::recursive_directory_iterator(top / "src")) {
    if (!entry.is_regular_file() || !isSourceFile(entry.path())) continue;
    ++seen;
    const std::string file = fs::relative(entry.path(), top / "src").generic_string();
    for (std::string& fault : checkLibraryFile(file, readFile(entry.path()))) faults.push_back(std::move(fault));
  }
  ASSERT_GT(seen, 0u) << "no sources found under " << top;
  for (const char* tree : {"tests", "tools", "bench", "fuzz"}) {
    if (!fs::is_directory(top / tree)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(top / tree)) {
      if (!entry.is_regular_file() || !isSourceFile(entry.path())) continue;
      const fs::path file = fs::relative(entry.path(), top);
      // A tool's own headers are found beside the file and from the tool's folder (tools/<tool>/).
      std::vector<fs::path> roots = {file.parent_path(), fs::path(tree)};
      if (std::string_view(tree) == "tools") roots.push_back(*file.begin() / *std::next(file.begin()));
      for (std::string& fault : checkClientFile(file.generic_string(), readFile(entry.path()), roots, exists)) {
        faults.push_back(std::move(fault));
      }
    }
  }
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

}  // namespace
}  // namespace include_order
