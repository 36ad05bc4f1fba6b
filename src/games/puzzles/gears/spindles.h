#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gears {

// Help events of the gears board.
inline constexpr int HELP_GEARS_START = 401;
inline constexpr int HELP_COG_PICKED_UP = 402;
inline constexpr int HELP_COG_DROPPED = 403;
inline constexpr int HELP_COG_STUCK = 404;

// Size index of the crank handle's picture (the first spindle of a level).
inline constexpr int COG_HANDLE = 5;
inline constexpr int COG_NONE = -1;

// One spindle and the cog on it. The cog's four values (cog, radius, numTeeth, rotMultiplier)
// travel together whenever a cog moves.
struct spindle {
  int x = 0, y = 0;
  int cog = COG_NONE;  // size index: -1 none, 0..4 the five cogs, 5 the crank handle picture
  int rotDir = 0;      // 0: the angle decreases while turning; 1: it increases
  double angle = 0;    // degrees, clockwise on screen
  double rotMultiplier = 0;
  int radius = 0;
  int numTeeth = 0;
  std::uint8_t checked = 0;
  std::uint8_t clickable = 0;
  float alpha = 0;
  float highlightAlpha = 0;
  float targetHighlightAlpha = 0;

  bool hasCog() const { return cog > COG_NONE; }
  // Takes the cog of `from` (its four values); `from` keeps its own.
  void takeCog(const spindle& from);
  void clearCog();
};
using SpindlePtr = std::shared_ptr<spindle>;

// The cog sizes: teeth and radius factor by size index 0..4.
struct tCogSize {
  int teeth;
  int radiusFactor;
};
inline constexpr tCogSize kCogSizes[5] = {{50, 124}, {40, 101}, {30, 77}, {20, 52}, {10, 29}};
// The speed factor of a cog of the size: 50 / teeth, in single precision as the board keeps it.
double cogMultiplier(int sizeIndex);

// The most spindles a level may give, at the hang line: every spindle but one with the largest cog,
// a cog dragged over the board, every weather bit set, a frame of a quarter second on the core
// docs/performance.md calibrates its figures to (BM_GearsAtTheBound; "Bounds of the level values").
inline constexpr std::size_t kMostSpindles = 20'000;

// One spindle line of a level's gears section.
struct tSpindleLine {
  int x = 0, y = 0, cog = 0;  // cog: 0 empty, 1..5 the five sizes
};
// The spindles of a level file's [CUSTOM] section ("x,y:cog" a line; spaces ignored; "'" starts a
// comment). Throws level::tLevelFileError naming `file` and the line when the section is missing, a
// line is not of that form, a cog is outside 0..5, a spindle lies outside the screen, or fewer than
// two or more than kMostSpindles spindles are given. A section without its closing line ends at the
// end of the file.
struct tGearsSection {
  std::vector<tSpindleLine> spindles;
};
tGearsSection readGearsSection(const std::vector<std::string>& lines, std::string_view file);
// Why a section read without error is still no puzzle, or "": no cog stands between the handle and
// the last cog (never won), or no spindle is left empty (no cog can move, so the start position is
// the end). A handle that already meshes with the last cog is a level won on its first step.
std::string checkGearsLayout(const tGearsSection& section);

// What the board asks of the level screen that owns it.
class tGearsEvents {
 public:
  virtual ~tGearsEvents() = default;
  virtual int playStatus() const { return 0; }
  virtual void chainComplete() {}  // the chain reaches the last cog while playing
  virtual void refreshCollisionLayer() {}
  // "sndGearPickup", "sndGearDrop", "sndGearStuck" or "sndGearConnect".
  virtual void playSound(const char* /*field*/, float /*volume*/, float /*rate*/) {}
  virtual void cogPickedUp() {}  // candle and help on a pick-up
  virtual void cogDropped() {}   // candle and help on a drop
  virtual void cogStuck() {}     // help on a click on a fixed cog
};

// The gears board: every spindle with its cog, the meshing, the chain walk from the handle, and
// the turning after the win.
class tSpindles {
 public:
  std::vector<SpindlePtr> list;
  float baseSpeed = 0;
  float scale = 0.5f;
  SpindlePtr firstCog;
  SpindlePtr lastCog;
  std::uint8_t visible = 1;
  tGearsEvents* events = nullptr;

  // Adds a spindle with a cog of the size index (-1 empty).
  SpindlePtr add(int x, int y, int sizeIndex);
  // Builds the board from a section: the first spindle carries the crank handle, the last is the
  // fixed metal cog; neither can be picked up.
  void build(const tGearsSection& section);
  void setVisible(std::uint8_t flag);
  // Every cog but the handle and the last goes to a random empty spindle once; then alignAll.
  void shuffle();
  // One step: speed after the win, fading, turning, and the hover glow of the mouse's spindle.
  void update(const class tGearMouse& mouse);
  void alignAll();
  static void align(const spindle& a, spindle& b);
  bool touches(const spindle& c, const spindle& s) const;
  std::vector<SpindlePtr> getConnectedCogs(const spindle& c, bool includeChecked) const;

  // The board's cogs by spindle, for the retry snapshot.
  struct tCogState {
    int cog = COG_NONE;
    int radius = 0;
    int numTeeth = 0;
    double rotMultiplier = 0;
  };
  std::vector<tCogState> cogStates() const;
  void setCogStates(const std::vector<tCogState>& states);

 private:
  void clearChecked();
};

// The player's hand: a cog picked up, carried and put on an empty spindle.
class tGearMouse {
 public:
  SpindlePtr cogHeld;      // a record carrying the cog in the hand
  SpindlePtr cogOver;      // under the pointer while the hand is empty
  SpindlePtr spindleOver;  // under the pointer while a cog is held
  float cogHeldX = 0, cogHeldY = 0;

  // The spindle under the pointer: the first hit of the hit layer, or none.
  void hoverCheck(const SpindlePtr& hit);
  // A left click this step on `hit` (none when it hit nothing); nothing while not playing.
  void clickCheck(tSpindles& board, const SpindlePtr& hit);
  void updateCogHeldPos(float pointerX, float pointerY);
};

}  // namespace gears
