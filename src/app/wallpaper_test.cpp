#include "app/wallpaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "platform/folders.h"
#include "ui/gui_test_support.h"
#include "ui/menu_pages.h"

namespace app {
namespace {

using Argv = std::vector<std::string>;

// A desktop that records the commands it is asked to run and answers from a script.
struct FakeDesktop {
  std::vector<Argv> ran;
  std::function<CommandResult(const Argv&)> answer = [](const Argv&) { return CommandResult{0, ""}; };
  std::pair<int, int> monitor{1920, 1080};

  WallpaperDesktop make(std::string names) {
    WallpaperDesktop d;
    d.desktopNames = std::move(names);
    d.run = [this](const Argv& argv) {
      ran.push_back(argv);
      return answer(argv);
    };
    d.monitorSize = [this] { return monitor; };
    return d;
  }
};

TEST(Wallpaper, VariantFollowsTheMonitorShape) {
  struct Case {
    int w, h;
    char variant;
  };
  for (const Case& c : {Case{1280, 1024, 's'}, Case{1024, 768, 's'}, Case{1920, 1080, 'w'}, Case{1680, 1050, 'w'},
                        Case{1366, 768, 'w'}, Case{0, 0, 'w'}}) {
    EXPECT_EQ(wallpaperVariant(c.w, c.h), c.variant) << c.w << "x" << c.h;
  }
}

TEST(Wallpaper, RunCommandPassesArgumentsAsTheyStandAndReportsTheExitStatus) {
  constexpr std::chrono::seconds kLimit(10);
  // A shell would expand the "$HOME" and split the words; the argument vector keeps them.
  const CommandResult echoed = runCommand({"echo", "two words", "$HOME;true"}, kLimit);
  EXPECT_EQ(echoed.status, 0);
  EXPECT_EQ(echoed.output, "two words $HOME;true\n");
  EXPECT_FALSE(echoed.timedOut);
  EXPECT_EQ(runCommand({"false"}, kLimit).status, 1);
  EXPECT_EQ(runCommand({"qh-no-such-program-anywhere"}, kLimit).status, -1);
  EXPECT_EQ(runCommand({}, kLimit).status, -1);
}

TEST(Wallpaper, RunCommandEndsAToolThatRunsPastItsLimit) {
  using std::chrono::milliseconds;
  struct Case {
    std::vector<std::string> argv;
    int status;
    bool timedOut;
  };
  for (const Case& c : {
           Case{{"sleep", "30"}, -1, true},
           // Hung while a process it started runs too: both are ended.
           Case{{"sh", "-c", "sleep 30 & wait"}, -1, true},
           // Ended, but a process it left behind still holds the output open: its own status counts.
           Case{{"sh", "-c", "sleep 3 & echo left"}, 0, false},
       }) {
    SCOPED_TRACE(c.argv.back());
    const auto start = std::chrono::steady_clock::now();
    const CommandResult r = runCommand(c.argv, milliseconds(1500));
    // Well short of the tools' 30 s, with room for a loaded machine's slow starts.
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(15000));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.timedOut, c.timedOut);
  }
  // No time left: nothing is started.
  EXPECT_TRUE(runCommand({"true"}, milliseconds(0)).timedOut);
}

