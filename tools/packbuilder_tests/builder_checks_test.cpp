// The pack builder's checks: each is handed a bad input and must stop the build with a message that
// names what is wrong, and lets the shipped content through.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "boards/level_backgrounds.h"
#include "build/builder.h"
#include "places/place_art.h"
#include "scenes/scene_pictures.h"
#include "pack.h"

namespace {

namespace fs = std::filesystem;

const std::string kContent = std::string(QH_SOURCE_DIR) + "/content";

std::vector<std::string> fileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The scratch folder of this run of the tests, named by the id of the process that runs them. A
// death test's child runs its test again up to the death and ends there, past the folder's removal:
// it works in its parent's folder, named to it in the environment, so it leaves none of its own.
fs::path scratchRoot() {
  static const fs::path root = [] {
    constexpr const char* kInherited = "QH_PACK_CHECKS_ROOT";
    if (const char* parents = std::getenv(kInherited)) return fs::path(parents);
    fs::path own = fs::temp_directory_path() / ("qh-pack-checks-" + std::to_string(::getpid()));
    ::setenv(kInherited, own.c_str(), 1);
    return own;
  }();
  return root;
}

// A scratch content folder, removed with the test.
class ScratchContent {
 public:
  ScratchContent() : root_(scratchRoot()) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "data" / "leveldata");
  }
  ~ScratchContent() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  void write(const std::string& rel, const std::vector<std::string>& lines) const {
    std::ofstream out(root_ / "data" / rel, std::ios::binary);
    for (const std::string& l : lines) out << l << "\r\n";
  }
  std::string dir() const { return root_.string(); }
  std::string cache() const { return (root_ / "cache").string(); }

 private:
  fs::path root_;
};

// A shipped level file with the lines `changes` (1-based) replaced.
std::vector<std::string> shippedLevelWith(int level, const std::map<int, std::string>& changes) {
  std::vector<std::string> lines = fileLines(kContent + "/data/leveldata/level" + std::to_string(level) + ".bin");
  for (const auto& [n, text] : changes) lines.at(static_cast<std::size_t>(n - 1)) = text;
  return lines;
}

// The whole build of a content folder's files: stops with the exit status 1.
void buildContent(const ScratchContent& content) {
  pack::Registry registry;
  pack::registerContentFiles(registry, content.dir());
  pack::BuildOptions options;
  options.outDir = content.dir();
  options.cacheDir = content.cache();
  options.jobs = 1;
  fs::create_directories(options.cacheDir);
  pack::buildAssets(registry, options);
  std::exit(0);
}

class BuilderChecks : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

struct LevelCase {
  const char* what;
  int level;
  std::map<int, std::string> changes;
  const char* refusal;  // a regular expression for the builder's message
};

// Level files the game would play wrong: each stops the build, naming the file, the line and the fault.
TEST_F(BuilderChecks, ALevelFileTheGameWouldPlayWrongStopsTheBuild) {
  // Level 25 (a tubes level on frost.jpg, no weather): its locks on lines 44 and 45, its weather on line 4.
  const std::vector<LevelCase> cases{
      {"a tube lock on an empty cell",
       25,
       {{44, "1,3"}},
       "level25.bin: line 44: the lock at 1, 3 stands on an empty cell"},
      {"a tube lock outside the layout", 25, {{45, "40,2"}}, "level25.bin: line 45: the lock at 40, 2 lies outside"},
      {"rain under a clear sky",
       25,
       {{2, "BACKGROUNDFILE:glacier.jpg"}, {4, "WEATHERTYPE:2"}},
       "level25.bin: line 4: rain under the sky of glacier.jpg, which holds no clouds"},
      {"rain and snow in a room",
       25,
       {{2, "BACKGROUNDFILE:castle.jpg"}, {4, "WEATHERTYPE:15"}},
       "level25.bin: line 4: rain and snow under the sky of castle.jpg"},
      {"weather under a background the pack does not draw",
       25,
       {{2, "BACKGROUNDFILE:nowhere.jpg"}, {4, "WEATHERTYPE:8"}},
       "level25.bin: line 2: nowhere.jpg is none of the level backgrounds"},
      {"an empty file", 25, {}, "could not make leveldata/level25.bin"},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchContent content;
    content.write("leveldata/level25.bin", std::string(c.what) == "an empty file"
                                               ? std::vector<std::string>{}
                                               : shippedLevelWith(c.level, c.changes));
    EXPECT_EXIT(buildContent(content), ::testing::ExitedWithCode(1), c.refusal);
  }
}

// What the weather check lets through: fog and thunder anywhere, rain from a sky with clouds.
TEST_F(BuilderChecks, WeatherItsSkyCanGiveBuilds) {
  const std::vector<LevelCase> cases{
      {"fog under a clear sky", 25, {{2, "BACKGROUNDFILE:glacier.jpg"}, {4, "WEATHERTYPE:1"}}, ""},
      {"fog and thunder in a room", 25, {{2, "BACKGROUNDFILE:castle.jpg"}, {4, "WEATHERTYPE:5"}}, ""},
      {"rain and thunder under storm clouds", 25, {{2, "BACKGROUNDFILE:raven.jpg"}, {4, "WEATHERTYPE:6"}}, ""},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchContent content;
    content.write("leveldata/level25.bin", shippedLevelWith(c.level, c.changes));
    EXPECT_EXIT(buildContent(content), ::testing::ExitedWithCode(0), "");
  }
}

