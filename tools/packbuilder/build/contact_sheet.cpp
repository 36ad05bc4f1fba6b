/*
 * Sorts every built picture of the pack onto six themed pages and draws each page as one labelled
 * PNG. The pages are created up front in a fixed order, and the rule table gives each page its
 * sections, in the table's order, before any picture arrives, so the layout never follows the
 * order of the assets. Each decoded picture becomes an Entry, possibly cut to its first cells, and
 * goes to the section of the first rule matching its path. Mock-ups and optional game frames join
 * the boards page. Sections left empty are dropped, then each page is laid out and written beside
 * the sheet's path.
 */
#include "build/contact_sheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "art/codecs.h"
#include "art/effects.h"
#include "art/style.h"
#include "art/text.h"
#include "build/board_preview.h"
#include "build/preview.h"
#include "platform/image_codec.h"

namespace pack {

namespace {

// Picture tiles may also be enlarged, up to twice their size, while the other two kinds are never
// scaled above their own size.
enum class Tile { Picture, Mockup, Shot };  // Mockup: 1:1 across three tiles; Shot: half size across two

struct Entry {
  std::string label;
  art::Canvas picture;
  FrameLayout layout;
  Tile tile = Tile::Picture;
  std::pair<int, int> size;  // of the file, before a long strip is cut to its first cells
  // Text appended after the size line beneath the tile; it stays empty unless the strip was cut.
  std::string note;
};

// A long strip of small cells (an item turning, a gem glinting) shows only its first cells, so
// they stay large enough to judge.
Entry entryOf(std::string label, art::Canvas picture, FrameLayout layout = {}, Tile tile = Tile::Picture) {
  // Cutting applies only to a single row of more than 16 cells that is longer than eight cells.
  // For example, a 1280 x 32 strip of 40 cells 32 wide is cut to 256 x 32 with the note "(first 8
  // of 40 cells)", while size still reads 1280 x 32.
  constexpr int kShownCells = 8;
  Entry e{std::move(label), std::move(picture), layout, tile, {0, 0}, {}};
  e.size = {e.picture.width(), e.picture.height()};
  // A layout without a cell height counts the whole picture as one row, so only strips whose cells
  // are the full picture height are ever cut.
  const int cellHeight = layout.cellHeight > 0 ? layout.cellHeight : e.picture.height();
  if (layout.cellWidth > 0 && layout.frames > 16 && cellHeight == e.picture.height() &&
      layout.cellWidth * kShownCells < e.picture.width()) {
    e.picture = art::cropped(e.picture, 0, 0, layout.cellWidth * kShownCells, e.picture.height());
    e.note = "  (first " + std::to_string(kShownCells) + " of " + std::to_string(layout.frames) + " cells)";
  }
  return e;
}

// One heading on a page, with its pictures in the order they were added.
struct SheetSection {
  std::string heading;
  std::vector<Entry> entries;
};

// The name forms the file name stem-name.png; sections are laid out top to bottom in vector order.
struct Page {
  std::string name;  // file suffix
  std::string title;
  std::vector<SheetSection> sections;
};

// Where a picture goes: the first rule whose prefix or name matches its path. Level kinds are listed
// by the names of their pieces; whatever matches no rule goes to the interface page.
struct Rule {
  std::string_view page, section, match;
};
// A match is tested as a prefix, so an entry ending in a full file name such as
// graphics/border.png takes one file, while a short one such as graphics/tube takes every path
// starting that way. The table's order also fixes the order of sections on each page.
constexpr std::array kRules = {
    Rule{"backgrounds", "level backgrounds", "graphics/backgrounds/"},
    Rule{"backgrounds", "scene backgrounds", "scenes/backgrounds/"},
    Rule{"backgrounds", "world map", "graphics/gamemap/"},
    Rule{"backgrounds", "world map", "graphics/mapstar"},
    Rule{"backgrounds", "intro and ending", "graphics/intro/"},
    Rule{"backgrounds", "intro and ending", "graphics/end/"},
    Rule{"backgrounds", "wallpapers", "graphics/wallpapers/"},
    Rule{"characters", "scene characters", "scenes/characters/"},
    Rule{"characters", "portraits", "graphics/avatars/"},
    Rule{"characters", "portraits", "scenes/avatars/"},
    Rule{"rewards", "reward items", "graphics/rewarditems/"},
    Rule{"rewards", "reward items", "graphics/rewardstatue"},
    Rule{"rewards", "inventory", "inventory/images/"},
    Rule{"rewards", "spell shop", "shop/images/"},
    Rule{"rewards", "potion shelf", "graphics/shelf/"},
    Rule{"rewards", "amulet lock", "graphics/castlelock/"},
    Rule{"kinds", "match-three", "graphics/matchthree/"},
    Rule{"kinds", "match-three", "graphics/block_"},
    Rule{"kinds", "match-three", "graphics/border.png"},
    Rule{"kinds", "match-three", "graphics/highlight.png"},
    Rule{"kinds", "match-three", "graphics/mousehighlight.png"},
    Rule{"kinds", "match-three", "graphics/tipstar.png"},
    Rule{"kinds", "rune pairs", "graphics/runes.png"},
    Rule{"kinds", "rune pairs", "graphics/gravestone.png"},
    Rule{"kinds", "rune pairs", "graphics/playingcard.png"},
    Rule{"kinds", "rune pairs", "graphics/stone.png"},
    Rule{"kinds", "peg solitaire", "graphics/solitaire_"},
    Rule{"kinds", "gears", "graphics/cog"},
    Rule{"kinds", "gears", "graphics/gears_"},
    Rule{"kinds", "tubes", "graphics/glasstubes"},
    Rule{"kinds", "tubes", "graphics/tube"},
    Rule{"kinds", "tubes", "graphics/tiles_back.png"},
    Rule{"kinds", "tubes", "graphics/thermometer"},
    Rule{"kinds", "tubes", "graphics/flask_gauge"},
    Rule{"kinds", "tubes", "graphics/timecog.png"},
    Rule{"kinds", "zodiac", "graphics/zodiac"},
    Rule{"kinds", "curse", "graphics/curseblobs.png"},
    Rule{"kinds", "curse", "graphics/electric"},
    Rule{"kinds", "mirrors", "graphics/mirrors/"},
    Rule{"kinds", "picture puzzle", "graphics/jigsaw_"},
    Rule{"kinds", "picture puzzle", "graphics/puzzlepics/"},
};
// The two arrays pair by index: the page named at a position gets the title at the same position.
constexpr std::array<std::string_view, 6> kPageOrder = {"boards",  "backgrounds", "characters",
                                                        "rewards", "kinds",       "interface"};
constexpr std::array<std::string_view, 6> kPageTitles = {"Boards in play",
                                                         "Backgrounds: levels, scenes, map",
                                                         "Characters and portraits",
                                                         "Rewards, inventory and shop",
                                                         "Pieces of the nine level kinds",
                                                         "Interface, effects and the rest"};

// Tries the platform decoder first and falls back to the BMP reader; the result is empty when
// neither understands the bytes.
std::optional<platform::Pixmap> decodeAny(const std::vector<std::uint8_t>& bytes) {
  if (auto p = platform::decodePicture(bytes)) return p->pixels;
  return art::decodeBmp(bytes);
}

// Judges by the extension alone, case included, so a .PNG or .jpeg file is not treated as a
// picture.
bool isPicturePath(const std::string& path) {
  return path.ends_with(".png") || path.ends_with(".jpg") || path.ends_with(".bmp");
}

// Only a trailing .png is removed: for out/sheet.png the pages become out/sheet-boards.png and so
// on, while a path without it keeps its full text as the stem.
std::string withoutPng(const std::string& path) {
  return path.ends_with(".png") ? path.substr(0, path.size() - 4) : path;
}

// Finds the section by heading or appends a new empty one at the end of the page. An append can
// move the page's sections, so a reference from an earlier call must not be held across a call
// that creates one.
SheetSection& sectionOf(Page& page, std::string_view heading) {
  for (SheetSection& s : page.sections)
    if (s.heading == heading) return s;
  page.sections.push_back({std::string(heading), {}});
  return page.sections.back();
}

// Looks the page up by name; a name not among the pages falls back to the first page.
Page& pageOf(std::vector<Page>& pages, std::string_view name) {
  for (Page& p : pages)
    if (p.name == name) return p;
  return pages.front();
}

// Every PNG in the folder, by name: frames of the game in play written by the harness.
std::vector<Entry> shotsIn(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& f : std::filesystem::directory_iterator(folder, error))
    if (f.path().extension() == ".png") files.push_back(f.path());
  // A folder that cannot be listed is reported and yields no frames; the build is not stopped.
  if (error) std::fprintf(stderr, "packbuilder: contact sheet cannot list %s\n", folder.c_str());
  // Sorting by path makes the frames appear in name order, whatever order the directory lists them
  // in.
  std::sort(files.begin(), files.end());
  std::vector<Entry> out;
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    // A file that cannot be opened reads as no bytes, which the decoders reject, so it is reported
    // below like any unreadable picture.
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (auto pixmap = decodeAny(bytes))
      out.push_back(entryOf(f.filename().string(), art::Canvas::fromPixmap(*pixmap), {}, Tile::Shot));
    else std::fprintf(stderr, "packbuilder: contact sheet cannot read %s\n", f.string().c_str());
  }
  return out;
}

