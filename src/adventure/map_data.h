#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adventure/map_stars.h"
#include "platform/image.h"
#include "platform/pixmap.h"

namespace ui {
class tScreenFader;
}

namespace adventure {

inline constexpr int MAP_WIDTH = 1536;
inline constexpr int MAP_HEIGHT = 1152;
inline constexpr int MAP_TILE = 128;
inline constexpr int MAP_TILES_WIDE = MAP_WIDTH / MAP_TILE;  // 12
inline constexpr int MAP_TILES_HIGH = MAP_HEIGHT / MAP_TILE;  // 9
inline constexpr float MAP_SCALE = 25.0f / 48.0f;            // one map pixel in screen units

// One level's place on the map, in 800 x 600 screen units.
struct tMapNode {
  int id = 0;
  int x = 0, y = 0;
};

// What one level reveals of the map. A level without a row reveals only pieces numbered 0 or below.
struct tVisibility {
  int id = 0;
  int maxIsland = 0;
  int maxFeature = 0;
  int maxRoute = 0;

  static tVisibility Init(int level, std::string_view root);
  // The first row of "mapdata/visibility.bin" whose level field is exactly the level's decimal text.
  void Load(int level, std::string_view root);
  void readLines(const std::vector<std::string>& lines, int level);

  bool showsIsland(int pieceId) const { return maxIsland != -1 && pieceId <= maxIsland; }
  bool showsFeature(int pieceId) const { return pieceId <= maxFeature; }
  bool showsRoute(int pieceId) const { return pieceId <= maxRoute; }
};

// One island, feature or route piece: its id and top-left pixel on the base picture.
struct tMapComponent {
  int id = 0;
  int x = 0, y = 0;
};

// Lines "id|x|y" keyed by the id's decimal text (a later id replaces an earlier one); lines with
// fewer than three fields are skipped.
std::map<std::string, tMapNode> parseMapNodes(const std::vector<std::string>& lines);
// Lines "id,x,y" in file order; lines with fewer than three fields are skipped.
std::vector<tMapComponent> parseMapPieces(const std::vector<std::string>& lines);

// The node table of the map screen and the star on the current level's node.
class tLevelCoords {
 public:
  std::map<std::string, tMapNode> List;
  std::shared_ptr<ui::tScreenFader> fader;
  tMapStars mapStars;

  // Reads the node file under `root` (the asset prefix in the game) and puts the star on `level`'s
  // node; a level without a node gets no star.
  static tLevelCoords Init(std::shared_ptr<ui::tScreenFader> fader, int level, std::string_view root);
  void readNodesFile(std::string_view root);
  void addNodes(int level);
  const tMapNode* node(int level) const;

  void Update() { mapStars.Update(); }
  void Draw() const { mapStars.Draw(); }
};

// The base picture with the revealed islands pasted (replacing pixels), then features, then route
// pieces blended by their alpha; pieces are clipped to the picture. A missing data file or piece
// picture is reported on stderr and leaves those pieces out; an empty pixmap when the base picture
// is missing or not 1536 x 1152.
platform::Pixmap bakeMapPixmap(const tVisibility& visibility, std::string_view root);
// The baked map cut into 108 tiles of 128 x 128 (row by row), handle (0, 0); none when it failed.
platform::ImagePtr bakeToMap(const tVisibility& visibility, std::string_view root);

}  // namespace adventure