// Every shipped level file (and so every time trial, which plays them) passes the builder's checks.
TEST_F(BuilderChecks, EveryShippedLevelFileBuilds) {
  pack::Registry registry;
  pack::registerContentFiles(registry, kContent);
  int levels = 0;
  for (const pack::Asset& a : registry.assets()) {
    if (!a.path.starts_with("leveldata/level")) continue;
    ++levels;
    EXPECT_FALSE(a.make().empty()) << a.path;
  }
  EXPECT_GT(levels, 0);
}

// The cloud measure reads the sky as drawn: none on a sky painted clear, nearly all of it overcast.
TEST_F(BuilderChecks, CloudShareReadsTheSkyAsPainted) {
  using namespace pack::place;
  Sky clear = skyFor(Light::Night, 5);
  clear.clouds = 0;
  EXPECT_EQ(visibleCloudShare(clear, 400), 0.0f);
  EXPECT_GT(visibleCloudShare(skyFor(Light::Storm, 5), 400), 0.3f);
  EXPECT_EQ(pack::levelBackgroundCloudShare("castle.jpg"), 0.0f);  // a room
  EXPECT_EQ(pack::levelBackgroundCloudShare("nowhere.jpg"), std::nullopt);
}

pack::Asset anAsset(
    std::string path, pack::Destination where = pack::Destination::DataArchive,
    std::function<std::vector<std::uint8_t>()> make = [] { return std::vector<std::uint8_t>{'x'}; }) {
  return {std::move(path), pack::AssetKind::Binary, where, {}, "1", std::move(make), false};
}

// Two entries whose names differ only in case are one entry to the game.
TEST_F(BuilderChecks, TwoAssetsWhoseNamesDifferInCaseStopTheBuild) {
  pack::Registry registry;
  registry.add(anAsset("graphics/Title.png"));
  registry.add(anAsset("fx/title.png", pack::Destination::BesideExecutable));
  registry.add(anAsset("graphics/title.png/x"));
  EXPECT_EQ(pack::caseCollision(registry), "");  // one in the archive, one beside the game
  registry.add(anAsset("graphics/title.PNG"));
  EXPECT_EQ(pack::caseCollision(registry), "graphics/title.PNG is registered twice");
}

// Builds one asset that makes nothing or throws: stops with the exit status 1.
void buildRefusing(const ScratchContent& scratch, bool throws) {
  pack::Registry registry;
  registry.add(anAsset("graphics/x.png", pack::Destination::DataArchive, [throws]() -> std::vector<std::uint8_t> {
    if (throws) throw std::logic_error("the wisp stands under the Skip button");
    return {};
  }));
  pack::BuildOptions options{scratch.dir(), scratch.cache(), 1, false};
  fs::create_directories(options.cacheDir);
  pack::buildAssets(registry, options);
  std::exit(0);
}

// A generator that refuses what it was asked to draw stops the build with its reason, as one that
// makes nothing does.
TEST_F(BuilderChecks, AGeneratorThatRefusesStopsTheBuild) {
  ScratchContent scratch;
  EXPECT_EXIT(buildRefusing(scratch, true), ::testing::ExitedWithCode(1),
              "graphics/x.png: the wisp stands under the Skip button");
  EXPECT_EXIT(buildRefusing(scratch, false), ::testing::ExitedWithCode(1), "could not make graphics/x.png");
}

// The story pictures' characters: one cut by the edge of what is shown at first, or under the Skip
// button as the picture zooms out, is refused.
TEST_F(BuilderChecks, AStoryCharacterCutOrUnderSkipIsRefused) {
  struct Case {
    const char* what;
    float x, groundY, cornerOffset;
    const char* refusal;
  };
  const std::vector<Case> cases{
      {"where the ending stands him", 645, 690, 75, ""},
      {"past the left edge", 10, 690, 75, "torvane stands outside the shown part of the picture"},
      {"cut by the zoomed-in corner", 990, 690, 75, "torvane stands outside the shown part of the picture"},
      {"under the Skip button", 950, 760, 0, "torvane stands under the Skip button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    art::Canvas picture(1024, 768);
    try {
      pack::standInStoryPicture(picture, "torvane", false, c.x, c.groundY, true, c.cornerOffset, 570);
      EXPECT_STREQ(c.refusal, "");
    } catch (const std::logic_error& e) {
      EXPECT_EQ(std::string(e.what()), c.refusal);
    }
  }
}

// A death test's child works in its parent's scratch folder, and the folder goes with the test.
TEST_F(BuilderChecks, ADeathTestLeavesNoScratchFolderBehind) {
  fs::path root;
  {
    const ScratchContent scratch;
    root = scratch.dir();
    EXPECT_EXIT(
        {
          std::fprintf(stderr, "working in %s\n", ScratchContent().dir().c_str());
          std::exit(1);
        },
        ::testing::ExitedWithCode(1), "working in " + scratch.dir() + "\n");
  }
  EXPECT_FALSE(fs::exists(root));
}

// An output folder that cannot be written fails the build.
TEST_F(BuilderChecks, AnOutputThatCannotBeWrittenFailsTheBuild) {
  ScratchContent scratch;
  pack::Registry registry;
  registry.add(anAsset("leveldata/x.bin"));
  registry.add(anAsset("fx/x.fx", pack::Destination::BesideExecutable));
  std::ofstream(scratch.dir() + "/a-file") << "x";
  pack::BuildOptions options{scratch.dir() + "/a-file/out", scratch.cache(), 1, false};
  fs::create_directories(options.cacheDir);
  const std::vector<pack::BuiltAsset> built = pack::buildAssets(registry, options);
  EXPECT_FALSE(pack::writeOutputs(built, options));
  options.outDir = scratch.dir() + "/out";
  EXPECT_TRUE(pack::writeOutputs(built, options));
}

}  // namespace