// Lays a page out in rows of square tiles (wide strips and mock-ups span three), each section under
// its heading, every picture labelled with its file and size.
art::Canvas renderPage(const Page& page) {
  // The page is 6 x (300 + 12) + 12 = 1884 pixels wide; each tile reserves 34 pixels beneath the
  // picture for its two label lines.
  constexpr int kTile = 300, kLabel = 34, kGap = 12, kColumns = 6, kHeading = 40, kTitle = 56;
  constexpr int kWidth = kColumns * (kTile + kGap) + kGap;
  // Position and drawn size of each entry, filled by the layout pass so the sheet's height is
  // known before anything is drawn.
  struct Placed {
    int x, y, w, h;
  };
  std::vector<std::vector<Placed>> placed;
  std::vector<int> headingY;
  // In the layout pass, y walks down the page from under the 56-pixel title band and ends as the
  // sheet's height.
  int y = kTitle;
  for (const SheetSection& section : page.sections) {
    headingY.push_back(y);
    y += kHeading;
    int x = kGap, rowHeight = 0;
    placed.emplace_back();
    for (const Entry& e : section.entries) {
      // A picture at least twice as wide as tall and wider than one tile spans three tiles (3 x
      // 300 + 2 gaps = 924 pixels); a shot takes two (612) and a mock-up three.
      int span = (e.picture.width() >= 2 * e.picture.height() && e.picture.width() > kTile) ? 3 : 1;
      if (e.tile != Tile::Picture) span = e.tile == Tile::Mockup ? 3 : 2;
      const int w = span * kTile + (span - 1) * kGap;
      // Wraps to a new row when the tile and its trailing gap would pass the right edge; the row
      // moves down by its tallest picture plus label.
      if (x + w + kGap > kWidth) {
        x = kGap;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      // The scale fits the picture into the tile's width and a height of 300 (600 for mock-ups),
      // then caps enlargement. A 64 x 64 icon gives 4.69, capped to 2, so 128 x 128. An 800 x 600
      // shot gives min(612/800, 300/600) = 0.5, so 400 x 300. An 800 x 600 mock-up gives
      // min(924/800, 1) = 1.
      float k = std::min(static_cast<float>(w) / e.picture.width(),
                         static_cast<float>(e.tile == Tile::Mockup ? 600 : kTile) / e.picture.height());
      k = std::min(k, e.tile == Tile::Picture ? 2.0f : 1.0f);
      const int pw = std::max(1, static_cast<int>(e.picture.width() * k));
      const int ph = std::max(1, static_cast<int>(e.picture.height() * k));
      placed.back().push_back({x, y, pw, ph});
      rowHeight = std::max(rowHeight, ph + kLabel);
      x += w + kGap;
    }
    // Closes the section's last row so the next heading starts below it.
    y += rowHeight + kGap;
  }

  // The drawing pass works on a sheet as tall as the layout measured.
  art::Canvas sheet(kWidth, y + kGap);
  sheet.fillAll(art::solid(art::rgb(0x3A3340)));
  // Text goes into a mask of the sheet's width, 1.6 x size tall, with its baseline 1.2 x size
  // down. The mask is shifted so that baseline lands on the given one; at size 20 and baseline 130
  // the mask's top sits at 106.
  auto write = [&](const std::string& text, float size, int x, int baseline, art::Color colour) {
    art::Mask m(kWidth, static_cast<int>(size * 1.6f));
    art::addText(m, art::Typeface::Label, size, text, static_cast<float>(x), size * 1.2f);
    sheet.fill(m, art::solid(colour), art::Blend::Over, 1, 0, baseline - static_cast<int>(size * 1.2f));
  };
  write(page.title, 30, kGap, 40, art::rgb(0xF8E8B0));
  for (std::size_t s = 0; s < page.sections.size(); ++s) {
    const SheetSection& section = page.sections[s];
    // A one-pixel line across the page, four pixels below where the section starts, with the
    // heading beneath it.
    art::Mask rule(kWidth, 2);
    art::addRect(rule, kGap, 0, kWidth - 2 * kGap, 1);
    sheet.fill(rule, art::solid(art::rgb(0x8A7A60)), art::Blend::Over, 1, 0, headingY[s] + 4);
    write(section.heading, 20, kGap, headingY[s] + 30, art::rgb(0xF0D890));
    for (std::size_t i = 0; i < section.entries.size(); ++i) {
      const Entry& e = section.entries[i];
      const Placed& p = placed[s][i];
      art::Canvas tile(p.w, p.h);
      // An 8-pixel grey checkerboard behind the picture lets its transparent parts show.
      tile.fillAll([](float fx, float fy) {
        bool dark = ((static_cast<int>(fx) / 8) + (static_cast<int>(fy) / 8)) % 2;
        return dark ? art::rgb(0x8C8C8C) : art::rgb(0xB4B4B4);
      });
      tile.draw(art::resized(e.picture, p.w, p.h), 0, 0);
      // Cell boundaries of strips.
      if (e.layout.cellWidth > 0 && e.layout.frames > 1 && e.layout.frames <= 16) {
        // Only strips of 2 to 16 frames get lines, so strips cut in entryOf show none. k maps cell
        // edges onto the tile: cells 32 wide drawn at k = 2 put a line every 64 pixels.
        float k = static_cast<float>(p.w) / e.picture.width();
        art::Mask lines(p.w, p.h);
        for (int cx = e.layout.cellWidth; cx < e.picture.width(); cx += e.layout.cellWidth)
          art::addRect(lines, cx * k, 0, 1, static_cast<float>(p.h));
        // Horizontal lines are drawn only when a cell height is given; the same k serves because
        // scaling kept the picture's proportions, within rounding.
        for (int cy = e.layout.cellHeight; e.layout.cellHeight > 0 && cy < e.picture.height();
             cy += e.layout.cellHeight)
          art::addRect(lines, 0, cy * k, static_cast<float>(p.w), 1);
        tile.fill(lines, art::solid(art::Color(1, 0.2f, 0.6f, 0.7f)));
      }
      sheet.draw(tile, p.x, p.y);
      // Two label lines, the path and then the file's size before any cut plus the note, both
      // inside the 34 pixels reserved below the tile.
      write(e.label, 11, p.x, p.y + p.h + 14, art::rgb(0xF0E6D0));
      write(std::to_string(e.size.first) + " x " + std::to_string(e.size.second) + e.note, 11, p.x, p.y + p.h + 28,
            art::rgb(0xB0A690));
    }
  }
  return sheet;
}

}  // namespace

