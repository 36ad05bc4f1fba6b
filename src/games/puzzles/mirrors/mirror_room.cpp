/*
 * Loads one mirror room from its "[LEVEL<n>]" block of the level file's lines, and stores or
 * restores every tile's friend links in a flat byte cache. loadMirrorRoom resets the room and cuts
 * out the block. It reads [PARAMS] first so the grid size is known, then lays out the tiles with
 * their screen positions. It then applies the floor map, the four placement sections and finally
 * the walls, and each later write to a tile replaces earlier ones. totalNodes is kept up to date
 * as mines are placed or walled over, and is copied into nodesLeft at the end. The cache writer
 * and reader walk rooms, tiles in List order and the 16 directions in the same order, so a cache
 * fits only rooms with the same tile counts.
 */
#include "games/puzzles/mirrors/mirror_room.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>

#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/random.h"
#include "platform/text.h"

namespace games {
namespace {

using platform::stringToInt;
using platform::trimText;
using platform::upperText;

// Wraps the trimmed text in double quotes so error messages show the offending line, e.g. "3|0|1".
std::string quotedLine(const level::tSectionLine& line) { return "\"" + trimText(line.text) + "\""; }

// The non-empty lines of a section.
std::vector<const level::tSectionLine*> roomDataLines(const level::tLevelSection& section) {
  // The pointers refer into section.lines and live only as long as the section. Blank or
  // all-whitespace lines are dropped, which is why map rows skip them.
  std::vector<const level::tSectionLine*> out;
  for (const level::tSectionLine& line : section.lines)
    if (!trimText(line.text).empty()) out.push_back(&line);
  return out;
}

// The "[PARAMS]" keys, each checked against its range; the grid and cannon checked as a whole.
void readRoomParams(const level::tLevelSections& block, const level::tLevelSection& params, tMirrorRoom& out) {
  // Inclusive bounds for each numeric key. Text keys such as NAME are not range-checked.
  struct ParamRange {
    const char* key;
    int lo, hi;
  };
  constexpr ParamRange kParamRanges[] = {{"STARTX", 0, kMaxRoomSide - 1},
                                         {"STARTY", 0, kMaxRoomSide - 1},
                                         {"STARTDIR", 0, kBeamDirections - 1},
                                         {"GRIDWIDTH", 1, kMaxRoomSide},
                                         {"GRIDHEIGHT", 1, kMaxRoomSide}};
  for (const level::tSectionLine* line : roomDataLines(params)) {
    const std::vector<std::string> parts = platform::stringSplit(line->text, ":");
    // Lines without a colon are ignored rather than refused.
    if (parts.size() < 2) continue;
    const std::string key = upperText(parts[0]);
    const std::string& value = parts[1];
    for (const ParamRange& r : kParamRanges) {
      if (key != r.key) continue;
      // A bad value is reported at its own line with its key, e.g. "GRIDWIDTH:0" gives "GRIDWIDTH
      // is 0; it must be 1 to 56".
      if (std::string why = level::checkNumber(value, r.lo, r.hi, true); !why.empty())
        block.fail(line->number, key, key + " " + why);
    }
    if (key == "NAME") out.levelName = value;
    if (key == "STARTX") out.startX = stringToInt(value);
    if (key == "STARTY") out.startY = stringToInt(value);
    if (key == "STARTDIR") out.startDir = stringToInt(value);
    if (key == "GRIDWIDTH") out.gridWidth = stringToInt(value);
    if (key == "GRIDHEIGHT") out.gridHeight = stringToInt(value);
  }
  // These whole-grid checks also cover keys that never appeared: a missing GRIDWIDTH leaves 0 and
  // fails here, while a missing STARTX or STARTY leaves 0. They are reported at the [PARAMS]
  // opening line.
  const std::string size = std::to_string(out.gridWidth) + " x " + std::to_string(out.gridHeight);
  const auto fail = [&](const std::string& what) { block.fail(params.openLine, params.tag(), what); };
  if (out.gridWidth < 1 || out.gridHeight < 1 || out.gridWidth > kMaxRoomSide || out.gridHeight > kMaxRoomSide)
    fail("grid size " + size + " is not 1 to " + std::to_string(kMaxRoomSide) + " tiles a side");
  // inside() uses the final width and height, so the cannon is checked against the grid whatever
  // order the keys came in.
  if (!out.inside(out.startX, out.startY)) fail("the cannon lies outside the " + size + " grid");
  if (out.startDir < 0 || out.startDir >= kBeamDirections) fail("STARTDIR is not 0 to 15");
}

// Each placement line "x|y[|value]" of `section`: `fields` is how many it needs.
template <typename Apply>
void readPlacements(const level::tLevelSections& block, const level::tLevelSection& section, std::size_t fields,
                    tMirrorRoom& out, Apply&& apply) {
  const std::string size = std::to_string(out.gridWidth) + " x " + std::to_string(out.gridHeight);
  for (const level::tSectionLine* line : roomDataLines(section)) {
    const auto fail = [&](const std::string& what) {
      block.fail(line->number, section.tag(), quotedLine(*line) + what);
    };
    const std::vector<std::string> parts = platform::stringSplit(trimText(line->text), "|");
    // fields is a minimum, and extra fields are ignored; for a short line the fields count appears
    // in the message, e.g. "fewer than 3 fields".
    if (parts.size() < fields) fail(" has fewer than " + std::to_string(fields) + " fields");
    // Only the first two fields are coordinates. They are checked against 0..55 first, then
    // against this room's actual grid below.
    for (std::size_t f = 0; f < 2; ++f) {
      if (std::string why = level::checkNumber(parts[f], 0, kMaxRoomSide - 1, true); !why.empty())
        fail(std::string(": the ") + (f == 0 ? "column " : "row ") + why);
    }
    const int x = stringToInt(parts[0]);
    const int y = stringToInt(parts[1]);
    if (!out.inside(x, y)) fail(" lies outside the " + size + " grid");
    // apply gets all the fields and returns "" or an error text that is appended after the quoted
    // line.
    if (std::string error = apply(out, out.at(x, y), parts); !error.empty()) fail(error);
  }
}

// Each map line of `section` is a row of comma-separated cells.
template <typename Apply>
void readRoomMap(const level::tLevelSections& block, const level::tLevelSection& section, tMirrorRoom& out,
                 Apply&& apply) {
  const std::string size = std::to_string(out.gridWidth) + " x " + std::to_string(out.gridHeight);
  // row counts only non-empty lines, so a blank line between rows does not shift the rows after
  // it.
  int row = 0;
  for (const level::tSectionLine* line : roomDataLines(section)) {
    const auto fail = [&](const std::string& what) {
      block.fail(line->number, section.tag(), quotedLine(*line) + what);
    };
    if (row >= out.gridHeight) fail(" is a row beyond the " + size + " grid");
    const std::vector<std::string> cells = platform::stringSplit(trimText(line->text), ",");
    // A row may have fewer cells than the grid is wide; the tiles not listed are left as they
    // were.
    if (static_cast<int>(cells.size()) > out.gridWidth) fail(" has more cells than the " + size + " grid");
    for (std::size_t x = 0; x < cells.size(); ++x) {
      if (std::string error = apply(out, out.at(static_cast<int>(x), row), trimText(cells[x])); !error.empty())
        fail(error);
    }
    ++row;
  }
}

// An animation phase between 0 and 15 drawn from the game's generator, so seeding it makes loads
// repeat.
float randomFrame() { return platform::randomFloatBetween(0, 15); }

// The room's tiles, row by row, each with a random floor cell; the cannon on its tile.
void layOutRoomTiles(int room, tMirrorRoom& out) {
  out.levelID = room;
  // The scale must be set before the centre, because setGameCentre reads xScale and yScale.
  out.setGameScale();
  out.setGameCentre();
  const float step = kMirrorTileSize * out.xScale;
  for (int y = 0; y < out.gridHeight; ++y) {
    for (int x = 0; x < out.gridWidth; ++x) {
      tMirrorTile tile;
      tile.x = static_cast<float>(x) * step + static_cast<float>(out.xpos);
      tile.y = static_cast<float>(y) * (kMirrorTileSize * out.yScale) + static_cast<float>(out.ypos);
      tile.gridx = x;
      tile.gridy = y;
      // The "x:y" tileID is what the cache reader names in its error messages.
      tile.tileID = std::to_string(x) + ":" + std::to_string(y);
      // One draw per tile in row order, so the same seed gives the same floor.
      tile.floorFrame = platform::randomIntBetween(0, 8);
      // List is filled row by row, matching at()'s index y * gridWidth + x. This needs List to
      // start empty, which loadMirrorRoom ensures by resetting out.
      out.List.push_back(std::move(tile));
    }
  }
  // The cannon is marked before any placement, so a later piece or wall on its tile overwrites the
  // type, and loadMirrorRoom detects that afterwards.
  out.at(out.startX, out.startY).tileType = MIRRORTILE_SOURCE;
}

using tPlacementParts = std::vector<std::string>;

std::string roomFloorCell(tMirrorRoom&, tMirrorTile& t, const std::string& cell) {
  // Any floor cell other than "0", including "" or other text, keeps the random floor.
  if (cell == "0") t.floorFrame = -1;
  return "";
}

std::string roomWallCell(tMirrorRoom& out, tMirrorTile& t, const std::string& cell) {
  // Empty cells and those comparing at or below "0" as strings, such as "0" or "-3", leave the
  // tile unchanged. That is how a cannon under a "0" or "" cell survives.
  if (cell.empty() || cell <= std::string("0")) return "";
  const int value = stringToInt(cell);
  // The round trip through to_string refuses anything but plain decimal, e.g. "012" or "A".
  if (value < 1 || value > kWallShapes || std::to_string(value) != cell)
    return ": wall cell \"" + cell + "\" is not 1 to 12";
  // A mine that is walled over no longer counts as a machine.
  if (t.tileType == MIRRORTILE_MINE) --out.totalNodes;
  t.tileType = MIRRORTILE_WALL;
  t.wallType = value - 1;
  return "";
}

std::string roomMirror(tMirrorRoom&, tMirrorTile& t, const tPlacementParts& p) {
  // p[2] exists because MIRRORS lines need 3 fields.
  if (std::string why = level::checkNumber(p[2], 0, kBeamDirections - 1, true); !why.empty())
    return ": the angle " + why;
  t.tileType = MIRRORTILE_MIRROR;
  t.mirrorAngle = stringToInt(p[2]);
  return "";
}

std::string roomTeleporter(tMirrorRoom&, tMirrorTile& t, const tPlacementParts& p) {
  // Teleporter types run 0..3; pairing by type happens later, in addOtherTeleporters.
  if (std::string why = level::checkNumber(p[2], 0, 3, true); !why.empty()) return ": the teleporter type " + why;
  t.tileType = MIRRORTILE_TELEPORTER;
  t.teleporterFrame = randomFrame();
  t.teleporterType = stringToInt(p[2]);
  return "";
}

// Prisms need only coordinates, and their deflection keeps its default.
std::string roomPrism(tMirrorRoom&, tMirrorTile& t, const tPlacementParts&) {
  t.tileType = MIRRORTILE_PRISM;
  t.prismFrame = randomFrame();
  return "";
}

std::string roomMine(tMirrorRoom& out, tMirrorTile& t, const tPlacementParts& p) {
  // Below 0.01 a beam needs minutes to blow a machine up.
  if (std::string why = level::checkNumber(p[2], 0.01, 1, false); !why.empty()) return ": the damage " + why;
  // A mine placed on a tile that already holds one, such as from a duplicate line, is not counted
  // twice.
  if (t.tileType != MIRRORTILE_MINE) ++out.totalNodes;
  t.tileType = MIRRORTILE_MINE;
  t.mineFrame = randomFrame();
  t.mineAnimSpeed = 0.2f;
  t.mineHitDamage = platform::stringToFloat(p[2]);
  return "";
}

// The placement sections in the order they are read, with the fields each line needs.
struct tPlacementSection {
  std::string_view name;
  std::size_t fields;
  std::string (*place)(tMirrorRoom&, tMirrorTile&, const tPlacementParts&);
};
// The order decides which piece wins a shared tile: a mine line replaces a mirror at the same
// spot, and WALLS, read after all of these, replaces any of them.
constexpr tPlacementSection kPlacementSections[] = {
    {"MIRRORS", 3, roomMirror}, {"TELEPORTERS", 3, roomTeleporter}, {"PRISMS", 2, roomPrism}, {"MINES", 3, roomMine}};

}  // namespace

void tMirrorRoom::setGameScale() {
  // Each axis's scale fits the grid into 550 x 440 at 128 per tile. The smaller one is used for
  // both so tiles stay square, capped at 1. For 6 x 4 the axis scales are 550/768 ≈ 0.716 and
  // 440/512 ≈ 0.859, so both become 0.716.
  xScale = 550.0f / static_cast<float>(gridWidth * kMirrorTileSize);
  yScale = 440.0f / static_cast<float>(gridHeight * kMirrorTileSize);
  xScale = yScale = std::min(xScale, yScale);
  if (xScale > 1) xScale = yScale = 1;
}

void tMirrorRoom::setGameCentre() {
  // Half the span between the first and last tile centres is subtracted from (345, 320), then
  // truncated. For 6 x 4 at 0.716 this gives 345 − 229.2 → 115.
  xpos = platform::truncateToInt(345 - (gridWidth - 1) * (kMirrorTileSize * xScale) * 0.5);
  ypos = platform::truncateToInt(320 - (gridHeight - 1) * (kMirrorTileSize * yScale) * 0.5);
}

void tMirrorRoom::addOtherTeleporters() {
  // Both scans run column by column, so each teleporter points at the last other one of its type
  // met that way. A teleporter with no partner keeps whatever otherTeleporter it had.
  for (int ax = 0; ax < gridWidth; ++ax) {
    for (int ay = 0; ay < gridHeight; ++ay) {
      tMirrorTile& a = at(ax, ay);
      if (a.tileType != MIRRORTILE_TELEPORTER) continue;
      for (int bx = 0; bx < gridWidth; ++bx) {
        for (int by = 0; by < gridHeight; ++by) {
          const tMirrorTile& b = at(bx, by);
          if (&b == &a || b.tileType != MIRRORTILE_TELEPORTER || b.teleporterType != a.teleporterType) continue;
          a.otherTeleporter = ui::tCoords{bx, by};
        }
      }
    }
  }
}

void tMirrorRoom::resetMirrors() {
  // Clears only the beam flags; pieces, angles and damage stay.
  for (tMirrorTile& tile : List) tile.laserHit = tile.laserStopped = 0;
}

void loadMirrorRoom(const std::vector<std::string>& lines, int room, tMirrorRoom& out, std::string_view file) {
  // Resetting makes a reload into the same room start from an empty List and zero counters.
  out = tMirrorRoom{};
  const std::string blockTag = "[LEVEL" + std::to_string(room + 1) + "]";
  const auto blockStart = std::find_if(lines.begin(), lines.end(),
                                       [&](const std::string& line) { return level::sectionTag(line) == blockTag; });
  if (blockStart == lines.end())
    throw level::tLevelFileError(std::string(file), 0, blockTag, "no " + blockTag + " block");
  // The block runs to the next line whose tag starts with "[LEVEL", or to the end, so another
  // room's sections are never seen.
  const auto blockEnd = std::find_if(blockStart + 1, lines.end(), [](const std::string& line) {
    return level::sectionTag(line).starts_with("[LEVEL");
  });
  // This is the 1-based line of the block tag. Its sections start on the next line, which is
  // passed as their first line number.
  const int blockLine = static_cast<int>(blockStart - lines.begin()) + 1;
  // Every section name recurs in each room: the errors say which room.
  const level::tLevelSections block(std::span(blockStart + 1, blockEnd), std::string(file), blockLine + 1, blockTag);
  // PARAMS must come first: the layout and every grid check below need the grid size.
  readRoomParams(block, block.require("PARAMS"), out);
  layOutRoomTiles(room, out);
  readRoomMap(block, block.require("FLOORMAP"), out, roomFloorCell);
  for (const tPlacementSection& s : kPlacementSections)
    readPlacements(block, block.require(s.name), s.fields, out, s.place);
  readRoomMap(block, block.require("WALLS"), out, roomWallCell);
  // This is checked after the walls, since any placement or wall on the cannon's tile replaces
  // MIRRORTILE_SOURCE.
  if (out.at(out.startX, out.startY).tileType != MIRRORTILE_SOURCE)
    block.fail(blockLine, blockTag, "a piece stands on the cannon's tile");
  out.nodesLeft = out.totalNodes;
}

namespace {

void putBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Bytes go out in little-endian order on any host: copied as they are on little-endian, reversed
  // on big-endian.
  if constexpr (std::endian::native == std::endian::little) {
    out.insert(out.end(), bytes, bytes + size);
  } else {
    for (std::size_t i = size; i-- > 0;) out.push_back(bytes[i]);
  }
}

template <typename T>
T getValue(const std::uint8_t* at) {
  // The bytes are reversed back on a big-endian host, and memcpy avoids any alignment need on
  // `at`.
  std::uint8_t buffer[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    buffer[i] = std::endian::native == std::endian::little ? at[i] : at[sizeof(T) - 1 - i];
  }
  T value;
  std::memcpy(&value, buffer, sizeof(T));
  return value;
}

}  // namespace

