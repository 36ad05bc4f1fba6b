/*
 * GoogleTest cases for the codec, the pixmap helpers and image building. The codec cases
 * round-trip PNG through memory and a file, refuse truncated, damaged and foreign data, and count
 * the decode error messages on standard error. The pixmap cases check regions and pastes past
 * every edge, resizing and copy semantics. The image cases check strip cutting and its refusals,
 * the auto-centre switch, the mask colour and frame locking. cellSheet gives each cell a colour
 * that tells which cell a pixel came from; makeJpeg builds JPEGs with libjpeg's compressor. Tests
 * that change the global switch or mask colour set them themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <jpeglib.h>

#include "platform/image.h"
#include "services/user_files_test_support.h"
#include "platform/image_codec.h"
#include "platform/pixmap.h"

namespace platform {
namespace {

// A sheet of 4 x 2 cells of 8 x 6 pixels; cell c is filled with 0xFF000000 | (c + 1) * 0x10.
Pixmap cellSheet() {
  // Cell index is x / 8 + (y / 6) * 4, so pixel (28, 10) lies in cell 7 and holds 0xFF000080.
  Pixmap sheet(32, 12);
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) sheet.setPixel(x, y, 0xFF000000u | ((x / 8 + (y / 6) * 4 + 1) * 0x10));
  return sheet;
}

// A path in a folder of the temporary folder, of this process alone, removed when the tests end.
std::string tempPath(const char* name) {
  // Static, so every test in the process shares the one folder.
  static const app::testing_support::TempFolder folder;
  return folder.str() + name;
}

TEST(PixmapCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
  Pixmap p(7, 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x)
      p.setPixel(x, y, (static_cast<std::uint32_t>(x * 36) << 24) | (y * 50u << 16) | (x * 30u << 8) | 0x5A);
  const std::vector<std::uint8_t> png = encodePixmapPng(p);
  ASSERT_FALSE(png.empty());
  auto back = decodePicture(png);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->hasAlpha);
  EXPECT_EQ(back->pixels.pixels(), p.pixels());

  const std::string path = tempPath("roundtrip.png");
  ASSERT_TRUE(savePixmapPng(p, path));
  auto loaded = loadPixmap(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->pixels(), p.pixels());
  std::remove(path.c_str());
}

TEST(PixmapCodec, MissingDamagedAndForeignDataGiveNothing) {
  EXPECT_FALSE(loadPixmap(tempPath("does-not-exist.png")));
  EXPECT_FALSE(loadImage(tempPath("does-not-exist.png")));
  std::vector<std::uint8_t> png = encodePixmapPng(Pixmap(16, 16, 0xFF112233u));
  // Half a PNG keeps the signature, so decodePng is reached and must fail.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
  EXPECT_FALSE(decodePicture(truncated));
  // A start-of-image marker and part of an APP0 header with no picture behind it.
  std::vector<std::uint8_t> jpegHeaderOnly = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
  EXPECT_FALSE(decodePicture(jpegHeaderOnly));
  // BM matches neither signature.
  EXPECT_FALSE(decodePicture(std::vector<std::uint8_t>{'B', 'M', 0, 0}));
  EXPECT_TRUE(encodePixmapPng(Pixmap()).empty());
  EXPECT_FALSE(savePixmapPng(Pixmap(), tempPath("empty.png")));

  // A file that is read but does not decode is named by each loader; a missing one is the
  // caller's to report.
  const std::string cut = tempPath("cut.png");
  {
    std::FILE* f = std::fopen(cut.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(truncated.data(), 1, truncated.size(), f);
    std::fclose(f);
  }
  // Standard error is captured so the messages of the loaders below can be counted.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(loadPixmap(cut));
  EXPECT_FALSE(loadImage(cut));
  EXPECT_FALSE(loadImageStrip(cut, 4, 4, 0, 1));
  EXPECT_FALSE(loadImage(tempPath("does-not-exist.png")));
  const std::string said = testing::internal::GetCapturedStderr();
  int named = 0;
  for (std::size_t at = said.find("the picture " + cut + " cannot be decoded"); at != std::string::npos;
       at = said.find("the picture " + cut + " cannot be decoded", at + 1))
    ++named;
  // loadPixmap, loadImage and loadImageStrip report once each; the missing file adds no message.
  EXPECT_EQ(named, 3) << said;
  EXPECT_EQ(said.find("does-not-exist"), std::string::npos);
  std::remove(cut.c_str());
}

// A w x h JPEG of one colour, the left half replaced by magenta.
std::vector<std::uint8_t> makeJpeg(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer; it is copied and then freed with std::free.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(w);
  info.image_height = static_cast<JDIMENSION>(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // Quality 100 keeps colours within the ±3 the decode test allows.
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    const bool left = x < w / 2;
    row[x * 3] = left ? 255 : r;
    row[x * 3 + 1] = left ? 0 : g;
    row[x * 3 + 2] = left ? 255 : b;
  }
  // Every scanline repeats the same row.
  while (info.next_scanline < info.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&info, &p, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<std::uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

TEST(PixmapCodec, JpegDecodesOpaqueAndDamagedJpegIsRefused) {
  const std::vector<std::uint8_t> jpeg = makeJpeg(32, 16, 40, 120, 200);
  auto decoded = decodePicture(jpeg);
  ASSERT_TRUE(decoded);
  EXPECT_FALSE(decoded->hasAlpha);
  ASSERT_EQ(decoded->pixels.width(), 32);
  // x = 28 lies in the right half, 12 pixels away from the magenta edge at x = 16.
  const std::uint32_t p = decoded->pixels.pixel(28, 8);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 40, 3);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 120, 3);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 200, 3);
  // The first 200 bytes are kept and the rest is overwritten with 0xFF at the original length.
  std::vector<std::uint8_t> damaged(jpeg.begin(), jpeg.begin() + 200);
  damaged.resize(jpeg.size(), 0xFF);
  EXPECT_FALSE(decodePicture(std::span(jpeg.data(), 100)));
  (void)decodePicture(damaged);  // must not crash, whatever it gives
}

TEST(PixmapOps, RegionPasteAndResize) {
  Pixmap sheet = cellSheet();
  // Only the 4 x 2 corner at (28, 10) lies in the sheet, and it falls in cell 7.
  Pixmap r = pixmapRegion(sheet, 28, 10, 8, 4);  // hangs over the right and bottom edges
  EXPECT_EQ(r.pixel(0, 0), 0xFF000080u);
  EXPECT_EQ(r.pixel(4, 0), 0u);
  EXPECT_EQ(r.pixel(0, 2), 0u);
  // Only region pixel (2, 1) maps into the sheet, onto (0, 0).
  const Pixmap left = pixmapRegion(sheet, -2, -1, 3, 2);  // hangs over the left and top edges
  EXPECT_EQ(left.pixel(1, 0), 0u);
  EXPECT_EQ(left.pixel(2, 1), sheet.pixel(0, 0));
  for (int x : {-20, sheet.width() + 1}) {  // wholly beside the source: transparent, of its size
    const Pixmap beside = pixmapRegion(sheet, x, 0, 5, 3);
    EXPECT_EQ(beside.pixels(), Pixmap(5, 3).pixels()) << x;
  }

  Pixmap base(4, 4, 0xFFFFFFFFu);
  pastePixmap(base, Pixmap(2, 2, 0u), 9, 0);  // wholly beside the target: nothing changes
  pastePixmap(base, Pixmap(2, 2, 0u), -5, 0);
  EXPECT_EQ(base.pixels(), Pixmap(4, 4, 0xFFFFFFFFu).pixels());
  // Only source pixel (1, 0) lands on the target, at (0, 3), and it replaces the pixel without
  // blending.
  pastePixmap(base, Pixmap(2, 2, 0x00000000u), -1, 3);  // alpha 0 replaces too; off-edge parts skipped
  EXPECT_EQ(base.pixel(0, 3), 0u);
  EXPECT_EQ(base.pixel(1, 3), 0xFFFFFFFFu);
  EXPECT_EQ(base.pixel(0, 2), 0xFFFFFFFFu);

  Pixmap two(2, 1);
  two.setPixel(0, 0, 0xFF000000u);
  two.setPixel(1, 0, 0xFFC8C8C8u);
  Pixmap wide = resizePixmap(two, 4, 2);
  ASSERT_EQ(wide.width(), 4);
  EXPECT_EQ(wide.pixel(0, 0), 0xFF000000u);  // edges keep the edge colour
  EXPECT_EQ(wide.pixel(3, 1), 0xFFC8C8C8u);
  EXPECT_EQ(wide.pixel(1, 0), 0xFF323232u);  // a quarter of the way: 50
  EXPECT_TRUE(resizePixmap(two, 0, 3).empty());
  EXPECT_EQ(resizePixmap(Pixmap(), 3, 2).pixels(), Pixmap(3, 2).pixels());  // nothing to sample: transparent
}

TEST(PixmapOps, ACopyIsWholeAndItsOwnWhateverItReplaces) {
  const Pixmap sheet = cellSheet();
  // An empty target, one of another size and one of the same size must each end up a full copy.
  for (Pixmap target : {Pixmap(), Pixmap(3, 2, 7u), Pixmap(sheet.width(), sheet.height(), 7u)}) {
    target = sheet;
    EXPECT_EQ(target.width(), sheet.width());
    EXPECT_EQ(target.height(), sheet.height());
    EXPECT_EQ(target.pixels(), sheet.pixels());
    Pixmap copy(target);
    copy.setPixel(0, 0, 1u);
    EXPECT_EQ(target.pixel(0, 0), sheet.pixel(0, 0));
    copy = Pixmap(2, 2, 5u);
    EXPECT_EQ(copy.pixels(), Pixmap(2, 2, 5u).pixels());
    Pixmap moved(std::move(copy));
    EXPECT_EQ(moved.pixels(), Pixmap(2, 2, 5u).pixels());
    EXPECT_TRUE(copy.pixels().empty());  // NOLINT(bugprone-use-after-move): a moved-from buffer holds nothing
  }
}

TEST(ImageStrip, CutsCellsLeftToRightThenDownFromTheFirstCell) {
  setAutoCentreHandle(false);
  // ImageFlags{2} is Filtered alone, so no masking; cells 2 to 6 give frame k the colour (k + 3) *
  // 0x10.
  ImagePtr strip = imageStripFromPixmap(cellSheet(), 8, 6, 2, 5, ImageFlags{2});
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->frameCount(), 5);
  EXPECT_EQ(imageWidth(strip), 8);
  EXPECT_EQ(imageHeight(strip), 6);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(strip->framePixels(k).pixel(3, 3), 0xFF000000u | ((k + 3) * 0x10)) << k;
  EXPECT_EQ(strip->handleX(), 0);

  // Cells past the sheet, non-positive sizes and negative starts give none.
  struct Case {
    int w, h, first, count;
  };
  // Cell 8 is past the eight cells; 33 is wider than the 32-pixel sheet; then a zero width, a
  // negative start and a zero count.
  for (Case c : {Case{8, 6, 2, 7}, Case{33, 6, 0, 1}, Case{0, 6, 0, 1}, Case{8, 6, -1, 2}, Case{8, 6, 0, 0}}) {
    EXPECT_FALSE(imageStripFromPixmap(cellSheet(), c.w, c.h, c.first, c.count))
        << c.w << " " << c.first << " " << c.count;
  }
  // All eight cells exactly.
  EXPECT_TRUE(imageStripFromPixmap(cellSheet(), 8, 6, 0, 8));

  // The same strip from a file.
  const std::string path = tempPath("sheet.png");
  ASSERT_TRUE(savePixmapPng(cellSheet(), path));
  ImagePtr fromFile = loadImageStrip(path, 8, 6, 2, 5, ImageFlags{2});
  std::remove(path.c_str());
  ASSERT_TRUE(fromFile);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(fromFile->framePixels(k).pixels(), strip->framePixels(k).pixels()) << k;
}

TEST(ImageHandle, AutoCentreSwitchIsReadAtCreationAndHandlesPersist) {
  // The centred image keeps its handle after the switch is turned off.
  setAutoCentreHandle(true);
  ImagePtr centred = imageFromPixmap(Pixmap(10, 7, 0xFFFFFFFFu));
  setAutoCentreHandle(false);
  ImagePtr plain = imageFromPixmap(Pixmap(10, 7, 0xFFFFFFFFu));
  EXPECT_FLOAT_EQ(centred->handleX(), 5.0f);
  EXPECT_FLOAT_EQ(centred->handleY(), 3.5f);
  EXPECT_EQ(plain->handleX(), 0);
  // A handle may lie outside the frame.
  setImageHandle(plain, 64, 29);
  EXPECT_EQ(plain->handleX(), 64);
  midHandleImage(plain);
  EXPECT_FLOAT_EQ(plain->handleY(), 3.5f);
  // None images are accepted everywhere and answer 0.
  ImagePtr none;
  setImageHandle(none, 1, 1);
  midHandleImage(none);
  EXPECT_EQ(imageWidth(none), 0);
  EXPECT_EQ(imageFrameCount(none), 0);
  EXPECT_EQ(lockImage(none), nullptr);
}

TEST(ImageMask, MaskColourAppliesToOpaquePicturesOnlyAndCarriesOver) {
  setMaskColor(255, 0, 255);
  Pixmap opaque(2, 1, 0xFFFF00FFu);
  opaque.setPixel(1, 0, 0xFF102030u);
  ImagePtr masked = imageFromPixmap(opaque);  // default flags include masking
  EXPECT_EQ(masked->framePixels(0).pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(masked->framePixels(0).pixel(1, 0), 0xFF102030u);
  // Without the Masked flag the magenta pixel stays.
  ImagePtr unmasked = imageFromPixmap(opaque, ImageFlags::Filtered);
  EXPECT_EQ(unmasked->framePixels(0).pixel(0, 0), 0xFFFF00FFu);

  Pixmap withAlpha = opaque;
  // One non-opaque pixel makes the whole picture keep its pixels.
  withAlpha.setPixel(1, 0, 0x80102030u);  // a picture with its own alpha keeps it
  EXPECT_EQ(imageFromPixmap(withAlpha)->framePixels(0).pixel(0, 0), 0xFFFF00FFu);

  // Decoded pictures: an RGB PNG has no alpha, so the mask applies.
  auto png = encodePixmapPng(opaque);
  ImagePtr fromPng = loadImageFromMemory(png);
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(fromPng->framePixels(0).pixel(0, 0) >> 24, 0u);
  // Puts back black so later tests see the starting mask colour.
  setMaskColor(0, 0, 0);
}

TEST(ImageLock, PaintedFramesKeepTheirPixelsAndOutOfRangeFramesAreRefused) {
  // Frames start transparent, as frame 0 shows below.
  ImagePtr img = createImage(4, 4, 2);
  ASSERT_TRUE(img);
  Pixmap* p = lockImage(img, 1);
  ASSERT_NE(p, nullptr);
  p->setPixel(2, 2, 0xFFABCDEFu);
  unlockImage(img, 1);
  EXPECT_EQ(img->framePixels(1).pixel(2, 2), 0xFFABCDEFu);
  EXPECT_EQ(img->framePixels(0).pixel(2, 2), 0u);
  EXPECT_EQ(lockImage(img, 2), nullptr);
  EXPECT_EQ(lockImage(img, -1), nullptr);
  EXPECT_FALSE(createImage(0, 4));
}

}  // namespace
}  // namespace platform