bool writeContactSheet(const std::vector<BuiltAsset>& built, const std::string& path, const std::string& shotsFolder) {
  std::vector<Page> pages;
  // All six pages exist from the start, in display order, so each page name used below is found.
  for (std::size_t i = 0; i < kPageOrder.size(); ++i)
    pages.push_back({std::string(kPageOrder[i]), std::string(kPageTitles[i]), {}});
  for (const Rule& r : kRules) sectionOf(pageOf(pages, r.page), r.section);  // sections in the rules' order
  const std::string stem = withoutPng(path);

  // Mock-ups composed from the pack, each also written alone at the game's size beside the sheet.
  SheetSection& mockups = sectionOf(pageOf(pages, "boards"), "mock-ups composed from the pack");
  std::vector<art::Canvas> previews = frontEndPreviews(built);
  const char* previewNames[] = {"title", "options", "pause"};
  // At most three previews are taken, named by position title, options and pause; when the
  // previews could not be composed, none are added.
  for (std::size_t i = 0; i < previews.size() && i < 3; ++i) {
    writeFileIfChanged(stem + "-" + previewNames[i] + ".png", art::encodePng(previews[i]));
    mockups.entries.push_back(
        entryOf(std::string("preview: ") + previewNames[i] + " page", previews[i], {}, Tile::Mockup));
  }
  // Each named board mock-up is written alone as stem-name.png and added to the same section.
  for (auto& [name, mockup] : boardPreviews(built)) {
    writeFileIfChanged(stem + "-" + name + ".png", art::encodePng(mockup));
    mockups.entries.push_back(entryOf("preview: " + name, std::move(mockup), {}, Tile::Mockup));
  }
  // The frames section is named after the folder, and its entries are replaced wholesale by what
  // shotsIn finds.
  if (!shotsFolder.empty())
    sectionOf(pageOf(pages, "boards"), "frames of the game (" + shotsFolder + ")").entries = shotsIn(shotsFolder);

  std::size_t count = 0;
  for (const BuiltAsset& b : built) {
    const std::string& file = b.asset->path;
    // Non-picture assets are skipped by extension; pictures that fail to decode are reported and
    // left out of the count.
    if (!isPicturePath(file)) continue;
    auto pixmap = decodeAny(b.bytes);
    if (!pixmap) {
      std::fprintf(stderr, "packbuilder: contact sheet cannot read %s\n", file.c_str());
      continue;
    }
    // The first rule whose match starts the path wins, so a narrower entry must come before a
    // broader one sharing its prefix. Unmatched pictures go to a "pictures" section on the
    // interface page.
    const auto rule =
        std::find_if(kRules.begin(), kRules.end(), [&](const Rule& r) { return file.starts_with(r.match); });
    Page& page = pageOf(pages, rule == kRules.end() ? "interface" : rule->page);
    sectionOf(page, rule == kRules.end() ? "pictures" : rule->section)
        .entries.push_back(entryOf(file, art::Canvas::fromPixmap(*pixmap), b.asset->layout));
    ++count;
  }

  bool ok = true;
  for (Page& page : pages) {
    // Sections pre-created from rules that received no picture are dropped here, and a page left
    // with none is not written.
    std::erase_if(page.sections, [](const SheetSection& s) { return s.entries.empty(); });
    if (page.sections.empty()) continue;
    const std::string file = stem + "-" + page.name + ".png";
    // The write is evaluated before &&, so every page is written even after an earlier one failed,
    // while ok remembers any failure.
    ok = writeFileIfChanged(file, art::encodePng(renderPage(page))) && ok;
    std::printf("packbuilder: contact sheet page %s\n", file.c_str());
  }
  std::printf("packbuilder: contact sheet of %zu pictures in %zu pages\n", count, pages.size());
  return ok;
}

}  // namespace pack
