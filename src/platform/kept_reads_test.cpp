/*
 * Tests that reads from one registered archive are kept in memory and served again. SetUp writes a
 * password-protected pack holding a picture, a sound and notes into a per-process temp directory.
 * It then registers the pack's password and asks for its reads to be kept. TearDown clears the
 * password, closes cached archives and keeps reads of the suite's own data pack again. The tests
 * check four things: kept results match fresh decodes; copies, other passwords and a changed file
 * are not served as kept; a small budget keeps nothing that does not fit; and later loads still
 * decode correctly.
 */
#include "platform/kept_reads.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/sound.h"
#include "platform/zip_archive.h"
#include "platform/zip_writer.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

// The one password that writePack uses for every entry and that SetUp registers for the pack, so
// entries read back only while it stays registered.
constexpr std::string_view kPassword = "k3pt-pack";

// Each pixel gets a value from x and y (a uint32 multiply that may wrap), so a copy taken from the
// wrong place fails the pixel comparisons; pixel (0,0) is 0x10203040.
Pixmap samplePicture() {
  Pixmap p(7, 5);
  for (int y = 0; y < p.height(); ++y) {
    for (int x = 0; x < p.width(); ++x)
      p.setPixel(x, y, static_cast<std::uint32_t>(0x10203040u * (x + 1) + 0x0A0B0C0Du * y));
  }
  return p;
}

std::vector<std::uint8_t> sampleSound() {
  std::vector<float> pcm(2 * 4000);
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<float>(((i * 7919) % 200) / 100.0 - 1.0) * 0.5f;
  return encodeVorbis(pcm, 2, 8000);
}

class KeptReads : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at once apart; remove_all clears anything a
    // previous run left.
    dir_ = fs::temp_directory_path() / ("qh-kept-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    pack_ = (dir_ / "pack.bnk").string();
    writePack(pack_, "the first notes");
    // The pack is written before its password is registered and before its reads are kept, so
    // keeping starts on the finished file.
    setArchivePassword(pack_, kPassword);
    keepArchiveReads(pack_);
  }
  void TearDown() override {
    setArchivePassword(pack_, "");
    closeCachedArchives();
    fs::remove_all(dir_);
    keepArchiveReads(QH_BUILD_DIR "/data.bnk");  // as the suite keeps it
  }
  static void writePack(const std::string& path, const std::string& notes) {
    ZipWriter zip(path);
    EXPECT_TRUE(zip.addEntry("pictures/tile.png", encodePng(samplePicture()), kPassword));
    EXPECT_TRUE(zip.addEntry("sounds/tone.ogg", sampleSound(), kPassword));
    EXPECT_TRUE(zip.addEntry("notes.txt", notes, kPassword));
    EXPECT_TRUE(zip.finish());
  }
  // The "zip::<archive>//<entry>" form that loadPicture, loadSound and keptReadKey take.
  std::string url(const std::string& entry) const { return "zip::" + pack_ + "//" + entry; }
  std::string notes() const {
    auto bytes = readArchiveEntry(pack_, "notes.txt");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
  }

  fs::path dir_;
  std::string pack_;
};

