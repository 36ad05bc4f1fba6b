/*
 * Turns pictures into file bytes and back for the pack builder. PNG goes through the platform
 * codec. 24-bit uncompressed BMP is written and read by hand with little-endian helpers. JPEG is
 * written by libjpeg into a memory buffer. BMP and JPEG carry no alpha, so every pixel is first
 * flattened over black by rgbOverBlack. resized scales a premultiplied Canvas in two separable
 * passes: horizontal into an intermediate canvas, then vertical, each using per-output weight
 * lists from areaTaps.
 */
#include "art/codecs.h"

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/image_codec.h"

namespace art {

namespace {

// Least significant byte first, as BMP stores its fields.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(v & 255);
  out.push_back((v >> 8) & 255);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
std::uint32_t get32(std::span<const std::uint8_t> b, std::size_t at) {
  // The top byte is widened before the 24-bit shift. A uint8_t promotes to int, and 255 shifted by
  // 24 would overflow it.
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

// Straight colour over black, as 8-bit RGB.
void rgbOverBlack(std::uint32_t argb, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  std::uint32_t a = argb >> 24;
  // Multiplying by alpha composites the straight colour over black: 0x80FF0000 gives red 255 * 128
  // / 255 = 128.
  r = static_cast<std::uint8_t>(((argb >> 16) & 255) * a / 255);
  g = static_cast<std::uint8_t>(((argb >> 8) & 255) * a / 255);
  b = static_cast<std::uint8_t>((argb & 255) * a / 255);
}

// Weights of the source cells [i, i + 1) overlapping the output cell [o * k, (o + 1) * k).
struct Tap {
  int index;
  float weight;
};

// k is the number of source cells per output cell. When shrinking, each output averages the cells
// its span covers, weighted by overlap over k, so the weights sum to 1. For 3 to 2, output 0 takes
// cell 0 at 2/3 and cell 1 at 1/3. When enlarging, centres are mapped back: for 2 to 4, output 0
// lands at -0.25. Both of its taps clamp to cell 0, with weights 0.25 and 0.75.
std::vector<std::vector<Tap>> areaTaps(int srcSize, int dstSize) {
  std::vector<std::vector<Tap>> taps(dstSize);
  double k = static_cast<double>(srcSize) / dstSize;
  for (int o = 0; o < dstSize; ++o) {
    double a = o * k, b = (o + 1) * k;
    if (k < 1) {  // enlarging: linear interpolation between neighbours
      double c = (o + 0.5) * k - 0.5;
      int i0 = static_cast<int>(std::floor(c));
      double t = c - i0;
      taps[o].push_back({std::clamp(i0, 0, srcSize - 1), static_cast<float>(1 - t)});
      taps[o].push_back({std::clamp(i0 + 1, 0, srcSize - 1), static_cast<float>(t)});
      continue;
    }
    for (int i = static_cast<int>(std::floor(a)); i < static_cast<int>(std::ceil(b)); ++i) {
      double w = std::min<double>(b, i + 1) - std::max<double>(a, i);
      if (w > 0) taps[o].push_back({std::clamp(i, 0, srcSize - 1), static_cast<float>(w / k)});
    }
  }
  return taps;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Canvas& canvas) { return platform::encodePng(canvas.toPixmap()); }

std::vector<std::uint8_t> encodePng(const platform::Pixmap& pixmap) { return platform::encodePng(pixmap); }

std::vector<std::uint8_t> encodeBmp(const platform::Pixmap& p) {
  // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes, stored as 16.
  std::uint32_t rowBytes = (static_cast<std::uint32_t>(p.width()) * 3 + 3) & ~3U;
  std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(p.height());
  std::vector<std::uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header. It is both the pixel data offset
  // and the size added to the image bytes.
  put32(out, 54 + imageBytes);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(p.width()));
  // A positive height means rows are stored bottom-up, hence the loop from the last row.
  put32(out, static_cast<std::uint32_t>(p.height()));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // BI_RGB
  put32(out, imageBytes);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = p.height() - 1; y >= 0; --y) {
    std::size_t start = out.size();
    for (int x = 0; x < p.width(); ++x) {
      std::uint8_t r, g, b;
      rgbOverBlack(p.pixel(x, y), r, g, b);
      // BMP stores each pixel as blue, green, red.
      out.push_back(b);
      out.push_back(g);
      out.push_back(r);
    }
    while (out.size() - start < rowBytes) out.push_back(0);
  }
  return out;
}

std::optional<platform::Pixmap> decodeBmp(std::span<const std::uint8_t> b) {
  // Accepts only 24-bit uncompressed data (compression field 0) with at least a 40-byte info
  // header and sides up to 16384. A negative height marks top-down rows: height -2 places file row
  // 0 at y 0.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return std::nullopt;
  std::uint32_t offset = get32(b, 10), header = get32(b, 14);
  auto width = static_cast<std::int32_t>(get32(b, 18)), height = static_cast<std::int32_t>(get32(b, 22));
  int bpp = b[28] | (b[29] << 8);
  if (header < 40 || bpp != 24 || get32(b, 30) != 0 || width <= 0 || height == 0 || width > 16384 ||
      std::abs(height) > 16384)
    return std::nullopt;
  int h = std::abs(height);
  std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // The pixel data must fit between the stored offset and the end of the buffer before any row is
  // read.
  if (offset > b.size() || b.size() - offset < rowBytes * h) return std::nullopt;
  platform::Pixmap out(width, h);
  for (int row = 0; row < h; ++row) {
    int y = height > 0 ? h - 1 - row : row;
    const std::uint8_t* src = b.data() + offset + row * rowBytes;
    for (int x = 0; x < width; ++x)
      out.setPixel(x, y, 0xFF000000U | (src[3 * x + 2] << 16) | (src[3 * x + 1] << 8) | src[3 * x]);
  }
  return out;
}

std::vector<std::uint8_t> encodeJpeg(const platform::Pixmap& p, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(p.width());
  cinfo.image_height = static_cast<JDIMENSION>(p.height());
  cinfo.input_components = 3;
  // Size and colour space are set before jpeg_set_defaults, because libjpeg picks its defaults
  // from in_color_space.
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Builds Huffman tables for this image rather than using the standard ones: smaller output, at
  // the cost of an extra pass.
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  // One row buffer is reused for every scanline, filled with pixels flattened over black.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(p.width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < p.width(); ++x) rgbOverBlack(p.pixel(x, y), row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copied out before the compressor is destroyed and the buffer that libjpeg allocated is freed.
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

Canvas resized(const Canvas& src, int width, int height) {
  Canvas out(width, height);
  // An empty source or a non-positive target gives an empty or zero-sized canvas. areaTaps is
  // never called with a zero size.
  if (src.width() == 0 || src.height() == 0 || width <= 0 || height <= 0) return out;
  auto tx = areaTaps(src.width(), width), ty = areaTaps(src.height(), height);
  // Holds the horizontal pass: target width, source height. Averaging premultiplied values keeps
  // transparent pixels from bleeding colour into their neighbours.
  Canvas mid(width, src.height());
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < width; ++x) {
      Pixel acc;
      for (const Tap& t : tx[x]) {
        const Pixel& p = src.at(t.index, y);
        acc.r += p.r * t.weight, acc.g += p.g * t.weight, acc.b += p.b * t.weight, acc.a += p.a * t.weight;
      }
      mid.at(x, y) = acc;
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      Pixel acc;
      for (const Tap& t : ty[y]) {
        const Pixel& p = mid.at(x, t.index);
        acc.r += p.r * t.weight, acc.g += p.g * t.weight, acc.b += p.b * t.weight, acc.a += p.a * t.weight;
      }
      out.at(x, y) = acc;
    }
  }
  return out;
}

}  // namespace art
