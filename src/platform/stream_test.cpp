#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "platform/zip_archive.h"
#include "platform/zip_writer.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

ReadStream streamOf(std::string_view text) { return ReadStream(std::vector<std::uint8_t>(text.begin(), text.end())); }

// Every line as the game's loops read them: "repeat: read a line ... until streamAtEnd".
std::vector<std::string> linesUntilEnd(std::string_view text) {
  ReadStream s = streamOf(text);
  std::vector<std::string> lines;
  do lines.push_back(streamReadLine(s));
  while (!streamAtEnd(s));
  return lines;
}

TEST(ReadStream, LinesEndAtLfNulOrTheEndWithEveryCrDropped) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"a\nb\n", {"a", "b"}},        // a final line end gives no extra line
      {"a\r\nb", {"a", "b"}},        // a last line without an end is read whole
      {"a\n\nb\n", {"a", "", "b"}},  // empty lines are kept
      {"a\n\n", {"a", ""}},
      {"", {""}},  // an empty file: one empty line, then the end
      {"one\r\r\ntwo\rthree", {"one", "twothree"}},
      {std::string("x\0y\nz", 5), {"x", "y", "z"}},  // NUL ends a line like LF
      {"caf\xE9 \xFF\x80\n", {"caf\xE9 \xFF\x80"}},  // bytes above 127 kept as they are
  };
  for (const Case& c : cases) EXPECT_EQ(linesUntilEnd(c.text), c.lines) << testing::PrintToString(c.text);

  ReadStream s = streamOf("last");
  EXPECT_EQ(s.readLine(), "last");
  EXPECT_TRUE(s.atEnd());
  EXPECT_EQ(s.readLine(), "");
  EXPECT_FALSE(s.failed()) << "reading a line at the end is not an error";
}

TEST(ReadStream, LittleEndianNumbersRoundTripAndShortFilesReadAsZero) {
  const std::string dir = fs::temp_directory_path() / ("qh-stream-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string path = dir + "/save.bin";
  {
    WriteStreamHandle out = streamOpenWrite(path);
    ASSERT_TRUE(out);
    out->writeInt(-2);
    out->writeByte(0xFE);
    out->writeShort(-300);
    out->writeLong(-5000000000LL);
    out->writeFloat(1.5f);
    out->writeDouble(-0.1);
    out->writeString("abc");
    out->writeLine("line");
    EXPECT_FALSE(fs::exists(path)) << "nothing is written before close";
    EXPECT_TRUE(out->close());
  }
  ReadStreamHandle in = streamOpenRead(path);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->size(), 4u + 1 + 2 + 8 + 4 + 8 + 3 + 6);
  EXPECT_EQ(in->bytes()[0], 0xFE);  // little-endian: the low byte first
  EXPECT_EQ(in->readInt(), -2);
  EXPECT_EQ(in->readByte(), 0xFE);
  EXPECT_EQ(in->readShort(), -300);
  EXPECT_EQ(in->readLong(), -5000000000LL);
  EXPECT_EQ(in->readFloat(), 1.5f);
  EXPECT_EQ(in->readDouble(), -0.1);
  EXPECT_EQ(in->readString(3), "abc");
  EXPECT_EQ(in->readLine(), "line");
  EXPECT_TRUE(in->atEnd());
  EXPECT_FALSE(in->failed());

  // A save file cut short: the missing fields read as 0 and the stream says so.
  ReadStream shortFile = streamOf("\x07\x00");
  EXPECT_EQ(shortFile.readInt(), 0);
  EXPECT_TRUE(shortFile.failed());
  EXPECT_TRUE(shortFile.atEnd());
  EXPECT_EQ(shortFile.readByte(), 0);
  EXPECT_EQ(shortFile.readString(4), "");

  // Dropping an open stream puts the file in place; abandoning it keeps the old one.
  { streamOpenWrite(path)->writeString("dropped"); }
  {
    WriteStreamHandle out = streamOpenWrite(path);
    out->writeString("abandoned");
    out->abandon();
  }
  EXPECT_EQ(streamOpenRead(path)->readString(100), "dropped");

  EXPECT_FALSE(streamOpenRead(dir + "/missing.bin"));
  EXPECT_FALSE(streamOpenRead(dir)) << "a folder is not a stream";
  EXPECT_FALSE(streamOpenWrite(dir + "/no-folder/save.bin"));
  EXPECT_FALSE(streamOpenWrite(dir)) << "a folder cannot be written as a file";
  fs::remove_all(dir);
}

TEST(ReadStream, OpensArchiveEntriesAndReadsTextLines) {
  const std::string dir = fs::temp_directory_path() / ("qh-stream-zip-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string archive = dir + "/data.bnk";
  {
    ZipWriter zip(archive);
    zip.addEntry("leveldata/types.bin", std::string("1|Start|MATCHTHREE\r\n2|Next|GEARS\r\n"), "pw");
    ASSERT_TRUE(zip.finish());
  }
  setArchivePassword(archive, "pw");
  auto lines = readTextLines("zip::" + archive + "//LEVELDATA/types.bin");
  ASSERT_TRUE(lines);
  EXPECT_EQ(*lines, (std::vector<std::string>{"1|Start|MATCHTHREE", "2|Next|GEARS"}));
  EXPECT_FALSE(readTextLines("zip::" + archive + "//leveldata/none.bin"));
  setArchivePassword(archive, "");
  closeCachedArchives();
  fs::remove_all(dir);
}

// Lines ended by a CR alone read as one line; the caller can tell why.
TEST(Stream, TextLinesTellLoneCarriageReturns) {
  const fs::path file = fs::temp_directory_path() / ("qh-lines-" + std::to_string(::getpid()));
  struct Case {
    std::string text;
    std::size_t lines;
    bool lone;
  };
  for (const Case& c : {Case{"A:1\rB:2\r", 1, true}, Case{"A:1\r\nB:2\r\n", 2, false}, Case{"A:1\nB:2", 2, false},
                        Case{"A:1\r\nB:2\r", 2, false}, Case{"", 0, false}}) {
    SCOPED_TRACE(c.text);
    std::ofstream(file, std::ios::binary) << c.text;
    bool lone = !c.lone;
    const auto lines = readTextLines(file.string(), &lone);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->size(), c.lines);
    EXPECT_EQ(lone, c.lone);
  }
  fs::remove(file);
}

}  // namespace
