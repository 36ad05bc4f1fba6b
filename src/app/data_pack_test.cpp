#include "app/data_pack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "services/notices.h"
#include "services/user_files_test_support.h"
#include "platform/zip_archive.h"
#include "platform/zip_writer.h"

namespace app {
namespace {

using testing_support::TempFolder;
using testing_support::writeBytes;

class DataPack : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::setArchivePassword(pack(), "");
    platform::closeCachedArchives();
  }
  std::string pack() const { return folder.str() + "data.bnk"; }
  // A pack of every essential entry but `leftOut`, encrypted with "pw".
  void makePack(const std::string& leftOut = "") {
    platform::ZipWriter zip(pack());
    for (const std::string& entry : essentialPackEntries())
      if (entry != leftOut) zip.addEntry(entry, std::string("content of ") + entry, "pw");
    ASSERT_TRUE(zip.finish());
    platform::closeCachedArchives();
  }
  TempFolder folder;
};

TEST_F(DataPack, NamesThePackAndTheEntryAtFault) {
  const auto problem = [&] { return dataPackProblem(pack()).value_or("none"); };
  EXPECT_NE(problem().find(pack() + " is missing."), std::string::npos) << problem();

  writeBytes(pack(), {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
  EXPECT_NE(problem().find(pack() + " is damaged: it cannot be opened."), std::string::npos) << problem();

  makePack("graphics/gui_button.png");
  platform::setArchivePassword(pack(), "pw");
  EXPECT_NE(problem().find("it has no graphics/gui_button.png."), std::string::npos) << problem();

  makePack();
  EXPECT_EQ(dataPackProblem(pack()), std::nullopt);

  platform::setArchivePassword(pack(), "wrong");
  EXPECT_NE(problem().find("its entry fonts/gothfont.png is damaged and cannot be read."), std::string::npos)
      << problem();
}

// Changes the stored CRC of the entry (its local header and its directory record), as a damaged
// copy of the pack would have it.
void changeStoredCrc(const std::string& path, const std::string& entry) {
  std::vector<std::uint8_t> bytes = testing_support::readBytes(path);
  int changed = 0;
  for (std::size_t at = 0; at + 46 + entry.size() <= bytes.size(); ++at) {
    const bool local = bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == 3 && bytes[at + 3] == 4;
    const bool central = bytes[at] == 'P' && bytes[at + 1] == 'K' && bytes[at + 2] == 1 && bytes[at + 3] == 2;
    const std::size_t nameAt = local ? at + 30 : at + 46;
    if (!(local || central) || std::string(bytes.begin() + nameAt, bytes.begin() + nameAt + entry.size()) != entry)
      continue;
    bytes[at + (local ? 14 : 16)] ^= 0x5A;
    ++changed;
  }
  ASSERT_EQ(changed, 2);
  writeBytes(path, bytes);
}

// An entry whose bytes do not match its stored CRC is refused, named as damaged (never as missing),
// and the player is told to install the game again: at start for what the game needs to run, and
// for any other entry when the screen that needs it reads it.
TEST_F(DataPack, AnEntryWhoseStoredCrcDoesNotMatchIsRefusedByName) {
  for (const std::string& damaged :
       {std::string("graphics/backgrounds/forest.jpg"), std::string("fonts/gothfont.ini")}) {
    SCOPED_TRACE(damaged);
    {
      platform::ZipWriter zip(pack());
      for (const std::string& entry : essentialPackEntries()) zip.addEntry(entry, std::string("content of ") + entry);
      zip.addEntry("graphics/backgrounds/forest.jpg", std::string(5000, 'f'));
      ASSERT_TRUE(zip.finish());
    }
    changeStoredCrc(pack(), damaged);
    platform::closeCachedArchives();
    clearNotices();

    const bool essential = damaged.starts_with("fonts/");
    const std::optional<std::string> problem = dataPackProblem(pack());
    EXPECT_EQ(problem.has_value(), essential);
    if (problem) {
      EXPECT_NE(problem->find("its entry " + damaged + " is damaged"), std::string::npos) << *problem;
    }

    EXPECT_EQ(platform::readArchiveEntry(pack(), damaged), std::nullopt);
    EXPECT_EQ(platform::readArchiveEntry(pack(), damaged), std::nullopt);
    EXPECT_TRUE(platform::archiveEntryDamaged(pack(), damaged));
    EXPECT_FALSE(platform::archiveEntryDamaged(pack(), "graphics/none.png"));
    EXPECT_FALSE(platform::archiveEntryDamaged(pack(), "fonts/scorefont.ini"));
    testing::internal::CaptureStderr();
    const std::optional<tNotice> notice = takeNotice();
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->header, "Game Data Damaged");
    EXPECT_NE(notice->text.find("its entry " + damaged + " cannot be read"), std::string::npos) << notice->text;
    EXPECT_NE(notice->text.find("Please install the game again."), std::string::npos) << notice->text;
    EXPECT_NE(printed.find(damaged), std::string::npos) << printed;
    EXPECT_FALSE(noticeWaiting());  // each damaged entry is told once
  }
  // An encrypted entry read without the password is not damaged: nothing is told.
  makePack();
  EXPECT_EQ(platform::readArchiveEntry(pack(), "fonts/gothfont.ini"), std::nullopt);
  EXPECT_FALSE(platform::archiveEntryDamaged(pack(), "fonts/gothfont.ini"));
  EXPECT_FALSE(noticeWaiting());
}

// Damaged entries found together, or while the notice of the first still waits, are told in one
// notice; the error stream names each.
TEST_F(DataPack, SeveralDamagedEntriesAreToldInOneNotice) {
  const std::vector<std::string> damaged = {"graphics/backgrounds/forest.jpg", "graphics/backgrounds/lake.jpg",
                                            "sounds/bell.ogg"};
  {
    platform::ZipWriter zip(pack());
    for (const std::string& entry : damaged) zip.addEntry(entry, std::string(3000, 'x'));
    ASSERT_TRUE(zip.finish());
  }
  for (const std::string& entry : damaged) changeStoredCrc(pack(), entry);
  platform::closeCachedArchives();
  clearNotices();
  testing::internal::CaptureStderr();
  EXPECT_EQ(platform::readArchiveEntry(pack(), damaged[0]), std::nullopt);
  EXPECT_EQ(platform::readArchiveEntry(pack(), damaged[1]), std::nullopt);
  EXPECT_TRUE(noticeWaiting());
  EXPECT_EQ(platform::readArchiveEntry(pack(), damaged[2]), std::nullopt);
  const std::optional<tNotice> notice = takeNotice();
  const std::string printed = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->header, "Game Data Damaged");
  EXPECT_NE(notice->text.find(pack() + " is damaged: 3 of its entries cannot be read, so they are left out."),
            std::string::npos)
      << notice->text;
  EXPECT_FALSE(noticeWaiting());
  for (const std::string& entry : damaged) EXPECT_NE(printed.find(entry), std::string::npos) << printed;
}

// A death test's suite is run first in its process, before other tests leave threads running.
using DataPackDeathTest = DataPack;

TEST_F(DataPackDeathTest, AMissingPackEndsTheGameSayingWhich) {
  // The tests run under SDL's offscreen driver: no message box waits for a click.
  EXPECT_EXIT(requireDataPack(pack()), ::testing::ExitedWithCode(255), "data pack .*data.bnk is missing");
}

}  // namespace
}  // namespace app
