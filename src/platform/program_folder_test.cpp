#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "services/user_files_test_support.h"

namespace platform {
namespace {

using app::testing_support::TempFolder;
using app::testing_support::writeBytes;

constexpr std::string_view kInstalledData = "../share/games/quillhaven";

// Each case lays out files under a fresh folder and looks for the data of an executable in
// `program`; `expected` is the folder found, relative to the root ("" when none is).
struct DataLayout {
  const char* name;
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::string program;
  std::string expected;
};

TEST(GameDataFolder, BesideTheExecutableFirstThenTheInstalledFolder) {
  const DataLayout layouts[] = {
      {"build folder", {"build/data.bnk", "build/quillhaven"}, {}, "build", "build/"},
      {"installed", {"usr/games/quillhaven", "usr/share/games/quillhaven/data.bnk"}, {}, "usr/games",
       "usr/share/games/quillhaven/"},
      {"moved prefix", {"opt/qh/games/quillhaven", "opt/qh/share/games/quillhaven/data.bnk"}, {}, "opt/qh/games",
       "opt/qh/share/games/quillhaven/"},
      {"both: the build folder wins", {"usr/games/data.bnk", "usr/share/games/quillhaven/data.bnk"}, {},
       "usr/games", "usr/games/"},
      {"a folder named data.bnk is no pack", {"usr/share/games/quillhaven/data.bnk"}, {"usr/games/data.bnk"},
       "usr/games", "usr/share/games/quillhaven/"},
      {"the pack elsewhere only", {"usr/games/quillhaven", "usr/share/quillhaven/data.bnk"}, {}, "usr/games", ""},
      {"no pack at all", {"usr/games/quillhaven"}, {"usr/share/games/quillhaven"}, "usr/games", ""},
  };
  for (const DataLayout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    TempFolder root;
    for (const std::string& file : layout.files) writeBytes(root.str() + file, {'P', 'K'});
    for (const std::string& folder : layout.folders) std::filesystem::create_directories(root.str() + folder);
    const std::optional<std::string> found = findGameDataFolder(root.str() + layout.program, kInstalledData);
    EXPECT_EQ(found.value_or(""), layout.expected.empty() ? "" : root.str() + layout.expected);
  }
}

TEST(GameDataFolder, TheMessageNamesEveryFolderLookedIn) {
  EXPECT_EQ(gameDataCandidates("/opt/qh/games", kInstalledData),
            (std::vector<std::string>{"/opt/qh/games/", "/opt/qh/share/games/quillhaven/"}));
  EXPECT_EQ(gameDataCandidates("", kInstalledData), (std::vector<std::string>{"./", "../share/games/quillhaven/"}));
  EXPECT_EQ(missingGameDataMessage("/opt/qh/games/", kInstalledData),
            "The game's data pack data.bnk is in neither /opt/qh/games/ nor /opt/qh/share/games/quillhaven/. "
            "Please install the game again.");
}

TEST(GameDataFolder, TheTestsFindThePackOfTheirBuildFolder) {
  // The test binary sits in the build folder beside the pack, as the game does there.
  if (!std::filesystem::exists(std::string(QH_BUILD_DIR) + "/data.bnk")) GTEST_SKIP() << "no content pack";
  EXPECT_TRUE(std::filesystem::equivalent(requireGameDataFolder(), QH_BUILD_DIR));
}

}  // namespace
}  // namespace platform
