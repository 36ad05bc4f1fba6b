/*
 * Renders, measures and lays out 8-bit text with FreeType, from font files at fixed system paths.
 * typefaceFile checks every listed file once and stops the builder with the missing package's
 * name. Each thread lazily opens its own FreeType library and keeps one face per typeface; every
 * request resizes that shared face, so a glyph must be read from it before the next request. Bold
 * Storybook digits are drawn from the regular face, thickened, and measureText follows the same
 * substitution, so the widths addText aligns by match what it draws.
 */
#include "art/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <sys/stat.h>

namespace art {

namespace {

struct FontFile {
  Typeface face;
  const char* path;
  const char* package;
};

constexpr FontFile kFiles[] = {
    {Typeface::Storybook, "/usr/share/fonts/truetype/ebgaramond/EBGaramond12-Bold.ttf", "fonts-ebgaramond-extra"},
    {Typeface::StorybookPlain, "/usr/share/fonts/truetype/ebgaramond/EBGaramond12-Regular.ttf",
     "fonts-ebgaramond-extra"},
    {Typeface::StorybookItalic, "/usr/share/fonts/truetype/ebgaramond/EBGaramond12-Italic.ttf",
     "fonts-ebgaramond-extra"},
    {Typeface::SmallCaps, "/usr/share/fonts/truetype/ebgaramond/EBGaramondSC12-Regular.ttf", "fonts-ebgaramond-extra"},
    {Typeface::Numerals, "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf", "fonts-dejavu-core"},
    {Typeface::Label, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core"},
};

const FontFile& fileOf(Typeface face) {
  for (const FontFile& f : kFiles)
    if (f.face == face) return f;
  // Only reached for a typeface with no entry; the result is used only for the package name in
  // error messages.
  return kFiles[0];
}

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};

// One FreeType library per thread, with its faces.
class ThreadFonts {
 public:
  ThreadFonts() {
    FT_Library lib = nullptr;
    // Without a library nothing can render, so the builder exits instead of producing blank text.
    if (FT_Init_FreeType(&lib) != 0) {
      std::fprintf(stderr, "packbuilder: FreeType failed to start\n");
      std::exit(1);
    }
    library_.reset(lib);
  }
  ~ThreadFonts() {
    for (auto& [k, f] : faces_) FT_Done_Face(f);
  }
  FT_Face face(Typeface t, float pixelSize) {
    FT_Face f;
    auto it = faces_.find(t);
    if (it != faces_.end()) {
      f = it->second;
    } else {
      const std::string& path = typefaceFile(t);
      if (FT_New_Face(library_.get(), path.c_str(), 0, &f) != 0) {
        std::fprintf(stderr, "packbuilder: cannot open font %s (package %s)\n", path.c_str(), fileOf(t).package);
        std::exit(1);
      }
      faces_[t] = f;
    }
    // The size is set on every call because one cached face serves all sizes; at 72 dpi, points
    // equal pixels, so 24 px becomes 24 * 64 = 1536 in 26.6 fixed point.
    FT_Set_Char_Size(f, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64)), 72, 72);
    return f;
  }

 private:
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library_;
  std::map<Typeface, FT_Face> faces_;
};

ThreadFonts& threadFonts() {
  thread_local ThreadFonts fonts;
  return fonts;
}

}  // namespace

const std::string& typefaceFile(Typeface face) {
  // Built once, on first use, and it checks every font file, not only the one asked for, so a
  // missing package stops the build at the first text request.
  static const std::map<Typeface, std::string> paths = [] {
    std::map<Typeface, std::string> out;
    for (const FontFile& f : kFiles) {
      struct stat st {};
      if (::stat(f.path, &st) != 0) {
        std::fprintf(stderr, "packbuilder: missing font %s: install the Debian package %s\n", f.path, f.package);
        std::exit(1);
      }
      out[f.face] = f.path;
    }
    return out;
  }();
  return paths.at(face);
}

namespace {

GlyphImage glyphOfSlot(FT_GlyphSlot g) {
  GlyphImage out;
  // FreeType gives the advance in 64ths of a pixel, and coverage bytes 0..255, which become 0..1
  // below.
  out.advance = g->advance.x / 64.0f;
  out.left = g->bitmap_left;
  out.top = g->bitmap_top;
  const FT_Bitmap& bm = g->bitmap;
  out.mask = Mask(static_cast<int>(bm.width), static_cast<int>(bm.rows));
  for (unsigned y = 0; y < bm.rows; ++y)
    for (unsigned x = 0; x < bm.width; ++x)
      out.mask.at(static_cast<int>(x), static_cast<int>(y)) = bm.buffer[y * bm.pitch + x] / 255.0f;
  return out;
}

}  // namespace