TEST(Wallpaper, GnomeFamilyDesktopsUseGsettingsAndSucceedOnlyWhenThePictureKeyIsSet) {
  FakeDesktop fake;
  ASSERT_TRUE(setDesktopBackground("/home/a b/wall.bmp", fake.make("ubuntu:GNOME")));
  ASSERT_FALSE(fake.ran.empty());
  EXPECT_EQ(fake.ran.front(),
            (Argv{"gsettings", "set", "org.gnome.desktop.background", "picture-uri", "file:///home/a%20b/wall.bmp"}));

  fake.ran.clear();
  ASSERT_TRUE(setDesktopBackground("/p.bmp", fake.make("MATE")));
  EXPECT_EQ(fake.ran.front(), (Argv{"gsettings", "set", "org.mate.background", "picture-filename", "/p.bmp"}));

  // The picture key refused: an error, whatever the other keys do.
  fake.answer = [](const Argv& argv) { return CommandResult{argv[3] == "picture-uri" ? 1 : 0, ""}; };
  EXPECT_FALSE(setDesktopBackground("/p.bmp", fake.make("X-Cinnamon")));
  // Only the optional keys refused (an older GNOME without the dark-style key): still set.
  fake.answer = [](const Argv& argv) { return CommandResult{argv[3] == "picture-uri" ? 0 : 1, ""}; };
  EXPECT_TRUE(setDesktopBackground("/p.bmp", fake.make("GNOME")));
}

TEST(Wallpaper, XfceSetsEveryMonitorsPictureAndFailsWhenOneIsRefused) {
  FakeDesktop fake;
  fake.answer = [](const Argv& argv) {
    if (argv.back() == "-l") {
      return CommandResult{0,
                           "/backdrop/screen0/monitorHDMI-1/workspace0/last-image\n"
                           "/backdrop/screen0/monitorHDMI-1/workspace0/image-style\n"
                           "/backdrop/screen0/monitoreDP-1/workspace0/last-image\n"
                           "/desktop-icons/style\n"};
    }
    return CommandResult{0, ""};
  };
  ASSERT_TRUE(setDesktopBackground("/p.bmp", fake.make("XFCE")));
  std::vector<std::string> set;
  for (const Argv& a : fake.ran) {
    if (a.size() == 7 && a.back() == "/p.bmp") set.push_back(a[4]);
  }
  EXPECT_EQ(set, (std::vector<std::string>{"/backdrop/screen0/monitorHDMI-1/workspace0/last-image",
                                           "/backdrop/screen0/monitoreDP-1/workspace0/last-image"}));

  auto listing = fake.answer;
  fake.answer = [listing](const Argv& argv) {
    return argv.back() == "/p.bmp" && argv[4].find("eDP") != std::string::npos ? CommandResult{1, ""} : listing(argv);
  };
  EXPECT_FALSE(setDesktopBackground("/p.bmp", fake.make("XFCE")));
}

TEST(Wallpaper, AnyOtherDesktopRunsNothingAndFails) {
  FakeDesktop fake;
  for (const char* names : {"", "KDE", "sway", "LXQt"})
    EXPECT_FALSE(setDesktopBackground("/p.bmp", fake.make(names))) << names;
  EXPECT_TRUE(fake.ran.empty());
}

class WallpaperSet : public ui::testing_support::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    if (IsSkipped()) return;
    platform::setUserDataRootOverride(root_.str());
  }
  void TearDown() override {
    platform::setUserDataRootOverride("");
    GuiFixture::TearDown();
  }
  std::string message() const { return ui::gui().textbox.find(782, true)->text; }
  static std::vector<std::uint8_t> archived(const std::string& name) {
    return platform::loadFileIntoMemory(std::string(assetPrefix) + "graphics/wallpapers/" + name)
        .value_or(std::vector<std::uint8_t>{});
  }

  testing_support::TempFolder root_;
  FakeDesktop fake_;
};

