/*
 * Loads bitmap fonts from a picture sheet and an INI-style description, then lays out and draws
 * single-byte text with them. parseDescription fills per-byte glyph entries and the block size;
 * cutGlyphs must follow while the sheet is still held, turning each described cell into its own
 * image and then dropping the sheet. Layout advances by each glyph's width times Spacing, spaces
 * by spaceSize, and shifts for alignment; drawLine draws the placements and records the line's
 * bounds while drawing is recorded.
 */
#include "ui/bitmap_font.h"

#include <climits>
#include <cstdio>
#include <utility>

#include "platform/display.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/image_codec.h"
#include "ui/drawn_record.h"

namespace ui {

namespace {

constexpr std::string_view kAssetPrefix = "zip::data.bnk//";
constexpr platform::ImageFlags kGlyphFlags = platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped;

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool startsWithKey(std::string_view line, std::string_view key) {
  // A case-insensitive prefix test with `key` given in lower case: "Width=640" matches "width".
  return line.size() >= key.size() && lowered(line.substr(0, key.size())) == key;
}

// The value of a "key=value" line: the lenient integer after the first "=", or of the whole line
// when it has none.
int keyValue(std::string_view line) {
  // For "blocksize = 32" the part after "=" is " 32", read as 32 because lenientInt skips leading
  // blanks.
  std::size_t eq = line.find('=');
  return lenientInt(eq == std::string_view::npos ? line : line.substr(eq + 1));
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // Splits on "\n" and strips one trailing "\r", so CRLF text reads the same. Inner empty lines
  // are kept, a final empty one is not: "a\n\nb\n" gives "a", "", "b", and "" gives no lines.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (end < text.size() || !line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Reads an optional sign and the leading digits, stopping at the first other character, with 0
// when there are none: "12px" is 12. The magnitude is capped after each digit, at 2147483647 or
// 2147483648 when negative, so overlong numbers become INT_MAX or INT_MIN and value * 10 never
// leaves long long.
int lenientInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 0x7FFFFFFFLL) value = 0x7FFFFFFFLL + (negative ? 1 : 0);
  }
  return static_cast<int>(negative ? -value : value);
}

BitmapFont gothFont;
BitmapFont scoreFont;
BitmapFont scrollFont;

BitmapFont::BitmapFont() = default;
BitmapFont::~BitmapFont() = default;
BitmapFont::BitmapFont(BitmapFont&&) noexcept = default;
BitmapFont& BitmapFont::operator=(BitmapFont&&) noexcept = default;

void BitmapFont::Initialise(std::string_view name, std::string_view extension) {
  // Picture and description share the base name; the picture loads first because cutGlyphs, run by
  // the description's load, cuts from it.
  std::string base = std::string(kAssetPrefix) + std::string(name);
  Font_LoadImage(base + "." + std::string(extension));
  Font_LoadINIFile(base + ".ini");
}

void BitmapFont::Font_LoadImage(const std::string& path) {
  std::optional<platform::DecodedPicture> decoded = platform::loadPicture(path);
  if (!decoded || decoded->pixels.empty()) platform::fatalError("Font picture missing or unreadable: " + path);
  picture_ = std::move(decoded->pixels);
  havePicture_ = true;
}