std::size_t friendsCacheSize(std::span<const tMirrorRoom> rooms) {
  std::size_t size = 0;
  // For example, a 3 x 3 room and a 4 x 3 room need (9 + 12) × 16 × 36 = 12096 bytes.
  for (const tMirrorRoom& room : rooms) size += room.List.size() * kBeamDirections * kFriendRecordSize;
  return size;
}

std::vector<std::uint8_t> writeFriendsCache(std::span<const tMirrorRoom> rooms) {
  std::vector<std::uint8_t> out;
  out.reserve(friendsCacheSize(rooms));
  for (const tMirrorRoom& room : rooms) {
    for (const tMirrorTile& tile : room.List) {
      for (const tFriendNode& link : tile.friends) {
        // The int coordinates are widened to double to match the record layout; dist is written as
        // int32.
        const std::int32_t dist = link.dist;
        const double x = link.x;
        const double y = link.y;
        putBytes(out, &dist, sizeof dist);
        putBytes(out, &link.wallOffsetX, sizeof(double));
        putBytes(out, &link.wallOffsetY, sizeof(double));
        putBytes(out, &x, sizeof x);
        putBytes(out, &y, sizeof y);
      }
    }
  }
  return out;
}

std::string readFriendsCache(std::span<const std::uint8_t> bytes, std::span<tMirrorRoom> rooms) {
  // clearAll resets every link in every room, including those already read, so a refused cache
  // leaves no partial links.
  auto clearAll = [&rooms] {
    for (tMirrorRoom& room : rooms) {
      for (tMirrorTile& tile : room.List) tile.friends.fill(tFriendNode{});
    }
  };
  const std::size_t expected = friendsCacheSize(rooms);
  // A length mismatch, such as a room whose grid size changed, refuses the cache before any record
  // is read.
  if (bytes.size() != expected) {
    clearAll();
    return "the friend-link cache holds " + std::to_string(bytes.size()) + " bytes where the rooms need " +
           std::to_string(expected);
  }
  const std::uint8_t* at = bytes.data();
  for (std::size_t r = 0; r < rooms.size(); ++r) {
    tMirrorRoom& room = rooms[r];
    for (tMirrorTile& tile : room.List) {
      for (int d = 0; d < kBeamDirections; ++d) {
        tFriendNode link;
        // The fields follow the record layout: dist at 0, wall offsets at 4 and 12, x and y at 20
        // and 28.
        link.dist = getValue<std::int32_t>(at);
        link.wallOffsetX = getValue<double>(at + 4);
        link.wallOffsetY = getValue<double>(at + 12);
        const double x = getValue<double>(at + 20);
        const double y = getValue<double>(at + 28);
        at += kFriendRecordSize;
        // Coordinates are truncated, so 2.9 reads as column 2.
        link.x = platform::truncateToInt(x);
        link.y = platform::truncateToInt(y);
        // A link counts as none if either coordinate is -1. Such links skip the grid and length
        // checks but still need finite values.
        const bool none = link.x == -1 || link.y == -1;
        const bool finite =
            std::isfinite(x) && std::isfinite(y) && std::isfinite(link.wallOffsetX) && std::isfinite(link.wallOffsetY);
        // For example, x = 3 in a 3-wide room is outside the grid and refuses the whole cache.
        if (!finite || (!none && (!room.inside(link.x, link.y) || link.dist < 0))) {
          clearAll();
          return "the friend-link cache has a bad link in room " + std::to_string(r + 1) + " at tile " + tile.tileID +
                 ", direction " + std::to_string(d);
        }
        tile.friends[static_cast<std::size_t>(d)] = link;
      }
    }
  }
  return "";
}

}  // namespace games