TEST_F(WallpaperSet, CopiesTheVariantMakesTheFolderSetsItAndSaysSo) {
  const std::string destination = tWallpaper::destinationPath();
  EXPECT_EQ(destination, root_.str() + "Orvellan/Quillhaven/wallpaper.bmp");
  ASSERT_FALSE(std::filesystem::exists(root_.str() + "Orvellan"));

  fake_.monitor = {1280, 1024};
  ASSERT_TRUE(tWallpaper::Set(1, fake_.make("GNOME")));
  EXPECT_EQ(testing_support::readBytes(destination), archived("paper1s.bmp"));
  EXPECT_EQ(fake_.ran.front().back(), "file://" + destination);
  EXPECT_EQ(ui::gui().CURRENTPAGE, ui::PAGE_WALLPAPERSET);
  EXPECT_EQ(message(), wallpaperSetText);
  EXPECT_EQ(sound->count(ui::GuiSound::ChangePage), 1);

  // Another picture replaces the same file, even where a link to a device stood, with a file of the
  // player's own.
  std::filesystem::remove(destination);
  std::filesystem::create_symlink("/dev/null", destination);
  fake_.monitor = {1920, 1080};
  ASSERT_TRUE(tWallpaper::Set(2, fake_.make("GNOME")));
  EXPECT_EQ(testing_support::readBytes(destination), archived("paper2w.bmp"));
  EXPECT_NE(archived("paper2w.bmp"), archived("paper1s.bmp"));
  EXPECT_EQ(std::filesystem::symlink_status(destination).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(WallpaperSet, FailuresShowTheErrorMessage) {
  const std::string destination = tWallpaper::destinationPath();
  // The desktop refuses: the picture is copied but the message is the error.
  fake_.answer = [](const Argv&) { return CommandResult{1, ""}; };
  EXPECT_FALSE(tWallpaper::Set(3, fake_.make("GNOME")));
  EXPECT_EQ(message(), wallpaperErrorText);
  EXPECT_TRUE(std::filesystem::exists(destination));

  // No picture of that number: nothing is copied or run.
  std::filesystem::remove(destination);
  fake_.ran.clear();
  ui::gui().textbox.setText(782, "");
  EXPECT_FALSE(tWallpaper::Set(5, fake_.make("GNOME")));
  EXPECT_EQ(message(), wallpaperErrorText);
  EXPECT_FALSE(std::filesystem::exists(destination));
  EXPECT_TRUE(fake_.ran.empty());

  // The destination cannot be written (a folder stands in its place).
  std::filesystem::create_directories(destination);
  EXPECT_FALSE(tWallpaper::Set(4, fake_.make("GNOME")));
  EXPECT_EQ(message(), wallpaperErrorText);
  EXPECT_TRUE(fake_.ran.empty());
}

// The desktop's own tool hangs: it is ended within the time limit and the player is told the
// background could not be changed.
TEST_F(WallpaperSet, AHungDesktopToolIsEndedAndTheErrorShown) {
  const std::string bin = root_.str() + "bin";
  std::filesystem::create_directories(bin);
  {
    std::ofstream tool(bin + "/gsettings");
    tool << "#!/bin/sh\necho \"$@\" >> \"" << bin << "/calls\"\nexec sleep 30\n";
  }
  std::filesystem::permissions(bin + "/gsettings", std::filesystem::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  setenv("PATH", (bin + ":" + savedPath).c_str(), 1);

  WallpaperDesktop desktop = systemDesktop(std::chrono::milliseconds(1000));
  desktop.desktopNames = "GNOME";
  const auto start = std::chrono::steady_clock::now();
  const bool set = tWallpaper::Set(1, desktop);
  const auto took = std::chrono::steady_clock::now() - start;
  setenv("PATH", savedPath.c_str(), 1);

  EXPECT_FALSE(set);
  EXPECT_LT(took, std::chrono::milliseconds(15000));  // not the tool's 30 s, even on a loaded machine
  EXPECT_EQ(message(), wallpaperErrorText);
  // The budget is shared: once it is spent, no further tool is started. (On a loaded machine the
  // first may be ended before it records its call.)
  const std::vector<std::uint8_t> calls = testing_support::readBytes(bin + "/calls");
  const std::string ran(calls.begin(), calls.end());
  EXPECT_LE(std::count(ran.begin(), ran.end(), '\n'), 1) << ran;
  if (!ran.empty()) {
    EXPECT_EQ(ran.rfind("set org.gnome.desktop.background picture-uri file://", 0), 0u) << ran;
  }
}

}  // namespace
}  // namespace app
