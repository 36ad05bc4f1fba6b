/*
 * Decodes PNG and JPEG bytes into pixmaps of 0xAARRGGBB words and encodes pixmaps as PNG.
 * decodePicture picks the decoder by the leading signature bytes; decodePictureOf adds an error
 * message naming the source; loadPicture first asks the kept-reads store, then reads and decodes
 * the file and keeps what decoded. Both decoders refuse zero or oversized sides before allocating
 * pixels. libpng's simplified interface writes words straight into the pixmap, while libjpeg's
 * fatal errors come back through setjmp and longjmp.
 */
#include "platform/image_codec.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/kept_reads.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace platform {
namespace {

// Taking long long lets the libraries' unsigned dimensions compare without becoming negative ints.
bool sizeAcceptable(long long w, long long h) { return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide; }

// The byte order of one 0xAARRGGBB word in memory.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr png_uint_32 kPngWordFormat = PNG_FORMAT_ARGB;
#else
// On a little-endian machine a 0xAARRGGBB word is stored as the bytes B, G, R, A, so asking libpng
// for BGRA fills the words directly.
constexpr png_uint_32 kPngWordFormat = PNG_FORMAT_BGRA;
#endif

}  // namespace

std::optional<DecodedPicture> decodePng(std::span<const std::uint8_t> bytes) {
  png_image image;
  // The simplified interface requires a zeroed structure with the version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (!sizeAcceptable(image.width, image.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  DecodedPicture out;
  // Read from the file's own format before that format is replaced by the word layout below.
  out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = kPngWordFormat;
  out.pixels = Pixmap(static_cast<int>(image.width), static_cast<int>(image.height), Pixmap::Unfilled{});
  // A row stride of 0 makes libpng use rows packed to the width, which is how Pixmap stores them.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

std::vector<std::uint8_t> encodePng(const Pixmap& pixmap) {
  if (pixmap.empty()) return {};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(pixmap.width());
  image.height = static_cast<png_uint_32>(pixmap.height());
  image.format = kPngWordFormat;
  png_alloc_size_t size = 0;
  // The first call only measures; the second writes into a buffer of that size.
  if (!png_image_write_get_memory_size(image, size, 0, pixmap.data(), 0, nullptr)) return {};
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixmap.data(), 0, nullptr)) return {};
  // The written size may be below the measured one.
  out.resize(size);
  return out;
}

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// decoder. Everything the decoder owns lives in this heap block so that nothing held only in
// registers is lost by the jump.
struct JpegJob {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  std::jmp_buf jump;
  DecodedPicture out;
  std::vector<std::uint8_t> row;
};

[[noreturn]] void jpegErrorExit(j_common_ptr info) {
  // client_data points at the JpegJob, set in decodeJpeg.
  auto* job = reinterpret_cast<JpegJob*>(info->client_data);
  std::longjmp(job->jump, 1);
}

// Swallows libjpeg's warning and trace messages.
void jpegQuiet(j_common_ptr, int) {}

}  // namespace

std::optional<DecodedPicture> decodeJpeg(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  auto job = std::make_unique<JpegJob>();
  // The block stays owned by `job`, which is declared before setjmp, so it is freed on every
  // return, including the one after a jump.
  JpegJob* const j = job.get();
  j->info.err = jpeg_std_error(&j->error);
  j->error.error_exit = jpegErrorExit;
  j->error.emit_message = jpegQuiet;
  jpeg_create_decompress(&j->info);
  j->info.client_data = j;
  // Every fatal libjpeg error from here on resumes at this point with a non-zero value; the
  // decompressor is destroyed and nothing is returned.
  if (setjmp(j->jump)) {
    jpeg_destroy_decompress(&j->info);
    return std::nullopt;
  }
  jpeg_mem_src(&j->info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // TRUE requires an image, so a stream holding only tables raises a fatal error.
  jpeg_read_header(&j->info, TRUE);
#ifdef JCS_EXTENSIONS
  // The libjpeg-turbo extended colour spaces write four bytes per pixel with alpha 0xFF in the
  // word layout, so scanlines go straight into pixmap rows.
  const bool direct = true;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  j->info.out_color_space = JCS_EXT_ARGB;
#else
  j->info.out_color_space = JCS_EXT_BGRA;
#endif
#else
  const bool direct = false;
  // Plain libjpeg gives three-byte RGB rows, packed into words below.
  j->info.out_color_space = JCS_RGB;
#endif
  jpeg_start_decompress(&j->info);
  // The output size is only known once decompression has started.
  if (!sizeAcceptable(j->info.output_width, j->info.output_height)) {
    jpeg_destroy_decompress(&j->info);
    return std::nullopt;
  }
  const int w = static_cast<int>(j->info.output_width);
  const int h = static_cast<int>(j->info.output_height);
  j->out.pixels = Pixmap(w, h, Pixmap::Unfilled{});
  j->row.resize(static_cast<std::size_t>(w) * j->info.output_components);
  while (j->info.output_scanline < j->info.output_height) {
    const int y = static_cast<int>(j->info.output_scanline);
    JSAMPROW target =
        direct ? reinterpret_cast<JSAMPROW>(j->out.pixels.data() + static_cast<std::size_t>(y) * w) : j->row.data();
    jpeg_read_scanlines(&j->info, &target, 1);
    if (!direct) {
      std::uint32_t* line = j->out.pixels.data() + static_cast<std::size_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* p = &j->row[static_cast<std::size_t>(x) * 3];
        // An RGB of (40, 120, 200) becomes 0xFF2878C8.
        line[x] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      }
    }
  }
  jpeg_finish_decompress(&j->info);
  jpeg_destroy_decompress(&j->info);
  // JPEG carries no transparency.
  j->out.hasAlpha = false;
  return std::move(j->out);
}

std::optional<DecodedPicture> decodePicture(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return decodePng(bytes);
  // A JPEG starts with FF D8 followed by the FF of the next marker.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJpeg(bytes);
  return std::nullopt;
}

std::optional<DecodedPicture> decodePictureOf(std::string_view url, std::span<const std::uint8_t> bytes) {
  std::optional<DecodedPicture> decoded = decodePicture(bytes);
  if (!decoded) {
    platform::printError(
        "Quillhaven: Glimmerlore: the picture %.*s cannot be decoded (%zu bytes, not a whole PNG or "
        "JPEG picture); it is left out.",
        static_cast<int>(url.size()), url.data(), bytes.size());
  }
  return decoded;
}

std::optional<DecodedPicture> loadPicture(std::string_view url) {
  // Only URLs of the kept archive have a key; a kept picture is returned without reading the file.
  const std::optional<std::string> key = keptReadKey(url);
  if (key) {
    if (auto kept = keptPicture(*key)) return kept;
  }
  auto bytes = loadFileIntoMemory(url);
  if (!bytes) return std::nullopt;
  std::optional<DecodedPicture> decoded = decodePictureOf(url, *bytes);
  // Only pictures that decoded are kept, so a bad entry is read and reported again on a later
  // load.
  if (decoded && key) keepPicture(*key, *decoded);
  return decoded;
}

}  // namespace platform
