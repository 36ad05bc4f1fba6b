#include "platform/program_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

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
      {"installed",
       {"usr/games/quillhaven", "usr/share/games/quillhaven/data.bnk"},
       {},
       "usr/games",
       "usr/share/games/quillhaven/"},
      {"moved prefix",
       {"opt/qh/games/quillhaven", "opt/qh/share/games/quillhaven/data.bnk"},
       {},
       "opt/qh/games",
       "opt/qh/share/games/quillhaven/"},
      {"both: the build folder wins",
       {"usr/games/data.bnk", "usr/share/games/quillhaven/data.bnk"},
       {},
       "usr/games",
       "usr/games/"},
      {"a folder named data.bnk is no pack",
       {"usr/share/games/quillhaven/data.bnk"},
       {"usr/games/data.bnk"},
       "usr/games",
       "usr/share/games/quillhaven/"},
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

// A pack that is there but cannot be opened is named with the reason, and no later folder hides it.
TEST(GameDataFolder, APackThatCannotBeReadIsSaidToBeUnreadable) {
  TempFolder root;
  writeBytes(root.str() + "usr/share/games/quillhaven/data.bnk", {'P', 'K'});
  std::filesystem::create_directories(root.str() + "usr/games");
  // A link loop cannot be opened by any account, root too.
  std::filesystem::create_symlink("data.bnk", root.str() + "usr/games/data.bnk");
  GameDataSearch search = searchGameData(root.str() + "usr/games", kInstalledData);
  EXPECT_FALSE(search.folder);
  EXPECT_EQ(search.problem, "The game's data pack " + root.str() +
                                "usr/games/data.bnk is there but cannot be read (Too many levels of symbolic "
                                "links). Please install the game again, or make its data folder readable for "
                                "every account.");

  // A data folder this account may not enter (root enters any): said to be unreadable, and why.
  std::filesystem::remove(root.str() + "usr/games/data.bnk");
  if (::geteuid() != 0) {
    const std::string data = root.str() + "usr/share/games/quillhaven";
    std::filesystem::permissions(data, std::filesystem::perms::none);
    search = searchGameData(root.str() + "usr/games", kInstalledData);
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    EXPECT_FALSE(search.folder);
    EXPECT_NE(search.problem.find(data + "/data.bnk is there but cannot be read (Permission denied)"),
              std::string::npos)
        << search.problem;
  }
}

TEST(GameDataFolder, TheTestsFindThePackOfTheirBuildFolder) {
  // The test binary sits in the build folder beside the pack, as the game does there.
  if (!std::filesystem::exists(std::string(QH_BUILD_DIR) + "/data.bnk")) GTEST_SKIP() << "no content pack";
  EXPECT_TRUE(std::filesystem::equivalent(requireGameDataFolder(), QH_BUILD_DIR));
}

}  // namespace
}  // namespace platform
