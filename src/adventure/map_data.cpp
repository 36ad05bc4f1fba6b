/*
 * Reads the map's text files through one row reader, which checks every field against a range
 * table and refuses a whole file at its first bad line. tVisibility keeps one level's reveal
 * limits from its row. tLevelCoords reads the node table and then puts a star on the level's node.
 * bakeMapPixmap parses all three piece files before it loads any picture, then pastes or blends
 * the revealed pieces onto the base picture, and bakeToMap cuts the result into tiles. Problems
 * come back as text, and inFile puts the file's name in front of each one.
 */
#include "adventure/map_data.h"

#include <array>
#include <cstdio>
#include <optional>
#include <span>

#include "services/player.h"
#include "level/level_parameters.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/image_baking.h"
#include "platform/fatal.h"

namespace adventure {
namespace {

using F = level::tValueForm;

// Ranges for "level|x|y" rows; each field's position in the row is its index here.
constexpr std::array<level::tKeyRange, 3> kNodeFields{{
    {"LEVEL", F::Integer, 1, app::LEVEL_COUNT},
    {"X", F::Integer, 0, 800},
    {"Y", F::Integer, 0, 600},
}};

// A reveal limit of -1 reveals no piece, since piece ids start at 0.
constexpr std::array<level::tKeyRange, 4> kVisibilityFields{{
    {"LEVEL", F::Integer, 1, app::LEVEL_COUNT},
    {"MAXISLAND", F::Integer, -1, MAP_PIECE_ID_LAST},
    {"MAXFEATURE", F::Integer, -1, MAP_PIECE_ID_LAST},
    {"MAXROUTE", F::Integer, -1, MAP_PIECE_ID_LAST},
}};

// A piece may hang over the base picture's edges; its corner lies within one picture of it.
constexpr std::array<level::tKeyRange, 3> kPieceFields{{
    {"ID", F::Integer, 0, MAP_PIECE_ID_LAST},
    {"X", F::Integer, -MAP_WIDTH, MAP_WIDTH},
    {"Y", F::Integer, -MAP_HEIGHT, MAP_HEIGHT},
}};

struct MapRow {
  std::string first;            // the first field as written
  // Four slots, enough for the longest range table (kVisibilityFields).
  std::array<int, 4> values{};  // the fields, in file order
};

// The rows of a map file whose fields are `fields`; nothing (and the reason, when asked) as soon as
// a line breaks a field's range or the file has too many rows.
std::optional<std::vector<MapRow>> readRows(const std::vector<std::string>& lines, std::string_view separator,
                                            std::span<const level::tKeyRange> fields, std::string* problem) {
  std::vector<MapRow> rows;
  // Returns nullopt, so each refusal ends readRows with no rows at all.
  const auto refuse = [problem](int lineNumber, const std::string& why) {
    if (problem) *problem = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  int lineNumber = 0;
  for (const std::string& line : lines) {
    ++lineNumber;
    // Blank lines are skipped but still counted, so reported line numbers match the file.
    if (line.empty()) continue;
    // Checked before the line is parsed: with 256 rows already kept, the next non-empty line is
    // refused at its own line number, even if it is good.
    if (rows.size() == MAP_ROWS_MAX)
      return refuse(lineNumber, "the file has more than " + std::to_string(MAP_ROWS_MAX) + " rows");
    const std::vector<std::string> pieces = platform::stringSplit(line, separator);
    MapRow row{pieces[0], {}};
    for (std::size_t f = 0; f < fields.size(); ++f) {
      // checkValue gives "" for a good value; a line short of this field reports it as missing.
      const std::string why = f < pieces.size() ? level::checkValue(fields[f], pieces[f]) : std::string("is missing");
      if (!why.empty()) return refuse(lineNumber, std::string(fields[f].key) + " " + why);
      // Only reached once the text has passed its range check.
      row.values[f] = platform::stringToInt(pieces[f]);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::string joined(std::string_view root, std::string_view path) { return std::string(root) + std::string(path); }

std::vector<std::string> readMapFile(std::string_view root, std::string_view path) {
  auto lines = platform::readTextLines(joined(root, path));
  if (!lines) {
    platform::printError("Quillhaven: Glimmerlore: %.*s cannot be read; the map leaves it out.",
                         static_cast<int>(path.size()), path.data());
    return {};
  }
  return std::move(*lines);
}

// "file: line N: ..." for a file's problem; "" stays "".
std::string inFile(std::string_view path, const std::string& problem) {
  return problem.empty() ? problem : std::string(path) + ": " + problem;
}

void reportMissingPiece(const std::string& path) {
  platform::printError("Quillhaven: Glimmerlore: map piece %s is missing; the map leaves it out.", path.c_str());
}

}  // namespace

// Resetting first means a refused file, or a level with no row, leaves every field at 0.
std::string tVisibility::readLines(const std::vector<std::string>& lines, int level) {
  *this = tVisibility{};
  std::string problem;
  const auto rows = readRows(lines, "|", kVisibilityFields, &problem);
  if (!rows) return problem;
  // Levels are compared as text, so "07" and " 7" never match level 7.
  const std::string key = platform::stringFromInt(level);
  for (const MapRow& row : *rows) {
    if (row.first != key) continue;
    id = row.values[0];
    maxIsland = row.values[1];
    maxFeature = row.values[2];
    maxRoute = row.values[3];
    // Only the first matching row counts; later rows for the level are ignored.
    break;
  }
  // "" also when no row matched; that is not a problem.
  return {};
}

std::string tVisibility::Load(int level, std::string_view root) {
  constexpr std::string_view path = "mapdata/visibility.bin";
  return inFile(path, readLines(readMapFile(root, path), level));
}

tVisibility tVisibility::Init(int level, std::string_view root, std::string* problem) {
  tVisibility v;
  // Load runs on the fresh value, so the returned copy carries the zeros of a refused file.
  std::string why = v.Load(level, root);
  if (problem) *problem = std::move(why);
  return v;
}

std::map<std::string, tMapNode> parseMapNodes(const std::vector<std::string>& lines, std::string* problem) {
  std::map<std::string, tMapNode> nodes;
  // A refused file yields an empty table, and problem holds the reason.
  if (const auto rows = readRows(lines, "|", kNodeFields, problem)) {
    for (const MapRow& row : *rows) {
      const tMapNode n{row.values[0], row.values[1], row.values[2]};
      // The key is rebuilt from the parsed number, so "01" and "1" share the key "1" and the later
      // line wins.
      nodes[platform::stringFromInt(n.id)] = n;
    }
  }
  return nodes;
}

std::vector<tMapComponent> parseMapPieces(const std::vector<std::string>& lines, std::string* problem) {
  std::vector<tMapComponent> pieces;
  if (const auto rows = readRows(lines, ",", kPieceFields, problem)) {
    for (const MapRow& row : *rows) pieces.push_back({row.values[0], row.values[1], row.values[2]});
  }
  return pieces;
}

// The star list is set up before addNodes, which needs the nodes already read, places the star.
tLevelCoords tLevelCoords::Init(std::shared_ptr<ui::tScreenFader> fader, int level, std::string_view root) {
  tLevelCoords coords;
  coords.fader = fader;
  coords.readNodesFile(root);
  coords.mapStars = tMapStars::Init(fader);
  coords.addNodes(level);
  return coords;
}

void tLevelCoords::readNodesFile(std::string_view root) {
  constexpr std::string_view path = "mapdata/nodes.bin";
  // Cleared first because readRows writes problem only on refusal; inFile leaves "" as "".
  problem.clear();
  List = parseMapNodes(readMapFile(root, path), &problem);
  problem = inFile(path, problem);
}

const tMapNode* tLevelCoords::node(int level) const {
  const auto found = List.find(platform::stringFromInt(level));
  // Returns nullptr for a level without a node; addNodes then adds no star.
  return found == List.end() ? nullptr : &found->second;
}

void tLevelCoords::addNodes(int level) {
  if (const tMapNode* n = node(level)) mapStars.add(n->x, n->y, n->id);
}

platform::Pixmap bakeMapPixmap(const tVisibility& visibility, std::string_view root, std::string* problem) {
  // Islands, then features: opaque pieces that replace what they cover; then route pieces, which
  // blend by their own alpha. Every piece file is read first: a refused one leaves no map rather
  // than a map with holes.
  struct PieceKind {
    const char* file;
    const char* folder;
    // A tVisibility member test that picks which ids of this kind are drawn.
    bool (tVisibility::*shows)(int) const;
    bool blended;
    std::vector<tMapComponent> pieces;
  };
  std::array<PieceKind, 3> kinds{
      {{"mapdata/islands.bin", "graphics/gamemap/islands/", &tVisibility::showsIsland, false, {}},
       {"mapdata/features.bin", "graphics/gamemap/features/", &tVisibility::showsFeature, false, {}},
       {"mapdata/route.bin", "graphics/gamemap/route/", &tVisibility::showsRoute, true, {}}}};
  // A file that cannot be read gives no lines and so no pieces; only a refused file stops the
  // bake.
  for (PieceKind& kind : kinds) {
    std::string why;
    kind.pieces = parseMapPieces(readMapFile(root, kind.file), &why);
    if (!why.empty()) {
      if (problem) *problem = inFile(kind.file, why);
      return {};
    }
  }
  auto base = platform::loadPixmap(joined(root, "graphics/gamemap/map_base.png"));
  // Piece positions and the tile cut both assume the 1536 x 1152 size, so any other base gives no
  // map.
  if (!base || base->width() != MAP_WIDTH || base->height() != MAP_HEIGHT) {
    platform::printError("Quillhaven: Glimmerlore: graphics/gamemap/map_base.png is missing or not %d x %d.", MAP_WIDTH,
                         MAP_HEIGHT);
    return {};
  }
  platform::Pixmap map = std::move(*base);
  for (const PieceKind& kind : kinds) {
    for (const tMapComponent& c : kind.pieces) {
      // Pieces are drawn in file order, so a later piece lies over an earlier one of the same
      // kind.
      if (!(visibility.*kind.shows)(c.id)) continue;
      const std::string path = kind.folder + platform::stringFromInt(c.id) + ".png";
      if (kind.blended) {
        const auto img = platform::loadImage(joined(root, path));
        if (!img) {
          reportMissingPiece(path);
          continue;
        }
        // With the handle at (0, 0), c.x and c.y place the piece's top-left pixel.
        platform::setImageHandle(img, 0, 0);
        ui::drawImageToPixmap(img, 0, 1.0f, map, c.x, c.y, 1.0f, 1.0f);
      } else if (const auto pix = platform::loadPixmap(joined(root, path))) {
        // The paste replaces the covered pixels, alpha included.
        platform::pastePixmap(map, *pix, c.x, c.y);
      } else {
        reportMissingPiece(path);
      }
    }
  }
  return map;
}

platform::ImagePtr bakeToMap(const tVisibility& visibility, std::string_view root, std::string* problem) {
  const platform::Pixmap map = bakeMapPixmap(visibility, root, problem);
  // Any failure from bakeMapPixmap shows up as an empty pixmap.
  if (map.empty()) return nullptr;
  // 12 x 9 = 108 tiles of 128 x 128, starting at frame 0.
  auto strip = platform::imageStripFromPixmap(map, MAP_TILE, MAP_TILE, 0, MAP_TILES_WIDE * MAP_TILES_HIGH,
                                              platform::ImageFlags::Filtered | platform::ImageFlags::Mipmapped);
  platform::setImageHandle(strip, 0, 0);
  return strip;
}

}  // namespace adventure
