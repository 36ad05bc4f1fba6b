#include "adventure/map_data.h"

#include <cstdio>

#include "platform/stream.h"
#include "platform/text.h"
#include "ui/bitmap_font.h"
#include "ui/image_baking.h"

namespace adventure {
namespace {

std::string joined(std::string_view root, std::string_view path) { return std::string(root) + std::string(path); }

std::vector<std::string> readMapFile(std::string_view root, std::string_view path) {
  auto lines = platform::readTextLines(joined(root, path));
  if (!lines) {
    std::fprintf(stderr, "Quillhaven: Glimmerlore: %.*s cannot be read; the map leaves it out.\n",
                 static_cast<int>(path.size()), path.data());
    return {};
  }
  return std::move(*lines);
}

void reportMissingPiece(const std::string& path) {
  std::fprintf(stderr, "Quillhaven: Glimmerlore: map piece %s is missing; the map leaves it out.\n", path.c_str());
}

}  // namespace

void tVisibility::readLines(const std::vector<std::string>& lines, int level) {
  const std::string key = platform::stringFromInt(level);
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const auto fields = platform::stringSplit(line, "|");
    if (fields.size() < 4 || fields[0] != key) continue;
    id = ui::lenientInt(fields[0]);
    maxIsland = ui::lenientInt(fields[1]);
    maxFeature = ui::lenientInt(fields[2]);
    maxRoute = ui::lenientInt(fields[3]);
    return;
  }
}

void tVisibility::Load(int level, std::string_view root) { readLines(readMapFile(root, "mapdata/visibility.bin"), level); }

tVisibility tVisibility::Init(int level, std::string_view root) {
  tVisibility v;
  v.Load(level, root);
  return v;
}

std::map<std::string, tMapNode> parseMapNodes(const std::vector<std::string>& lines) {
  std::map<std::string, tMapNode> nodes;
  for (const std::string& line : lines) {
    const auto fields = platform::stringSplit(line, "|");
    if (line.empty() || fields.size() < 3) continue;
    tMapNode n{ui::lenientInt(fields[0]), ui::lenientInt(fields[1]), ui::lenientInt(fields[2])};
    nodes[platform::stringFromInt(n.id)] = n;
  }
  return nodes;
}

std::vector<tMapComponent> parseMapPieces(const std::vector<std::string>& lines) {
  std::vector<tMapComponent> pieces;
  for (const std::string& line : lines) {
    const auto fields = platform::stringSplit(line, ",");
    if (line.empty() || fields.size() < 3) continue;
    pieces.push_back({ui::lenientInt(fields[0]), ui::lenientInt(fields[1]), ui::lenientInt(fields[2])});
  }
  return pieces;
}

tLevelCoords tLevelCoords::Init(std::shared_ptr<ui::tScreenFader> fader, int level, std::string_view root) {
  tLevelCoords coords;
  coords.fader = fader;
  coords.readNodesFile(root);
  coords.mapStars = tMapStars::Init(fader);
  coords.addNodes(level);
  return coords;
}

void tLevelCoords::readNodesFile(std::string_view root) { List = parseMapNodes(readMapFile(root, "mapdata/nodes.bin")); }

const tMapNode* tLevelCoords::node(int level) const {
  const auto found = List.find(platform::stringFromInt(level));
  return found == List.end() ? nullptr : &found->second;
}

void tLevelCoords::addNodes(int level) {
  if (const tMapNode* n = node(level)) mapStars.add(n->x, n->y, n->id);
}

platform::Pixmap bakeMapPixmap(const tVisibility& visibility, std::string_view root) {
  auto base = platform::loadPixmap(joined(root, "graphics/gamemap/map_base.png"));
  if (!base || base->width() != MAP_WIDTH || base->height() != MAP_HEIGHT) {
    std::fprintf(stderr, "Quillhaven: Glimmerlore: graphics/gamemap/map_base.png is missing or not %d x %d.\n",
                 MAP_WIDTH, MAP_HEIGHT);
    return {};
  }
  platform::Pixmap map = std::move(*base);
  // Islands, then features: opaque pieces that replace what they cover.
  struct PastedKind {
    const char* file;
    const char* folder;
    bool (tVisibility::*shows)(int) const;
  };
  for (const PastedKind& kind : {PastedKind{"mapdata/islands.bin", "graphics/gamemap/islands/", &tVisibility::showsIsland},
                                 PastedKind{"mapdata/features.bin", "graphics/gamemap/features/", &tVisibility::showsFeature}}) {
    for (const tMapComponent& c : parseMapPieces(readMapFile(root, kind.file))) {
      if (!(visibility.*kind.shows)(c.id)) continue;
      const std::string path = kind.folder + platform::stringFromInt(c.id) + ".png";
      const auto pix = platform::loadPixmap(joined(root, path));
      if (!pix) {
        reportMissingPiece(path);
        continue;
      }
      platform::pastePixmap(map, *pix, c.x, c.y);
    }
  }
  // Route pieces blend by their own alpha.
  for (const tMapComponent& c : parseMapPieces(readMapFile(root, "mapdata/route.bin"))) {
    if (!visibility.showsRoute(c.id)) continue;
    const std::string path = "graphics/gamemap/route/" + platform::stringFromInt(c.id) + ".png";
    const auto img = platform::loadImage(joined(root, path));
    if (!img) {
      reportMissingPiece(path);
      continue;
    }
    platform::setImageHandle(img, 0, 0);
    ui::drawImageToPixmap(img, 0, 1.0f, map, c.x, c.y, 1.0f, 1.0f);
  }
  return map;
}

platform::ImagePtr bakeToMap(const tVisibility& visibility, std::string_view root) {
  const platform::Pixmap map = bakeMapPixmap(visibility, root);
  if (map.empty()) return nullptr;
  auto strip = platform::imageStripFromPixmap(map, MAP_TILE, MAP_TILE, 0, MAP_TILES_WIDE * MAP_TILES_HIGH,
                                              platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  platform::setImageHandle(strip, 0, 0);
  return strip;
}

}  // namespace adventure
