#include "build/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/codecs.h"
#include "art/effects.h"
#include "art/text.h"
#include "build/board_preview.h"
#include "build/preview.h"
#include "platform/image_codec.h"

namespace pack {

namespace {

struct Entry {
  std::string label;
  art::Canvas picture;
  FrameLayout layout;
};

std::optional<platform::Pixmap> decodeAny(const std::vector<std::uint8_t>& bytes) {
  if (auto p = platform::decodePicture(bytes)) return p->pixels;
  return art::decodeBmp(bytes);
}

bool isPicturePath(const std::string& path) {
  auto ends = [&](std::string_view ext) {
    return path.size() >= ext.size() && path.compare(path.size() - ext.size(), ext.size(), ext) == 0;
  };
  return ends(".png") || ends(".jpg") || ends(".bmp");
}

}  // namespace

bool writeContactSheet(const std::vector<BuiltAsset>& built, const std::string& path) {
  std::vector<Entry> entries;
  std::vector<art::Canvas> previews = frontEndPreviews(built);
  const char* previewNames[] = {"preview: title page", "preview: options page", "preview: pause page"};
  const char* previewFiles[] = {"-title.png", "-options.png", "-pause.png"};
  for (std::size_t i = 0; i < previews.size() && i < 3; ++i) {
    entries.push_back({previewNames[i], previews[i], {}});
    // Each mock-up also on its own, at the game's size, beside the sheet.
    std::string single = path.substr(0, path.size() >= 4 && path.ends_with(".png") ? path.size() - 4 : path.size()) +
                         previewFiles[i];
    writeFileIfChanged(single, art::encodePng(previews[i]));
  }
  for (auto& [name, mockup] : boardPreviews(built)) {
    std::string single = path.substr(0, path.size() >= 4 && path.ends_with(".png") ? path.size() - 4 : path.size()) +
                         "-" + name + ".png";
    writeFileIfChanged(single, art::encodePng(mockup));
    entries.push_back({"preview: " + name, std::move(mockup), {}});
  }
  for (const BuiltAsset& b : built) {
    if (!isPicturePath(b.asset->path)) continue;
    auto pixmap = decodeAny(b.bytes);
    if (!pixmap) {
      std::fprintf(stderr, "packbuilder: contact sheet cannot read %s\n", b.asset->path.c_str());
      continue;
    }
    entries.push_back({b.asset->path, art::Canvas::fromPixmap(*pixmap), b.asset->layout});
  }

  // Wide strips get a wide tile; everything else a square one.
  constexpr int kTile = 300, kLabel = 22, kGap = 12, kColumns = 6;
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> placed;
  int x = kGap, y = kGap, rowHeight = 0, sheetWidth = kColumns * (kTile + kGap) + kGap;
  for (const Entry& e : entries) {
    int span = (e.picture.width() >= 2 * e.picture.height() && e.picture.width() > kTile) ? 3 : 1;
    if (e.label.rfind("preview", 0) == 0) span = 3;  // mock-ups at 1:1 scale
    int w = span * kTile + (span - 1) * kGap;
    if (x + w + kGap > sheetWidth) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    float k = std::min(static_cast<float>(w) / e.picture.width(), static_cast<float>(kTile) / e.picture.height());
    k = std::min(k, e.label.rfind("preview", 0) == 0 ? 1.0f : 2.0f);
    int pw = std::max(1, static_cast<int>(e.picture.width() * k)), ph = std::max(1, static_cast<int>(e.picture.height() * k));
    placed.push_back({x, y, pw, ph});
    rowHeight = std::max(rowHeight, ph + kLabel);
    x += w + kGap;
  }
  int sheetHeight = y + rowHeight + kGap;

  art::Canvas sheet(sheetWidth, sheetHeight);
  sheet.fillAll(art::solid(art::rgb(0x3A3340)));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const Placed& p = placed[i];
    art::Canvas tile(p.w, p.h);
    tile.fillAll([](float fx, float fy) {
      bool dark = ((static_cast<int>(fx) / 8) + (static_cast<int>(fy) / 8)) % 2;
      return dark ? art::rgb(0x8C8C8C) : art::rgb(0xB4B4B4);
    });
    tile.draw(art::resized(e.picture, p.w, p.h), 0, 0);
    // Cell boundaries of strips.
    if (e.layout.cellWidth > 0 && e.layout.frames > 1 && e.layout.frames <= 16) {
      float k = static_cast<float>(p.w) / e.picture.width();
      art::Mask lines(p.w, p.h);
      for (int cx = e.layout.cellWidth; cx < e.picture.width(); cx += e.layout.cellWidth)
        art::addRect(lines, cx * k, 0, 1, static_cast<float>(p.h));
      for (int cy = e.layout.cellHeight; e.layout.cellHeight > 0 && cy < e.picture.height(); cy += e.layout.cellHeight)
        art::addRect(lines, 0, cy * k, static_cast<float>(p.w), 1);
      tile.fill(lines, art::solid(art::Color(1, 0.2f, 0.6f, 0.7f)));
    }
    sheet.draw(tile, p.x, p.y);
    art::Mask label(sheetWidth, kLabel);
    std::string text = e.label + "  " + std::to_string(e.picture.width()) + "x" + std::to_string(e.picture.height());
    art::addText(label, art::Typeface::Label, 12, text, static_cast<float>(p.x), 15);
    sheet.fill(label, art::solid(art::rgb(0xF0E6D0)), art::Blend::Over, 1, 0, p.y + p.h + 2);
  }
  bool changed = false;
  bool ok = writeFileIfChanged(path, art::encodePng(sheet), &changed);
  if (ok) std::printf("packbuilder: contact sheet of %zu pictures in %s\n", entries.size(), path.c_str());
  return ok;
}

}  // namespace pack
