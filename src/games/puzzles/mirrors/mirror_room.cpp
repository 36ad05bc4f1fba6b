#include "games/puzzles/mirrors/mirror_room.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "level/level_parameters.h"
#include "platform/random.h"
#include "platform/text.h"

namespace games {
namespace {

using platform::stringToInt;
using platform::trimText;
using platform::upperText;

// The lines of one section of a block: [first, last) between its opening and closing tags.
struct SectionSpan {
  std::size_t first = 0;
  std::size_t last = 0;
};

std::string lineRef(std::size_t index, const std::string& text) {
  return "line " + std::to_string(index + 1) + " (\"" + trimText(text) + "\")";
}

bool isBlockStart(const std::string& line) { return upperText(trimText(line)).rfind("[LEVEL", 0) == 0; }

// Finds `name`'s section between `from` and the end of the block.
std::string findSection(const std::vector<std::string>& lines, std::size_t from, std::size_t blockEnd,
                        const std::string& name, SectionSpan& span) {
  const std::string open = "[" + name + "]";
  const std::string close = "[/" + name + "]";
  std::size_t at = from;
  while (at < blockEnd && upperText(trimText(lines[at])) != open) ++at;
  if (at == blockEnd) return "no " + open + " section";
  span.first = at + 1;
  for (std::size_t i = span.first; i < blockEnd; ++i) {
    if (upperText(trimText(lines[i])) == close) {
      span.last = i;
      return "";
    }
  }
  return "the " + open + " section has no " + close + " line";
}

// The non-empty lines of a section, each with its index in the file.
std::vector<std::size_t> sectionLines(const std::vector<std::string>& lines, SectionSpan span) {
  std::vector<std::size_t> out;
  for (std::size_t i = span.first; i < span.last; ++i) {
    if (!trimText(lines[i]).empty()) out.push_back(i);
  }
  return out;
}

float randomFrame() { return platform::randomFloatBetween(0, 15); }

}  // namespace

void tMirrorRoom::setGameScale() {
  xScale = 550.0f / static_cast<float>(gridWidth * kMirrorTileSize);
  yScale = 440.0f / static_cast<float>(gridHeight * kMirrorTileSize);
  xScale = yScale = std::min(xScale, yScale);
  if (xScale > 1) xScale = yScale = 1;
}

void tMirrorRoom::setGameCentre() {
  xpos = platform::truncateToInt(345 - (gridWidth - 1) * (kMirrorTileSize * xScale) * 0.5);
  ypos = platform::truncateToInt(320 - (gridHeight - 1) * (kMirrorTileSize * yScale) * 0.5);
}

void tMirrorRoom::addOtherTeleporters() {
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
  for (tMirrorTile& tile : List) tile.laserHit = tile.laserStopped = 0;
}

std::string loadMirrorRoom(const std::vector<std::string>& lines, int room, tMirrorRoom& out) {
  out = tMirrorRoom{};
  const std::string blockTag = "[LEVEL" + std::to_string(room + 1) + "]";
  std::size_t blockStart = 0;
  while (blockStart < lines.size() && upperText(trimText(lines[blockStart])) != blockTag) ++blockStart;
  if (blockStart == lines.size()) return "no " + blockTag + " block";
  ++blockStart;
  std::size_t blockEnd = blockStart;
  while (blockEnd < lines.size() && !isBlockStart(lines[blockEnd])) ++blockEnd;
  const std::string inBlock = " in " + blockTag;

  SectionSpan span;
  if (std::string error = findSection(lines, blockStart, blockEnd, "PARAMS", span); !error.empty()) {
    return error + inBlock;
  }
  struct ParamRange {
    const char* key;
    int lo, hi;
  };
  constexpr ParamRange kParamRanges[] = {{"STARTX", 0, kMaxRoomSide - 1},
                                         {"STARTY", 0, kMaxRoomSide - 1},
                                         {"STARTDIR", 0, kBeamDirections - 1},
                                         {"GRIDWIDTH", 1, kMaxRoomSide},
                                         {"GRIDHEIGHT", 1, kMaxRoomSide}};
  for (std::size_t i : sectionLines(lines, span)) {
    const std::vector<std::string> parts = platform::stringSplit(lines[i], ":");
    if (parts.size() < 2) continue;
    const std::string key = upperText(parts[0]);
    const std::string& value = parts[1];
    for (const ParamRange& r : kParamRanges) {
      if (key != r.key) continue;
      if (std::string why = level::checkNumber(value, r.lo, r.hi, true); !why.empty()) {
        return lineRef(i, lines[i]) + ": " + key + " " + why;
      }
    }
    if (key == "NAME") out.levelName = value;
    if (key == "STARTX") out.startX = stringToInt(value);
    if (key == "STARTY") out.startY = stringToInt(value);
    if (key == "STARTDIR") out.startDir = stringToInt(value);
    if (key == "GRIDWIDTH") out.gridWidth = stringToInt(value);
    if (key == "GRIDHEIGHT") out.gridHeight = stringToInt(value);
  }
  const std::string size = std::to_string(out.gridWidth) + " x " + std::to_string(out.gridHeight);
  if (out.gridWidth < 1 || out.gridHeight < 1 || out.gridWidth > kMaxRoomSide || out.gridHeight > kMaxRoomSide) {
    return "grid size " + size + inBlock + " is not 1 to " + std::to_string(kMaxRoomSide) + " tiles a side";
  }
  if (!out.inside(out.startX, out.startY)) return "the cannon" + inBlock + " lies outside the " + size + " grid";
  if (out.startDir < 0 || out.startDir >= kBeamDirections) return "STARTDIR" + inBlock + " is not 0 to 15";

  out.levelID = room;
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
      tile.tileID = std::to_string(x) + ":" + std::to_string(y);
      tile.floorFrame = platform::randomIntBetween(0, 8);
      out.List.push_back(std::move(tile));
    }
  }
  out.at(out.startX, out.startY).tileType = MIRRORTILE_SOURCE;

  // Each placement line "x|y[|value]": `fields` is how many it needs.
  auto readPlacements = [&](const char* name, std::size_t fields, auto&& apply) -> std::string {
    if (std::string error = findSection(lines, blockStart, blockEnd, name, span); !error.empty()) {
      return error + inBlock;
    }
    for (std::size_t i : sectionLines(lines, span)) {
      const std::vector<std::string> parts = platform::stringSplit(trimText(lines[i]), "|");
      if (parts.size() < fields) return lineRef(i, lines[i]) + " has fewer than " + std::to_string(fields) + " fields";
      for (std::size_t f = 0; f < 2; ++f) {
        if (std::string why = level::checkNumber(parts[f], 0, kMaxRoomSide - 1, true); !why.empty()) {
          return lineRef(i, lines[i]) + ": the " + (f == 0 ? "column " : "row ") + why;
        }
      }
      const int x = stringToInt(parts[0]);
      const int y = stringToInt(parts[1]);
      if (!out.inside(x, y)) return lineRef(i, lines[i]) + " lies outside the " + size + " grid";
      if (std::string error = apply(out.at(x, y), parts); !error.empty()) return lineRef(i, lines[i]) + error;
    }
    return "";
  };
  // Each map line is a row of comma-separated cells.
  auto readMap = [&](const char* name, auto&& apply) -> std::string {
    if (std::string error = findSection(lines, blockStart, blockEnd, name, span); !error.empty()) {
      return error + inBlock;
    }
    int row = 0;
    for (std::size_t i : sectionLines(lines, span)) {
      if (row >= out.gridHeight) return lineRef(i, lines[i]) + " is a row beyond the " + size + " grid";
      const std::vector<std::string> cells = platform::stringSplit(trimText(lines[i]), ",");
      if (static_cast<int>(cells.size()) > out.gridWidth) {
        return lineRef(i, lines[i]) + " has more cells than the " + size + " grid";
      }
      for (std::size_t x = 0; x < cells.size(); ++x) {
        if (std::string error = apply(out.at(static_cast<int>(x), row), trimText(cells[x])); !error.empty()) {
          return lineRef(i, lines[i]) + error;
        }
      }
      ++row;
    }
    return "";
  };
  using Parts = std::vector<std::string>;
  const std::string errors[] = {
      readMap("FLOORMAP",
              [](tMirrorTile& t, const std::string& cell) {
                if (cell == "0") t.floorFrame = -1;
                return std::string();
              }),
      readPlacements("MIRRORS", 3,
                     [](tMirrorTile& t, const Parts& p) {
                       if (std::string why = level::checkNumber(p[2], 0, kBeamDirections - 1, true); !why.empty())
                         return ": the angle " + why;
                       const int angle = stringToInt(p[2]);
                       t.tileType = MIRRORTILE_MIRROR;
                       t.mirrorAngle = angle;
                       return std::string();
                     }),
      readPlacements("TELEPORTERS", 3,
                     [](tMirrorTile& t, const Parts& p) {
                       if (std::string why = level::checkNumber(p[2], 0, 3, true); !why.empty())
                         return ": the teleporter type " + why;
                       const int type = stringToInt(p[2]);
                       t.tileType = MIRRORTILE_TELEPORTER;
                       t.teleporterFrame = randomFrame();
                       t.teleporterType = type;
                       return std::string();
                     }),
      readPlacements("PRISMS", 2,
                     [](tMirrorTile& t, const Parts&) {
                       t.tileType = MIRRORTILE_PRISM;
                       t.prismFrame = randomFrame();
                       return std::string();
                     }),
      readPlacements("MINES", 3,
                     [&out](tMirrorTile& t, const Parts& p) {
                       // Below 0.01 a beam needs minutes to blow a machine up.
                       if (std::string why = level::checkNumber(p[2], 0.01, 1, false); !why.empty())
                         return ": the damage " + why;
                       const float damage = platform::stringToFloat(p[2]);
                       if (t.tileType != MIRRORTILE_MINE) ++out.totalNodes;
                       t.tileType = MIRRORTILE_MINE;
                       t.mineFrame = randomFrame();
                       t.mineAnimSpeed = 0.2f;
                       t.mineHitDamage = damage;
                       return std::string();
                     }),
      readMap("WALLS",
              [&out](tMirrorTile& t, const std::string& cell) {
                if (cell.empty() || cell <= std::string("0")) return std::string();
                const int value = stringToInt(cell);
                if (value < 1 || value > kWallShapes || std::to_string(value) != cell) {
                  return ": wall cell \"" + cell + "\" is not 1 to 12";
                }
                if (t.tileType == MIRRORTILE_MINE) --out.totalNodes;
                t.tileType = MIRRORTILE_WALL;
                t.wallType = value - 1;
                return std::string();
              }),
  };
  for (const std::string& error : errors) {
    if (!error.empty()) return error;
  }
  if (out.at(out.startX, out.startY).tileType != MIRRORTILE_SOURCE) {
    return "a piece" + inBlock + " stands on the cannon's tile";
  }
  out.nodesLeft = out.totalNodes;
  return "";
}

