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
inline constexpr int MAP_TILES_WIDE = MAP_WIDTH / MAP_TILE;   // 12
inline constexpr int MAP_TILES_HIGH = MAP_HEIGHT / MAP_TILE;  // 9
inline constexpr float MAP_SCALE = 25.0f / 48.0f;             // one map pixel in screen units

// One level's place on the map, in 800 x 600 screen units.
struct tMapNode {
  int id = 0;
  int x = 0, y = 0;
};

// The map files hold rows of whole numbers, each field with one range that keeps the map loadable,
// drawable and playable: levels of the adventure, node positions on the 800 x 600 screen, piece
// corners within one picture of the base picture, piece ids and reveal limits up to
// MAP_PIECE_ID_LAST (-1 revealing none), and at most MAP_ROWS_MAX rows a file. Empty lines are
// skipped and fields beyond those listed ignored. A file with a line that breaks a range is refused
// whole, with the reason ("line 3: X is 900; it must be 0 to 800", "line 4: Y is missing"); the
// readers that know the file's name put it first ("mapdata/nodes.bin: line 3: ...").
inline constexpr int MAP_PIECE_ID_LAST = 255;
inline constexpr int MAP_ROWS_MAX = 256;

// What one level reveals of the map. A level without a row reveals only pieces numbered 0 or below.
struct tVisibility {
  int id = 0;
  int maxIsland = 0;
  int maxFeature = 0;
  int maxRoute = 0;

  // `problem` (when given) gets why the file was refused, "" when it was read.
  static tVisibility Init(int level, std::string_view root, std::string* problem = nullptr);
  // The first row of "mapdata/visibility.bin" whose level field is exactly the level's decimal text;
  // all 0 when the file is refused. Returns why it was, or "".
  std::string Load(int level, std::string_view root);
  std::string readLines(const std::vector<std::string>& lines, int level);

  bool showsIsland(int pieceId) const { return maxIsland != -1 && pieceId <= maxIsland; }
  bool showsFeature(int pieceId) const { return pieceId <= maxFeature; }
  bool showsRoute(int pieceId) const { return pieceId <= maxRoute; }
};

// One island, feature or route piece: its id and top-left pixel on the base picture.
struct tMapComponent {
  int id = 0;
  int x = 0, y = 0;
};

// Lines "level|x|y" keyed by the level's decimal text (a later line replaces an earlier one).
// Nothing, with the reason in `problem` (when given), for a refused file.
std::map<std::string, tMapNode> parseMapNodes(const std::vector<std::string>& lines, std::string* problem = nullptr);
// Lines "id,x,y" in file order; nothing for a refused file, as above.
std::vector<tMapComponent> parseMapPieces(const std::vector<std::string>& lines, std::string* problem = nullptr);

// The node table of the map screen and the star on the current level's node.
class tLevelCoords {
 public:
  std::map<std::string, tMapNode> List;
  std::shared_ptr<ui::tScreenFader> fader;
  tMapStars mapStars;
  std::string problem;  // why the node file was refused ("mapdata/nodes.bin: line 3: ..."), or ""

  // Reads the node file under `root` (the asset prefix in the game) and puts the star on `level`'s
  // node; a level without a node (or a refused file) gets no star.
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
// is missing or not 1536 x 1152, or when a piece file is refused (the reason in `problem`).
platform::Pixmap bakeMapPixmap(const tVisibility& visibility, std::string_view root, std::string* problem = nullptr);
// The baked map cut into 108 tiles of 128 x 128 (row by row), handle (0, 0); none when it failed.
platform::ImagePtr bakeToMap(const tVisibility& visibility, std::string_view root, std::string* problem = nullptr);

}  // namespace adventure