void BitmapFont::Font_LoadINIFile(const std::string& path) {
  std::optional<std::vector<std::uint8_t>> bytes = platform::loadFileIntoMemory(path);
  // Without a description the font gets no glyph entries and cutGlyphs does not run.
  if (!bytes) return;
  std::string_view description(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  parseDescription(description);
  cutGlyphs(path);
}

void BitmapFont::loadFromMemory(platform::Pixmap picture, std::string_view description, std::string_view source) {
  picture_ = std::move(picture);
  // An empty picture counts as none, which cutGlyphs treats as fatal once any glyph is described.
  havePicture_ = !picture_.empty();
  parseDescription(description);
  cutGlyphs(source);
}

void BitmapFont::parseDescription(std::string_view description) {
  std::string section;
  for (std::string_view line : splitLines(description)) {
    // Section names are matched lower-cased and whole; lines before any known section are ignored.
    if (!line.empty() && line.front() == '[' && line.back() == ']') section = lowered(line);
    if (section == "[global]") {
      if (startsWithKey(line, "width")) bitmapWidth = keyValue(line);
      if (startsWithKey(line, "height")) bitmapHeight = keyValue(line);
    } else if (section == "[text]") {
      if (startsWithKey(line, "blocksize")) blockSize = keyValue(line);
    } else if (section == "[charset]") {
      if (line.size() < 2 || line[1] != '=') continue;
      // G=x,y,w where G may itself be "," or "=": the first comma is searched from the second
      // character on, the second after the first.
      std::size_t comma1 = line.find(',', 1);
      // For ",=1,2,3" the glyph is ",", the first comma found is at index 3, so x = 1, y = 2 and
      // width = 3; a line missing the later commas leaves those fields at the entry's defaults.
      std::size_t comma2 = comma1 == std::string_view::npos ? comma1 : line.find(',', comma1 + 1);
      auto entry = std::make_unique<tempChar>();
      entry->ch = std::string(1, line[0]);
      std::string_view rest = line.substr(2);
      if (comma1 == std::string_view::npos) {
        entry->x = lenientInt(rest);
      } else {
        entry->x = lenientInt(line.substr(2, comma1 - 2));
        if (comma2 == std::string_view::npos) {
          entry->y = lenientInt(line.substr(comma1 + 1));
        } else {
          entry->y = lenientInt(line.substr(comma1 + 1, comma2 - comma1 - 1));
          entry->width = lenientInt(line.substr(comma2 + 1));
        }
      }
      // Indexed by byte value; a later line for the same glyph replaces the earlier one.
      char_[static_cast<std::uint8_t>(line[0])] = std::move(entry);
    }
  }
}

void BitmapFont::cutGlyphs(std::string_view source) {
  // The sheet is needed only to cut the glyphs from: it is let go here, not kept beside them.
  const platform::Pixmap picture = std::exchange(picture_, platform::Pixmap());
  const bool havePicture = std::exchange(havePicture_, false);
  // With no glyph described, a missing picture is not an error.
  bool anyGlyph = false;
  for (const auto& entry : char_) anyGlyph = anyGlyph || entry != nullptr;
  if (!anyGlyph) return;
  if (!havePicture) platform::fatalError("Font picture missing for " + std::string(source));
  // The cell is blocksize tall and must fit the sheet; otherwise no glyph gets an image, so
  // hasGlyph is false for every byte and text lays out as spaces only.
  if (blockSize < 1 || blockSize > picture.height()) {
    platform::printError("%.*s: blocksize %d out of range; the font has no glyphs.", static_cast<int>(source.size()),
                         source.data(), blockSize);
    return;
  }
  for (int code = 0; code < kSlots; ++code) {
    tempChar* entry = char_[code].get();
    if (!entry) continue;
    // Parts of the cell outside the picture stay transparent.
    Frame[code] = platform::imageFromPixmap(platform::pixmapRegion(picture, entry->x, entry->y, kCellWidth, blockSize),
                                            kGlyphFlags);
    // The pen point sits kCellWidth/2 - width/2 across the cell, the left edge of a glyph of that
    // width centred in it, and at the cell's vertical middle, so a line drawn at y is centred on
    // y.
    platform::setImageHandle(Frame[code], kCellWidth / 2 - static_cast<float>(entry->width) * 0.5f,
                             static_cast<float>(blockSize) * 0.5f);
    // Widened by 2 only after the handle used the described width: a 20-wide glyph advances 22 x
    // Spacing. Saturates instead of overflowing.
    entry->width = entry->width > INT_MAX - 2 ? INT_MAX : entry->width + 2;
  }
}

const tempChar* BitmapFont::glyph(char32_t code) const {
  // An entry can exist without an image (after a bad block size); hasGlyph requires both.
  return code < static_cast<char32_t>(kSlots) ? char_[code].get() : nullptr;
}

bool BitmapFont::hasGlyph(char32_t code) const {
  return code < static_cast<char32_t>(kSlots) && Frame[code] != nullptr && char_[code] != nullptr;
}

platform::ImagePtr BitmapFont::glyphImage(char32_t code) const { return hasGlyph(code) ? Frame[code] : nullptr; }

float BitmapFont::advance(char32_t code) const {
  // Spaces advance by spaceSize even without a glyph; other bytes without a glyph take no room.
  if (code == U' ') return static_cast<float>(spaceSize) * Spacing;
  if (!hasGlyph(code)) return 0.0f;
  return static_cast<float>(char_[code]->width) * Spacing;
}

float BitmapFont::StringWidth(std::string_view text) const {
  float width = 0.0f;
  for (char c : text) width += advance(static_cast<std::uint8_t>(c));
  return width;
}

std::vector<GlyphPlacement> BitmapFont::layoutText(std::string_view text, float x, float sx, int align) const {
  // Align 1 centres on x, 2 right-aligns, any other value leaves x as the left edge. With Spacing
  // 1, sx 1 and two glyphs of width 22, "AB" right-aligned at 100 starts at 56.
  if (align != 0) {
    double width = 0.0;
    for (char c : text) width += static_cast<double>(advance(static_cast<std::uint8_t>(c)));
    width *= sx;
    if (align == 1) x = static_cast<float>(x - width / 2.0);
    if (align == 2) x = static_cast<float>(x - width);
  }
  std::vector<GlyphPlacement> placements;
  placements.reserve(text.size());
  for (char c : text) {
    const std::uint8_t code = static_cast<std::uint8_t>(c);
    // Spaces and glyphless bytes get no placement; only spaces move x.
    if (code == ' ') {
      x += static_cast<float>(spaceSize) * Spacing * sx;
    } else if (hasGlyph(code)) {
      placements.push_back({code, x});
      x += static_cast<float>(char_[code]->width) * Spacing * sx;
    }
  }
  return placements;
}

BitmapFont::LaidOutLine BitmapFont::layoutLine(std::string_view text, float x, float sx, int align) const {
  LaidOutLine line;
  line.glyphs = layoutText(text, x, sx, align);
  line.width = StringWidth(text) * sx;
  // left applies the same shift to the unshifted x that layoutText applies to its own copy, so it
  // is where the first pen position starts.
  line.left = align == 1 ? x - line.width / 2 : align == 2 ? x - line.width : x;
  return line;
}

void BitmapFont::drawLine(const LaidOutLine& line, std::string_view text, float y) const {
  for (const GlyphPlacement& g : line.glyphs) platform::drawImage(Frame[g.code], g.x, y, 0);
  if (recordingDrawing()) {
    // The recorded box is blocksize tall at the current vertical scale, centred on y as the glyph
    // handles are, and moved by the draw origin.
    const float h = static_cast<float>(blockSize) * platform::getDrawScale().y;
    const platform::PointF o = platform::getDrawOrigin();
    const float left = line.left + o.x;
    recordText(std::string(text), {left, y + o.y - h / 2, left + line.width, y + o.y + h / 2},
               platform::getDrawAlpha());
  }
}

void BitmapFont::text(std::string_view text, float x, float y, int align) const {
  drawLine(layoutLine(text, x, platform::getDrawScale().x, align), text, y);
}

void loadFonts() {
  platform::setAutoCentreHandle(false);
  gothFont.Initialise("fonts/gothfont", "png");
  // Spacing only scales advances at layout time, so setting it after loading takes effect.
  gothFont.Spacing = 0.85f;
  scoreFont.Initialise("fonts/scorefont", "png");
  scrollFont.Initialise("fonts/scrollfont", "png");
  scrollFont.Spacing = 0.8f;
}

}  // namespace ui
