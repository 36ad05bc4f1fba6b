/*
 * Exercises the zip reader end to end through loadFileIntoMemory and the archive functions,
 * against archives that ZipWriter builds in a temporary folder for each test. TearDown calls
 * closeCachedArchives before deleting the folder, so the shared registry carries no handle or
 * damage record into the next test. Tests that register a password remove it again at their end,
 * since the registry outlives each test. The cases cover encrypted reads, path spellings, wrong
 * passwords, the entry index, damaged files, the writer's output and URL splitting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/zip_archive.h"
#include "platform/zip_writer.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

std::string asText(const std::optional<std::vector<std::uint8_t>>& bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
}

std::vector<std::uint8_t> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class ZipArchiveTest : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so tests and separate runs do not
  // share a folder.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qh-zip-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // Handles close before the files go, and no damage record is left for the next test.
    closeCachedArchives();
    fs::remove_all(dir_);
  }
  // A larger text that deflates, so both stored and deflated entries are covered.
  static std::string longText() {
    // 2000 numbered lines repeat enough to deflate well.
    std::string s;
    for (int i = 0; i < 2000; ++i) s += "line " + std::to_string(i) + " of the level file\r\n";
    return s;
  }
  // Three entries take the given password and plain/readme.txt takes none. With an empty password
  // the entries read back with no registered password, which the damage and index tests rely on.
  std::string writeSample(const std::string& file, const std::string& password) {
    std::string path = (dir_ / file).string();
    ZipWriter zip(path);
    EXPECT_TRUE(zip.addEntry("Graphics/Tiles.PNG", std::string("\x89PNG tiles"), password));
    EXPECT_TRUE(zip.addEntry("leveldata/level1.bin", longText(), password));
    EXPECT_TRUE(zip.addEntry("empty.txt", std::string(), password));
    EXPECT_TRUE(zip.addEntry("plain/readme.txt", std::string("not encrypted")));
    EXPECT_TRUE(zip.finish());
    return path;
  }
  fs::path dir_;
};

TEST_F(ZipArchiveTest, EncryptedEntriesReadBackWithTheirPasswordIgnoringCase) {
  std::string path = writeSample("data.bnk", "7e93c1f0secret");
  setArchivePassword(path, "7e93c1f0secret");
  EXPECT_EQ(asText(loadFileIntoMemory("zip::" + path + "//graphics/tiles.png")), "\x89PNG tiles");
  // Upper case and a backslash still reach the entry stored as "Graphics/Tiles.PNG".
  EXPECT_EQ(asText(loadFileIntoMemory("zip::" + path + "//GRAPHICS\\TILES.png")), "\x89PNG tiles");
  EXPECT_EQ(asText(loadFileIntoMemory("zip::" + path + "//LevelData/Level1.bin")), longText());
  // An empty entry reads as present with no bytes, not as a failure.
  EXPECT_EQ(asText(loadFileIntoMemory("zip::" + path + "//empty.txt")), "");
  EXPECT_EQ(asText(loadFileIntoMemory("zip::" + path + "//plain/readme.txt")), "not encrypted");
  EXPECT_TRUE(archiveHasEntry(path, "EMPTY.TXT"));
  // Names come back as stored, case kept, in archive order.
  EXPECT_EQ(archiveEntryNames(path).front(), "Graphics/Tiles.PNG");
  setArchivePassword(path, "");
}

TEST_F(ZipArchiveTest, ARelativeArchiveIsFoundBesideTheWorkingDirectoryUnderAnySpelling) {
  std::string path = writeSample("relative.bnk", "pw");
  const fs::path previous = fs::current_path();
  fs::current_path(dir_);
  // Registered under the relative spelling, the password is also stored under the absolute form,
  // so all three spellings below find it.
  setArchivePassword("relative.bnk", "pw");  // as the game registers it, before any read
  EXPECT_EQ(asText(loadFileIntoMemory("zip::relative.bnk//graphics/tiles.png")), "\x89PNG tiles");
  EXPECT_EQ(asText(loadFileIntoMemory("zip::./relative.bnk//graphics/tiles.png")), "\x89PNG tiles");
  EXPECT_EQ(asText(loadFileIntoMemory("zip::" + path + "//graphics/tiles.png")), "\x89PNG tiles");
  setArchivePassword("relative.bnk", "");
  fs::current_path(previous);
}

TEST_F(ZipArchiveTest, WrongOrMissingPasswordAndMissingEntriesReadAsNothing) {
  std::string path = writeSample("data.bnk", "right");
  const std::string url = "zip::" + path + "//leveldata/level1.bin";
  EXPECT_FALSE(loadFileIntoMemory(url)) << "no password registered";
  // Many wrong passwords: some pass the one-byte header check, so the CRC must catch them.
  for (int i = 0; i < 300; ++i) {
    setArchivePassword(path, "wrong" + std::to_string(i));
    // ASSERT stops at the first wrong password that reads, instead of reporting up to 300
    // failures.
    ASSERT_FALSE(loadFileIntoMemory(url)) << "password wrong" << i;
    ASSERT_FALSE(loadFileIntoMemory("zip::" + path + "//graphics/tiles.png")) << "wrong" << i;
  }
  setArchivePassword(path, "right");
  EXPECT_TRUE(loadFileIntoMemory(url));
  EXPECT_FALSE(loadFileIntoMemory("zip::" + path + "//leveldata/level2.bin"));
  // A missing archive reads as nothing, without an error.
  EXPECT_FALSE(loadFileIntoMemory("zip::" + (dir_ / "missing.bnk").string() + "//a.txt"));
  setArchivePassword(path, "");
}

TEST_F(ZipArchiveTest, TheEntryIndexSaysNoOnlyForAnEntryItsOpenArchiveLacks) {
  const std::string path = writeSample("data.bnk", "");
  ArchiveEntryIndex index;
  EXPECT_TRUE(index.mayHold("zip::" + path + "//GRAPHICS\\tiles.png"));
  // The only false answer: the archive opens and lacks this entry.
  EXPECT_FALSE(index.mayHold("zip::" + path + "//graphics/tiles.jpg"));
  EXPECT_TRUE(index.mayHold("zip::" + (dir_ / "missing.bnk").string() + "//a.txt"));
  EXPECT_TRUE(index.mayHold((dir_ / "loose.txt").string()));
  // The directory as it stood when first asked.
  fs::remove(path);
  // After the file is removed, the index still answers from the directory it read first.
  EXPECT_TRUE(index.mayHold("zip::" + path + "//plain/readme.txt"));
}

TEST_F(ZipArchiveTest, DamagedArchivesFailCleanly) {
  std::string path = writeSample("data.bnk", "");
  std::vector<std::uint8_t> whole = fileBytes(path);
  const std::string url = "zip::" + path + "//leveldata/level1.bin";
  ASSERT_TRUE(loadFileIntoMemory(url));

  // Truncated: the central directory is gone.
  for (std::size_t keep : {whole.size() - 10, whole.size() / 2, std::size_t{30}, std::size_t{0}}) {
    // Each length changes the file's size and so its stamp; the cache reopens the archive, and the
    // reopen fails, with length 0 leaving an empty file.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(keep));
    EXPECT_FALSE(loadFileIntoMemory(url)) << "kept " << keep;
  }
  // A flipped byte inside the compressed data: the directory is fine, the entry is not.
  std::vector<std::uint8_t> flipped = whole;
  // The file keeps its size, so only a change in modification time or inode can make the cache
  // reopen it.
  flipped[200] ^= 0x5A;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(flipped.data()), static_cast<std::streamsize>(flipped.size()));
  EXPECT_FALSE(loadFileIntoMemory(url));
  // Restored on disk: the cache notices the change and reads it again.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
  // The stamp changes again, so the good bytes are read afresh and inflate to the full text.
  EXPECT_EQ(asText(loadFileIntoMemory(url)), longText());
}

TEST_F(ZipArchiveTest, WriterIsDeterministicAndKeepsTheOldArchiveOnFailure) {
  std::string a = writeSample("a.zip", "pw");
  std::string b = writeSample("b.zip", "pw");
  // Identical inputs, encrypted ones included, give byte-identical files.
  EXPECT_EQ(fileBytes(a), fileBytes(b));

  ZipWriter dup(a);
  EXPECT_TRUE(dup.addEntry("x.txt", std::string("1")));
  // A name that differs only in case is refused as a duplicate.
  EXPECT_FALSE(dup.addEntry("X.TXT", std::string("2"))) << "names are unique regardless of case";
  // Abandoned without finish(): the archive already there is untouched.
  {
    ZipWriter abandoned(b);
    abandoned.addEntry("y.txt", std::string("y"));
  }
  EXPECT_EQ(fileBytes(a), fileBytes(b));
  // No ".partial" file is left behind after an abandoned write.
  EXPECT_FALSE(fs::exists(b + ".partial"));

  ZipWriter nowhere((dir_ / "no-such-folder" / "c.zip").string());
  // A writer whose folder does not exist reports failure at once and refuses every later step.
  EXPECT_FALSE(nowhere.ok());
  EXPECT_FALSE(nowhere.addEntry("x.txt", std::string("1")));
  EXPECT_FALSE(nowhere.finish());
}

TEST(ArchiveUrl, SplitsAtTheFirstDoubleSlash) {
  auto url = parseArchiveUrl("zip::data.bnk//graphics/a.png");
  ASSERT_TRUE(url);
  EXPECT_EQ(url->archive, "data.bnk");
  EXPECT_EQ(url->entry, "graphics/a.png");
  auto nested = parseArchiveUrl("zip::fx/glow.fx//DATA.XML");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->archive, "fx/glow.fx");
  // Each form lacks the scheme, the separator, the archive or the entry.
  for (const char* bad : {"data.bnk//a.png", "zip::data.bnk", "zip:://a.png", "zip::data.bnk//"})
    EXPECT_FALSE(parseArchiveUrl(bad)) << bad;
  // Without a separator, loadFileIntoMemory reads nothing rather than treating the text as a plain
  // file.
  EXPECT_FALSE(loadFileIntoMemory("zip::nothing"));
}

}  // namespace
