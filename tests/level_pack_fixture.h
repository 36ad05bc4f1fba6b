#pragma once
// Tests that read the built content pack: they run in the build folder with the archive's password
// set and the level table read from the pack, and put both back afterwards. Skipped without a pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "level/level_types.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"

class LevelPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    if (!fs::exists(fs::path(QH_BUILD_DIR) / "data.bnk")) GTEST_SKIP() << "no content pack";
    before_ = fs::current_path();
    fs::current_path(QH_BUILD_DIR);
    platform::setArchivePassword("data.bnk", platform::dataArchivePassword());
    levelTypes_.own(std::make_unique<level::tLevelTypes>()).populateList();
  }
  void TearDown() override {
    levelTypes_.reset();
    if (!before_.empty()) std::filesystem::current_path(before_);
  }
  static bool inPack(const std::string& entry) { return platform::archiveHasEntry("data.bnk", entry); }

 private:
  std::filesystem::path before_;
  app::RunObjectOwner<level::tLevelTypes> levelTypes_{level::levelTypes};
};