namespace {

constexpr const char* kLiningDigits[] = {"zero.lnum", "one.lnum", "two.lnum",   "three.lnum", "four.lnum",
                                         "five.lnum", "six.lnum", "seven.lnum", "eight.lnum", "nine.lnum"};

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// The garamond faces draw old-style figures by default ("10" reads "IO"); a digit takes the face's
// lining form where it has one. The 8-bit code is taken as Latin-1, its Unicode code point.
FT_Error loadChar(FT_Face face, unsigned char c, FT_Int32 flags) {
  if (isDigit(c)) {
    // Zero means the face has no glyph of that name, so the plain character is loaded instead.
    FT_UInt lining = FT_Get_Name_Index(face, kLiningDigits[c - '0']);
    if (lining != 0) return FT_Load_Glyph(face, lining, flags);
  }
  return FT_Load_Char(face, c, flags);
}

// The bold face has old-style figures only: its digits are the regular face's lining ones, thickened
// to the bold's weight.
constexpr float kBoldDigitEmbolden = 0.0175f;
bool digitFromRegular(Typeface t, unsigned char c) { return t == Typeface::Storybook && isDigit(c); }

}  // namespace

GlyphImage renderGlyph(Typeface t, float pixelSize, unsigned char c) {
  if (digitFromRegular(t, c))
    return renderEmboldenedGlyph(Typeface::StorybookPlain, pixelSize, c, kBoldDigitEmbolden * pixelSize);
  FT_Face face = threadFonts().face(t, pixelSize);
  if (loadChar(face, c, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return {};
  return glyphOfSlot(face->glyph);
}

GlyphImage renderEmboldenedGlyph(Typeface t, float pixelSize, unsigned char c, float strength) {
  FT_Face face = threadFonts().face(t, pixelSize);
  // NO_BITMAP keeps the glyph as an outline so it can be thickened; any other format gives an
  // empty glyph.
  if (loadChar(face, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return {};
  FT_GlyphSlot g = face->glyph;
  // 0.7 px becomes lround(44.8) = 45 in 26.6 units.
  const FT_Pos grow = static_cast<FT_Pos>(std::lround(strength * 64));
  if (g->format != FT_GLYPH_FORMAT_OUTLINE || FT_Outline_Embolden(&g->outline, grow) != 0 ||
      FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) != 0)
    return {};
  GlyphImage out = glyphOfSlot(g);
  out.advance += strength;
  return out;
}

bool hasGlyph(Typeface t, unsigned char c) {
  // The size 16 only serves to fetch the face, since a character index does not depend on size; it
  // also resizes the cached face.
  return digitFromRegular(t, c) || FT_Get_Char_Index(threadFonts().face(t, 16), c) != 0;
}

FaceMetrics faceMetrics(Typeface t, float pixelSize) {
  FT_Face face = threadFonts().face(t, pixelSize);
  FaceMetrics m;
  m.ascender = face->size->metrics.ascender / 64.0f;
  // FreeType reports the descender as negative, so it is negated to match FaceMetrics.
  m.descender = -face->size->metrics.descender / 64.0f;
  // If 'H' fails to load, capHeight stays 0.
  if (FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING) == 0) m.capHeight = face->glyph->metrics.height / 64.0f;
  return m;
}

float measureText(Typeface t, float pixelSize, const std::string& text, float tracking) {
  float w = 0;
  for (unsigned char c : text) {
    if (digitFromRegular(t, c)) {
      FT_Face regular = threadFonts().face(Typeface::StorybookPlain, pixelSize);
      if (loadChar(regular, c, FT_LOAD_NO_HINTING) == 0)
        w += regular->glyph->advance.x / 64.0f + kBoldDigitEmbolden * pixelSize + tracking;
      continue;
    }
    FT_Face face = threadFonts().face(t, pixelSize);
    if (loadChar(face, c, FT_LOAD_NO_HINTING) == 0) w += face->glyph->advance.x / 64.0f + tracking;
  }
  // Tracking follows every glyph, so one is taken off the end: for "AB" the width is A + t + B.
  return text.empty() ? 0 : w - tracking;
}

void addText(Mask& m, Typeface t, float pixelSize, const std::string& text, float x, float baseline, int align,
             float tracking) {
  float w = measureText(t, pixelSize, text, tracking);
  // For x = 100 and width 40, centring starts the pen at 80 and right alignment at 60.
  float pen = align == 1 ? x - w * 0.5f : (align == 2 ? x - w : x);
  for (unsigned char c : text) {
    GlyphImage g = renderGlyph(t, pixelSize, c);
    int gx = static_cast<int>(std::lround(pen)) + g.left;
    int gy = static_cast<int>(std::lround(baseline)) - g.top;
    for (int y = 0; y < g.mask.height(); ++y) {
      for (int xx = 0; xx < g.mask.width(); ++xx) {
        int tx = gx + xx, ty = gy + y;
        if (tx < 0 || ty < 0 || tx >= m.width() || ty >= m.height()) continue;
        // Taking the maximum keeps overlapping glyphs and the mask's existing coverage within
        // 0..1.
        m.at(tx, ty) = std::max(m.at(tx, ty), g.mask.at(xx, y));
      }
    }
    pen += g.advance + tracking;
  }
}

}  // namespace art
