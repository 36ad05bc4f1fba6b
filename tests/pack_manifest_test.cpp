// Checks the built content pack against content/manifest.tsv: every asset the game names is in
// data.bnk (or beside the executable), every archive entry is encrypted, and each asset loads through
// the game's own readers with the frame layout the game cuts it with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio_decode.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/image_codec.h"
#include "platform/secrets.h"
#include "platform/zip_archive.h"
#include "ui/bitmap_font.h"

namespace {

// The build folder comes from the build system as `QH_BUILD_DIR`; the archive every test reads is
// `data.bnk` inside it.
const std::string kBuildDir = QH_BUILD_DIR;
const std::string kArchive = kBuildDir + "/data.bnk";

// One row of the manifest. Cell sizes of 0 mean the asset is not cut into a strip, and `frames`
// stays 1 when the row gives no fifth column. `line` is the row's 1-based line in the file,
// counting blank and comment lines, so failure messages point at the right line.
struct ManifestLine {
  std::string path, kind;
  int cellWidth = 0, cellHeight = 0, frames = 1;
  int line = 0;
};

// Missing columns keep the defaults, and a non-numeric size column makes `std::stoi` throw. If the
// file cannot be opened, the result is empty, which `ManifestIsWellFormed` reports. For example,
// "x.png\timage\t32\t48\t4" gives cells of 32 x 48 and 4 frames.
std::vector<ManifestLine> readManifest() {
  std::ifstream in(std::string(QH_SOURCE_DIR) + "/content/manifest.tsv");
  std::vector<ManifestLine> out;
  std::string text;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // Blank lines and '#' comments are skipped, but they were already counted in `number`.
    if (text.empty() || text[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream ss(text);
    for (std::string f; std::getline(ss, f, '\t');) fields.push_back(f);
    ManifestLine m;
    m.line = number;
    m.path = fields.size() > 0 ? fields[0] : "";
    m.kind = fields.size() > 1 ? fields[1] : "";
    if (fields.size() > 2) m.cellWidth = std::stoi(fields[2]);
    if (fields.size() > 3) m.cellHeight = std::stoi(fields[3]);
    if (fields.size() > 4) m.frames = std::stoi(fields[4]);
    out.push_back(m);
  }
  return out;
}

// This is the "zip::<archive>//<entry>" form the loaders below are given for an entry inside
// `data.bnk`.
std::string url(const std::string& entry) { return "zip::" + kArchive + "//" + entry; }

// Little-endian read of b[at..at+3]; the caller keeps `at + 3` in range. The top byte is widened
// to 32 bits before the shift by 24, because a promoted `int` holding 0x80 or more would overflow.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Names and general-purpose flags of every entry, read from the central directory.
std::vector<std::pair<std::string, std::uint16_t>> centralDirectory(const std::vector<std::uint8_t>& zip) {
  std::vector<std::pair<std::string, std::uint16_t>> out;
  // 22 bytes is the end-of-central-directory record with no archive comment. Scanning back from
  // there finds its signature even when a comment follows it.
  if (zip.size() < 22) return out;
  std::size_t eocd = zip.size() - 22;
  while (eocd > 0 && le32(zip, eocd) != 0x06054b50) --eocd;
  // The backward scan stops at 0 without a match when no record exists, so the signature is
  // checked again there.
  if (le32(zip, eocd) != 0x06054b50) return out;
  // Offset 10 of the record holds the total entry count, and offset 16 holds where the central
  // directory starts.
  std::size_t count = le16(zip, eocd + 10);
  std::size_t at = le32(zip, eocd + 16);
  // The walk ends after `count` entries, at a 46-byte header that would run past the end, or at a
  // record lacking the central header signature.
  for (std::size_t i = 0; i < count && at + 46 <= zip.size() && le32(zip, at) == 0x02014b50; ++i) {
    std::uint16_t flags = le16(zip, at + 8);
    // Each central header is 46 fixed bytes followed by the name, extra field and comment, whose
    // lengths sit at offsets 28, 30 and 32.
    std::size_t nameLength = le16(zip, at + 28), extra = le16(zip, at + 30), comment = le16(zip, at + 32);
    out.emplace_back(std::string(zip.begin() + at + 46, zip.begin() + at + 46 + nameLength), flags);
    at += 46 + nameLength + extra + comment;
  }
  return out;
}

class PackManifest : public ::testing::Test {
 protected:
  // Each test starts with the real password set. `EveryArchiveEntryIsEncrypted` changes it and
  // puts it back.
  void SetUp() override { platform::setArchivePassword(kArchive, platform::dataArchivePassword()); }
};

TEST_F(PackManifest, ManifestIsWellFormed) {
  const std::set<std::string> kinds = {"image", "background", "font",    "bmp", "sound",
                                       "music", "text",       "effects", "icon"};
  std::set<std::string> paths;
  auto manifest = readManifest();
  ASSERT_FALSE(manifest.empty());
  for (const auto& m : manifest) {
    EXPECT_TRUE(kinds.count(m.kind)) << "line " << m.line << ": unknown kind '" << m.kind << "'";
    // `insert` returns false as its second value when the path was already listed.
    EXPECT_TRUE(paths.insert(m.path).second) << "line " << m.line << ": " << m.path << " is listed twice";
    // Cell width and height are given together or not at all, and the frame count is at least 1.
    EXPECT_TRUE((m.cellWidth > 0) == (m.cellHeight > 0) && m.frames > 0) << "line " << m.line;
  }
}

TEST_F(PackManifest, EveryArchiveEntryIsEncrypted) {
  auto bytes = platform::loadFileIntoMemory(kArchive);
  ASSERT_TRUE(bytes) << "no data.bnk in " << kBuildDir;
  auto entries = centralDirectory(*bytes);
  ASSERT_FALSE(entries.empty());
  // Bit 0 of the general-purpose flags marks an entry as encrypted.
  for (const auto& [name, flags] : entries) EXPECT_TRUE(flags & 1) << name << " is stored without the password";

  // Without the password no entry reads; with it, it does.
  const std::string first = entries.front().first;
  // An empty password, then a wrong one, must each fail to read. The real password is set last so
  // the read succeeds and later reads in this process work.
  platform::setArchivePassword(kArchive, "");
  EXPECT_FALSE(platform::readArchiveEntry(kArchive, first));
  platform::setArchivePassword(kArchive, "not the password");
  EXPECT_FALSE(platform::readArchiveEntry(kArchive, first));
  platform::setArchivePassword(kArchive, platform::dataArchivePassword());
  EXPECT_TRUE(platform::readArchiveEntry(kArchive, first));
}

TEST_F(PackManifest, EveryAssetLoadsThroughTheGamesReaders) {
  for (const auto& m : readManifest()) {
    SCOPED_TRACE("manifest line " + std::to_string(m.line) + ": " + m.path);
    if (m.kind == "image") {
      platform::ImagePtr image = m.cellWidth > 0
                                     ? platform::loadImageStrip(url(m.path), m.cellWidth, m.cellHeight, 0, m.frames)
                                     : platform::loadImage(url(m.path));
      ASSERT_TRUE(image);
      EXPECT_EQ(image->frameCount(), m.frames);
      if (m.cellWidth > 0) {
        // With a strip, the image's width is one cell's width, not the whole source's.
        EXPECT_EQ(image->width(), m.cellWidth);
      }
    } else if (m.kind == "background") {
      auto bytes = platform::loadFileIntoMemory(url(m.path));
      ASSERT_TRUE(bytes);
      auto picture = platform::decodePicture(*bytes);
      ASSERT_TRUE(picture);
      int w = picture->pixels.width(), h = picture->pixels.height();
      // A background must be whole 128-pixel tiles. For example, 1024 x 768 gives 8 x 6 = 48
      // tiles, the frame count expected below.
      EXPECT_TRUE(w % 128 == 0 && h % 128 == 0 && w >= 128 && h >= 128) << w << "x" << h;
      auto tiles = platform::loadImageStrip(url(m.path), 128, 128, 0, (w / 128) * (h / 128));
      ASSERT_TRUE(tiles);
      EXPECT_EQ(tiles->frameCount(), (w / 128) * (h / 128));
    } else if (m.kind == "font") {
      ui::BitmapFont font;
      // A font is a pair of entries, `<path>.png` and `<path>.ini`, that share the manifest path.
      font.Font_LoadImage(url(m.path + ".png"));
      font.Font_LoadINIFile(url(m.path + ".ini"));
      EXPECT_GT(font.blockSize, 0);
      // This covers printable ASCII from '!' (33) to '~' (126); the space is left out.
      for (char32_t c = 33; c <= 126; ++c) {
        EXPECT_TRUE(font.hasGlyph(c)) << "no glyph for '" << static_cast<char>(c) << "'";
        platform::ImagePtr glyph = font.glyphImage(c);
        if (glyph) {
          EXPECT_EQ(glyph->height(), font.blockSize);
        }
      }
      EXPECT_GT(font.StringWidth("Quillhaven"), 0);
    } else if (m.kind == "bmp") {
      // Copied to the desktop byte for byte: a plain 24-bit BMP a desktop can show.
      auto bytes = platform::loadFileIntoMemory(url(m.path));
      ASSERT_TRUE(bytes);
      // 54 bytes is the 14-byte file header plus the 40-byte info header.
      ASSERT_GE(bytes->size(), 54u);
      EXPECT_EQ((*bytes)[0], 'B');
      EXPECT_EQ((*bytes)[1], 'M');
      // Offset 2 holds the file size, offset 28 the bits per pixel, and offsets 18 and 22 the
      // signed width and height. A negative height is rejected by the checks below.
      EXPECT_EQ(le32(*bytes, 2), bytes->size());
      EXPECT_EQ(le16(*bytes, 28), 24);
      auto w = static_cast<std::int32_t>(le32(*bytes, 18)), h = static_cast<std::int32_t>(le32(*bytes, 22));
      EXPECT_GT(w, 0);
      EXPECT_GT(h, 0);
      // "s" pictures suit 4:3 and 5:4 screens, "w" pictures wide ones.
      bool square = m.path.size() > 5 && m.path[m.path.size() - 5] == 's';
      if (square) {
        // The width may be at most 4:3 of the height, give or take 4. For 1024 x 768: 3072 <=
        // 3076. For 1280 x 1024: 3840 <= 4100. A wide 1920 x 1080 fails here (5760 > 4324) and
        // passes the other branch.
        EXPECT_LE(w * 3, h * 4 + 4);
      } else {
        EXPECT_GT(w * 3, h * 4);
      }
    } else if (m.kind == "sound" || m.kind == "music") {
      auto bytes = platform::loadFileIntoMemory(url(m.path));
      ASSERT_TRUE(bytes);
      auto audio = platform::decodeVorbis(*bytes);
      ASSERT_TRUE(audio);
      EXPECT_FALSE(audio->samples.empty());
    } else if (m.kind == "text") {
      auto bytes = platform::loadFileIntoMemory(url(m.path));
      ASSERT_TRUE(bytes);
      EXPECT_FALSE(bytes->empty());
    } else if (m.kind == "effects") {
      // Beside the executable, a plain zip holding the effect description.
      std::string archive = kBuildDir + "/" + m.path;
      auto names = platform::archiveEntryNames(archive);
      ASSERT_FALSE(names.empty()) << archive;
      EXPECT_TRUE(platform::archiveHasEntry(archive, "DATA.XML"));
      // Reading the first entry shows the zip opens without any password being set for it.
      EXPECT_TRUE(platform::readArchiveEntry(archive, names.front()));
    } else if (m.kind == "icon") {
      auto bytes = platform::loadFileIntoMemory(kBuildDir + "/" + m.path);
      ASSERT_TRUE(bytes);
      auto picture = platform::decodePng(*bytes);
      ASSERT_TRUE(picture);
      EXPECT_GE(picture->pixels.width(), 32);
    }
  }
}

// The builder run again into another folder from the same cache gives the same archive byte for
// byte, and a run with nothing changed leaves every output file untouched.
TEST(PackBuilder, RebuildIsIdenticalAndWritesNothingWhenNothingChanged) {
  namespace fs = std::filesystem;
  // The process id keeps concurrent runs apart, and `remove_all` clears anything a previous run
  // left behind.
  fs::path out = fs::temp_directory_path() / ("qh-pack-rerun-" + std::to_string(::getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  // The builder and cache of the build that made the pack (this one, or the one it shares the pack of).
  const std::string packBuild = QH_PACK_BUILD_DIR;
  // The builder's output goes to `log.txt` in the output folder. Every run rewrites that file, so
  // the timestamp check leaves it out.
  std::string command = packBuild + "/qh-packbuilder --content " + std::string(QH_SOURCE_DIR) + "/content --out " +
                        out.string() + " --cache " + packBuild + "/pack-cache > " + (out / "log.txt").string() +
                        " 2>&1";
  // `std::system` returns 0 when the builder exits successfully.
  ASSERT_EQ(std::system(command.c_str()), 0);
  auto fresh = platform::loadFileIntoMemory((out / "data.bnk").string());
  auto built = platform::loadFileIntoMemory(kArchive);
  ASSERT_TRUE(fresh && built);
  EXPECT_TRUE(*fresh == *built) << "the same sources gave a different data.bnk";

  // Each output file's modification time is recorded before the second run.
  std::vector<std::pair<fs::path, fs::file_time_type>> times;
  for (const auto& entry : fs::recursive_directory_iterator(out))
    if (entry.is_regular_file() && entry.path().filename() != "log.txt")
      times.emplace_back(entry.path(), entry.last_write_time());
  ASSERT_FALSE(times.empty());
  // The second run is the identical command over unchanged sources, so every recorded file must
  // keep its time.
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const auto& [path, time] : times) EXPECT_EQ(fs::last_write_time(path), time) << path << " was rewritten";
  fs::remove_all(out);
}

}  // namespace