namespace {

void putBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if constexpr (std::endian::native == std::endian::little) {
    out.insert(out.end(), bytes, bytes + size);
  } else {
    for (std::size_t i = size; i-- > 0;) out.push_back(bytes[i]);
  }
}

template <typename T>
T getValue(const std::uint8_t* at) {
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
  for (const tMirrorRoom& room : rooms) size += room.List.size() * kBeamDirections * kFriendRecordSize;
  return size;
}

std::vector<std::uint8_t> writeFriendsCache(std::span<const tMirrorRoom> rooms) {
  std::vector<std::uint8_t> out;
  out.reserve(friendsCacheSize(rooms));
  for (const tMirrorRoom& room : rooms) {
    for (const tMirrorTile& tile : room.List) {
      for (const tFriendNode& link : tile.friends) {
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
  auto clearAll = [&rooms] {
    for (tMirrorRoom& room : rooms) {
      for (tMirrorTile& tile : room.List) tile.friends.fill(tFriendNode{});
    }
  };
  const std::size_t expected = friendsCacheSize(rooms);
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
        link.dist = getValue<std::int32_t>(at);
        link.wallOffsetX = getValue<double>(at + 4);
        link.wallOffsetY = getValue<double>(at + 12);
        const double x = getValue<double>(at + 20);
        const double y = getValue<double>(at + 28);
        at += kFriendRecordSize;
        link.x = platform::truncateToInt(x);
        link.y = platform::truncateToInt(y);
        const bool none = link.x == -1 || link.y == -1;
        const bool finite = std::isfinite(x) && std::isfinite(y) && std::isfinite(link.wallOffsetX) &&
                            std::isfinite(link.wallOffsetY);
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