TEST_F(KeptReads, AKeptLoadGivesWhatAFreshLoadGivesAndEachCallerItsOwnCopy) {
  const std::string picture = url("pictures/tile.png"), sound = url("sounds/tone.ogg");
  std::optional<DecodedPicture> first = loadPicture(picture);
  ASSERT_TRUE(first);
  ASSERT_TRUE(loadSound(sound));
  ASSERT_EQ(notes(), "the first notes");
  const KeptReadsUse use = keptReadsUse();
  EXPECT_EQ(use.pictures, 1u);
  EXPECT_EQ(use.sounds, 1u);
  EXPECT_GE(use.entries, 1u);  // the notes; the picture's and sound's bytes as well
  EXPECT_GT(use.bytes, 0u);

  // The pixels are changed after the first load, and kept is later compared with samplePicture,
  // which shows the kept picture was not the caller's copy.
  first->pixels.setPixel(0, 0, 0x12345678u);  // a caller changing its copy
  std::optional<DecodedPicture> kept = loadPicture(picture);
  // keptReadKey is dereferenced, so this line also requires that the sound's key exists after one
  // load.
  std::optional<DecodedAudio> keptSamples = keptSound(*keptReadKey(sound));
  ASSERT_TRUE(kept && keptSamples);
  EXPECT_EQ(keptReadsUse().bytes, use.bytes) << "a second load keeps nothing more";

  // After stopping, the bytes drop to 0 and no key exists, so the loads below decode from the
  // archive again.
  stopKeepingArchiveReads();
  EXPECT_EQ(keptReadsUse().bytes, 0u);
  EXPECT_FALSE(keptReadKey(picture));
  std::optional<DecodedPicture> fresh = loadPicture(picture);
  std::optional<DecodedAudio> freshSamples = decodeVorbis(*readArchiveEntry(pack_, "sounds/tone.ogg"));
  ASSERT_TRUE(fresh && freshSamples);
  EXPECT_EQ(kept->pixels.pixels(), fresh->pixels.pixels());
  EXPECT_EQ(kept->pixels.pixels(), samplePicture().pixels());
  EXPECT_EQ(kept->hasAlpha, fresh->hasAlpha);
  EXPECT_EQ(keptSamples->samples, freshSamples->samples);
  EXPECT_EQ(keptSamples->channels, freshSamples->channels);
  EXPECT_EQ(keptSamples->sampleRate, freshSamples->sampleRate);
}

TEST_F(KeptReads, OnlyTheKeptArchiveAsItStoodWithItsPasswordIsServed) {
  ASSERT_EQ(notes(), "the first notes");
  ASSERT_TRUE(loadPicture(url("pictures/tile.png")));

  // Another archive, even a copy of the kept one, takes the real path.
  const std::string copy = (dir_ / "copy.bnk").string();
  fs::copy_file(pack_, copy);
  EXPECT_FALSE(keptReadKey("zip::" + copy + "//notes.txt"));
  EXPECT_FALSE(readArchiveEntry(copy, "notes.txt")) << "the copy has no password registered";

  // Another password reads as that password reads.
  setArchivePassword(pack_, "wrong");
  EXPECT_EQ(notes(), "<none>");
  EXPECT_FALSE(loadPicture(url("pictures/tile.png")));
  setArchivePassword(pack_, kPassword);
  EXPECT_EQ(notes(), "the first notes");

  // Damaged in place, same size and file, only its time moved on: refused, never served as kept.
  const auto time = fs::last_write_time(pack_);
  // The whole file is read, every 97th byte from offset 60 to its middle is XORed, and the bytes
  // are written back in place. The size stays the same and only the write time moves one second
  // on.
  std::vector<std::uint8_t> whole(fs::file_size(pack_));
  std::ifstream(pack_, std::ios::binary)
      .read(reinterpret_cast<char*>(whole.data()), static_cast<std::streamsize>(whole.size()));
  std::vector<std::uint8_t> damaged = whole;
  for (std::size_t i = 60; i < damaged.size() / 2; i += 97) damaged[i] ^= 0x5A;
  std::ofstream(pack_, std::ios::binary | std::ios::in | std::ios::out)
      .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
  fs::last_write_time(pack_, time + std::chrono::seconds(1));
  EXPECT_FALSE(keptReadKey(url("pictures/tile.png")));
  EXPECT_FALSE(loadPicture(url("pictures/tile.png")));

  // Written again with other content: the new content.
  writePack(pack_, "the second, longer notes");
  EXPECT_EQ(notes(), "the second, longer notes");
}

TEST_F(KeptReads, NothingIsKeptBeyondTheBudget) {
  // A budget of exactly the decoded pixels: 7 × 5 pixels × 4 bytes = 140 bytes.
  const std::size_t pictureBytes = samplePicture().pixels().size() * sizeof(std::uint32_t);
  keepArchiveReads(pack_, pictureBytes);
  ASSERT_TRUE(loadPicture(url("pictures/tile.png")));  // its bytes are kept first, leaving no room for its pixels
  ASSERT_TRUE(loadSound(url("sounds/tone.ogg")));
  const KeptReadsUse use = keptReadsUse();
  EXPECT_LE(use.bytes, pictureBytes);
  EXPECT_EQ(use.pictures + use.sounds, 0u);
  EXPECT_EQ(loadPicture(url("pictures/tile.png"))->pixels.pixels(), samplePicture().pixels());
}

}  // namespace
