#include "app/data_pack.h"

#include <gtest/gtest.h>

#include <cstdio>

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
  EXPECT_NE(problem().find("its fonts/gothfont.png cannot be read."), std::string::npos) << problem();
}

TEST_F(DataPack, AMissingPackEndsTheGameSayingWhich) {
  // The tests run under SDL's offscreen driver: no message box waits for a click.
  EXPECT_EXIT(requireDataPack(pack()), ::testing::ExitedWithCode(255), "data pack .*data.bnk is missing");
}

}  // namespace
}  // namespace app
