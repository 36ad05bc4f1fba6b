/*
 * Implements the gears board: reading and vetting a level's spindle list, building the board,
 * shuffling, cog meshing and the chain walk, per-step animation, retry snapshots, and the hand
 * that carries cogs. Parsing yields lines whose cog is one above the size index, and build turns
 * them into spindles with the first as the handle and the last as the fixed end. After cogs
 * change, through a shuffle or a drop, alignAll walks from the handle through cogs that each touch
 * exactly one unvisited cog. It alternates their rotation direction, sets their tooth phase, and
 * reports a completed chain through tGearsEvents while playing. The checked flag is scratch state
 * shared by shuffle and alignAll, and stays set only on the two ends between calls.
 */
#include "games/puzzles/gears/spindles.h"

#include <algorithm>
#include <cmath>

#include "level/level_parameters.h"
#include "level/level_sections.h"
#include "platform/maths.h"
#include "platform/random.h"
#include "platform/text.h"

namespace gears {
namespace {

// Drops only spaces, CR and LF; tabs and other characters stay in the text.
std::string withoutSpaces(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ' && c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// Centre-to-centre distance in double precision.
double distance(const spindle& a, const spindle& b) {
  return std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
}

}  // namespace

// Only the four cog values move. Position, angle, rotation direction and the display flags stay
// with each spindle.
void spindle::takeCog(const spindle& from) {
  cog = from.cog;
  radius = from.radius;
  numTeeth = from.numTeeth;
  rotMultiplier = from.rotMultiplier;
}

// Empties the spindle; its angle and flags are kept.
void spindle::clearCog() {
  cog = COG_NONE;
  radius = 0;
  numTeeth = 0;
  rotMultiplier = 0;
}

// 50 / teeth, computed in float and then widened. Size 0 gives 1.0, size 4 gives 5.0, and size 2
// gives 50/30 at float precision. Any other index, the handle's 5 included, gives 0.
double cogMultiplier(int sizeIndex) {
  if (sizeIndex < 0 || sizeIndex > 4) return 0;
  return static_cast<float>(50.0f / static_cast<float>(kCogSizes[sizeIndex].teeth));
}

tGearsSection readGearsSection(const std::vector<std::string>& lines, std::string_view file) {
  tGearsSection section;
  // A section the file does not close ends with the file.
  const level::tLevelSections sections(lines, std::string(file));
  const level::tLevelSection& custom = sections.require("CUSTOM", "section of spindles", false);
  for (const level::tSectionLine& text : custom.lines) {
    const std::string bare = withoutSpaces(text.text);
    // Blank lines and lines starting with an apostrophe are skipped.
    if (bare.empty() || bare.front() == '\'') continue;
    auto fail = [&](const std::string& what) { sections.fail(text.number, "[CUSTOM]", "\"" + bare + "\" " + what); };
    const std::size_t comma = bare.find(',');
    // The colon is searched for only after the comma. "3:4,5" has its comma at 3, finds no colon
    // after it, and is refused.
    const std::size_t colon = bare.find(':', comma == std::string::npos ? 0 : comma);
    if (comma == std::string::npos || colon == std::string::npos) fail("is not a spindle \"x,y:cog\"");
    tSpindleLine line;
    line.x = platform::stringToInt(std::string_view(bare).substr(0, comma));
    line.y = platform::stringToInt(std::string_view(bare).substr(comma + 1, colon - comma - 1));
    // The cog is its own field after the colon ("5,010:2" is cog 2 at 5,10).
    const std::string cogText = bare.substr(colon + 1);
    line.cog = platform::stringToInt(cogText);
    // 0 means an empty spindle and 1..5 the sizes. Empty text after the colon is refused on its
    // own.
    if (cogText.empty() || line.cog < 0 || line.cog > 5) fail("gives a cog other than 0 to 5");
    // Bounds are inclusive: x = 800 or y = 600 is accepted.
    if (line.x < 0 || line.x > 800 || line.y < 0 || line.y > 600) fail("places a spindle outside the 800 x 600 screen");
    const std::string_view fieldsOf[] = {std::string_view(bare).substr(0, comma),
                                         std::string_view(bare).substr(comma + 1, colon - comma - 1),
                                         std::string_view(bare).substr(colon + 1)};
    // A non-empty message from checkNumber on any of the three raw fields refuses the line.
    if (std::any_of(std::begin(fieldsOf), std::end(fieldsOf),
                    [](std::string_view f) { return !level::checkNumber(f, -1e6, 1e6, true).empty(); })) {
      fail("is not a spindle \"x,y:cog\" of whole numbers");
    }
    section.spindles.push_back(line);
  }
  // Count and end checks come after every line is read, in this order: too few, too many, then an
  // empty end spindle.
  if (section.spindles.size() < 2) {
    sections.fail(custom.openLine, "[CUSTOM]", "the [CUSTOM] section gives fewer than two spindles");
  } else if (section.spindles.size() > kMostSpindles) {
    sections.fail(custom.openLine, "[CUSTOM]",
                  "the [CUSTOM] section gives " + std::to_string(section.spindles.size()) + " spindles; at most " +
                      std::to_string(kMostSpindles) +
                      " can be drawn within a frame: " + std::string(level::refusalReason(level::tRefusal::Hang)));
  } else if (section.spindles.front().cog == 0 || section.spindles.back().cog == 0) {
    sections.fail(custom.openLine, "[CUSTOM]", "the first and the last spindle must carry a cog");
  }
  return section;
}

// Judges the layout on a scratch board built from the section, with the default scale 0.5.
std::string checkGearsLayout(const tGearsSection& section) {
  tSpindles board;
  board.build(section);
  // An empty section, or a single spindle that is both ends, draws no objection here.
  if (!board.firstCog || board.firstCog == board.lastCog) return {};
  // A handle meshing with the last cog is a chain from the start: the level is won on its first step.
  if (board.touches(*board.firstCog, *board.lastCog)) return {};
  int cogs = 0, empty = 0;
  for (const SpindlePtr& s : board.list) {
    if (s == board.firstCog || s == board.lastCog) continue;
    // Tallies the movable spindles. For example, three with cogs and none empty trips the second
    // message.
    ++(s->hasCog() ? cogs : empty);
  }
  if (cogs == 0) return "no cog stands between the handle and the last cog: the chain could never be made";
  if (empty == 0) {
    return "every spindle between the handle and the last cog carries a cog, so no cog can be moved: the level "
           "would end as it starts";
  }
  return {};
}

// ---- The board

SpindlePtr tSpindles::add(int x, int y, int sizeIndex) {
  // Only sizes 0..4 set teeth, radius and speed, so -1 leaves an empty spindle. Radius is the
  // factor times scale, truncated: 124 × 0.5 = 62 and 77 × 0.5 = 38.5 → 38.
  auto s = std::make_shared<spindle>();
  s->x = x;
  s->y = y;
  s->cog = sizeIndex;
  s->clickable = 1;
  s->alpha = 1;
  if (sizeIndex >= 0 && sizeIndex <= 4) {
    s->numTeeth = kCogSizes[sizeIndex].teeth;
    s->radius = platform::truncateToInt(static_cast<float>(kCogSizes[sizeIndex].radiusFactor) * scale);
    s->rotMultiplier = cogMultiplier(sizeIndex);
  }
  list.push_back(s);
  return s;
}

void tSpindles::build(const tGearsSection& section) {
  list.clear();
  // Converts the file's cog 0..5 into the size index -1..4.
  for (const tSpindleLine& line : section.spindles) add(line.x, line.y, line.cog - 1);
  if (list.empty()) return;
  firstCog = list.front();
  lastCog = list.back();
  // The handle shows its own picture but meshes with the size its line gave.
  firstCog->cog = COG_HANDLE;
  // Neither end is clickable, so a click on one reports a stuck cog rather than a pick-up.
  firstCog->clickable = 0;
  lastCog->clickable = 0;
}

void tSpindles::setVisible(std::uint8_t flag) {
  // Any non-zero flag becomes 1; the collision layer is refreshed to match.
  visible = flag != 0 ? 1 : 0;
  if (events) events->refreshCollisionLayer();
}

void tSpindles::clearChecked() {
  for (const SpindlePtr& s : list) s->checked = 0;
}

void tSpindles::shuffle() {
  clearChecked();
  // Marking both ends keeps them from being moved or chosen as targets.
  if (firstCog) firstCog->checked = 1;
  if (lastCog) lastCog->checked = 1;
  for (const SpindlePtr& s : list) {
    if (s == firstCog || s == lastCog || !s->hasCog() || s->checked) continue;
    // Targets are recomputed for each cog: spindles that are empty and not yet marked.
    std::vector<SpindlePtr> free;
    for (const SpindlePtr& t : list)
      if (!t->hasCog() && !t->checked) free.push_back(t);
    if (free.empty()) continue;  // no empty spindle left: this cog stays where it is
    const SpindlePtr& t =
        free[static_cast<std::size_t>(platform::randomIntBetween(0, static_cast<int>(free.size()) - 1))];
    // Swaps through a copy, since takeCog copies one way. s receives t's empty values and becomes
    // empty.
    const spindle held = *s;
    s->takeCog(*t);
    t->takeCog(held);
    // The filled target is marked so the loop neither moves its cog again nor fills it twice.
    t->checked = 1;
    // One time in five, the vacated spindle is also barred from receiving a later cog.
    if (platform::randomIntBetween(1, 5) == 1) s->checked = 1;
  }
  alignAll();
  if (events) events->refreshCollisionLayer();
}

// Cogs mesh when their distance is at most the sum of their radii and the overlap is under 8 ×
// scale. At scale 0.5 with radii 62 + 38 = 100, a distance of 97 meshes (-3 > -4), but 95 does
// not.
bool tSpindles::touches(const spindle& c, const spindle& s) const {
  const double d = distance(c, s);
  const double r = c.radius + s.radius;
  return d <= r && d - r > -8.0 * scale;
}

// Cogs touching c, optionally skipping checked ones. Empty spindles are never returned.
std::vector<SpindlePtr> tSpindles::getConnectedCogs(const spindle& c, bool includeChecked) const {
  std::vector<SpindlePtr> out;
  for (const SpindlePtr& s : list) {
    if (s->hasCog() && (includeChecked || !s->checked) && touches(c, *s)) out.push_back(s);
  }
  return out;
}

void tSpindles::align(const spindle& a, spindle& b) {
  const double d = distance(a, b);
  const double r = a.radius + b.radius;
  // Leaves b unchanged unless the two touch within a fixed 8 of overlap and both have teeth.
  if (!(d <= r && d - r > -8) || a.numTeeth <= 0 || b.numTeeth <= 0) return;
  const float thetaA = static_cast<float>(platform::atan2Degrees(b.y - a.y, b.x - a.x));
  const float pitchA = 360.0f / static_cast<float>(a.numTeeth);
  const float phiA =
      thetaA - static_cast<float>(platform::floatRemainder(thetaA, pitchA)) + 180.0f / static_cast<float>(a.numTeeth);
  const float thetaB = static_cast<float>(platform::atan2Degrees(a.y - b.y, a.x - b.x));
  const float phiB =
      thetaB - static_cast<float>(platform::floatRemainder(thetaB, 360.0f / static_cast<float>(b.numTeeth)));
  // The point on a's rim at that gap. b's angle is then set so one of its teeth points there, plus
  // a's rotation carried over by the tooth ratio.
  const double px = a.x + a.radius * platform::cosDegrees(phiA);
  const double py = a.y + a.radius * platform::sinDegrees(phiA);
  b.angle = platform::atan2Degrees(py - b.y, px - b.x) - phiB + platform::floatRemainder(a.angle, pitchA) +
            a.angle * a.numTeeth / b.numTeeth;
}

void tSpindles::alignAll() {
  if (!firstCog || !lastCog) return;
  clearChecked();
  int direction = 0;
  SpindlePtr k = firstCog;
  // The handle turns with direction 0, and each following link flips the direction.
  k->rotDir = 0;
  bool reachedLast = false;
  // Each pass checks one more cog, so the walk ends within the board's size.
  for (std::size_t guard = 0; guard <= list.size(); ++guard) {
    k->checked = 1;
    const std::vector<SpindlePtr> next = getConnectedCogs(*k, false);
    // Checked cogs are excluded, so the link just left is not counted as a neighbour.
    if (next.size() != 1) break;  // a dead end or a fork
    direction = 1 - direction;
    next.front()->rotDir = direction;
    align(*k, *next.front());
    k = next.front();
    if (k == lastCog) {
      reachedLast = true;
      break;
    }
  }
  // Reports only while playStatus is 0 and only if the last cog touches some cog, checked ones
  // included.
  if (reachedLast && events && events->playStatus() == 0 && !getConnectedCogs(*lastCog, true).empty())
    events->chainComplete();
  // Clears the scratch marks for the next walk or shuffle, leaving only the ends marked.
  clearChecked();
  firstCog->checked = 1;
  lastCog->checked = 1;
}

void tSpindles::update(const tGearMouse& mouse) {
  // While playStatus is 1, the speed rises by 0.01 per step up to 1, reaching full speed after 100
  // steps.
  if (events && events->playStatus() == 1) baseSpeed = std::min(baseSpeed + 0.01f, 1.0f);
  for (const SpindlePtr& s : list) {
    // The two ends never fade; other spindles fade by 0.1 per step towards shown or hidden.
    if (s != firstCog && s != lastCog)
      s->alpha = visible ? std::min(s->alpha + 0.1f, 1.0f) : std::max(s->alpha - 0.1f, 0.0f);
    if (s->hasCog()) {
      // Speed scales with rotMultiplier, so a size 4 cog turns five times as fast as a size 0.
      const double v = baseSpeed * s->rotMultiplier;
      if (s->rotDir == 0) {
        s->angle -= v;
        if (s->angle > 360) s->angle -= 360;
      } else {
        s->angle += v;
        if (s->angle < 0) s->angle += 360;
      }
    }
    // The hovered spindle's glow eases towards 0.6 by 0.05 per step, taking 12 steps from 0, and
    // falls back to 0 the same way.
    s->targetHighlightAlpha = (s == mouse.cogOver || s == mouse.spindleOver) ? 0.6f : 0.0f;
    if (s->highlightAlpha < s->targetHighlightAlpha) {
      s->highlightAlpha = std::min(s->highlightAlpha + 0.05f, s->targetHighlightAlpha);
    } else if (s->highlightAlpha > s->targetHighlightAlpha) {
      s->highlightAlpha = std::max(s->highlightAlpha - 0.05f, s->targetHighlightAlpha);
    }
  }
}

std::vector<tSpindles::tCogState> tSpindles::cogStates() const {
  std::vector<tCogState> out;
  // One entry per spindle, in list order, holding only the four cog values.
  for (const SpindlePtr& s : list) out.push_back({s->cog, s->radius, s->numTeeth, s->rotMultiplier});
  return out;
}

void tSpindles::setCogStates(const std::vector<tCogState>& states) {
  // Restores up to the shorter of the two lengths and clears the glow. Setting baseSpeed to 0
  // stops any turning that a win had started.
  for (std::size_t i = 0; i < list.size() && i < states.size(); ++i) {
    spindle& s = *list[i];
    s.cog = states[i].cog;
    s.radius = states[i].radius;
    s.numTeeth = states[i].numTeeth;
    s.rotMultiplier = states[i].rotMultiplier;
    s.highlightAlpha = s.targetHighlightAlpha = 0;
  }
  baseSpeed = 0;
}

// ---- The hand

void tGearMouse::hoverCheck(const SpindlePtr& hit) {
  // A non-clickable hit, such as either end, counts as nothing under the pointer.
  const SpindlePtr over = hit && hit->clickable ? hit : nullptr;
  if (cogHeld) {
    spindleOver = over;
  } else {
    cogOver = over;
  }
}

void tGearMouse::clickCheck(tSpindles& board, const SpindlePtr& hit) {
  // Clicks count only while playStatus is 0.
  if (!hit || !board.events || board.events->playStatus() != 0) return;
  tGearsEvents& events = *board.events;
  if (!cogHeld) {
    // Clicking a fixed end plays the stuck sound. Clicking an empty clickable spindle with an
    // empty hand does nothing.
    if (!hit->clickable || !hit->hasCog()) {
      if (!hit->clickable) {
        events.playSound("sndGearStuck", platform::randomFloatBetween(0.8f, 1.0f),
                         platform::randomFloatBetween(0.95f, 1.05f));
        events.cogStuck();
      }
      return;
    }
    events.cogPickedUp();
    cogOver = nullptr;
    // The hand holds a fresh record with the cog's four values. It starts drawn at the spindle it
    // came from.
    cogHeld = std::make_shared<spindle>();
    cogHeld->takeCog(*hit);
    hit->clearCog();
    cogHeldX = static_cast<float>(hit->x);
    cogHeldY = static_cast<float>(hit->y);
    events.playSound("sndGearPickup", platform::randomFloatBetween(0.8f, 1.0f),
                     platform::randomFloatBetween(0.95f, 1.05f));
    events.refreshCollisionLayer();
    return;
  }
  // A cog goes only onto an empty spindle other than the two fixed ones.
  if (hit->hasCog() || hit == board.firstCog || hit == board.lastCog) return;
  events.cogDropped();
  hit->takeCog(*cogHeld);
  cogHeld = nullptr;
  cogOver = nullptr;
  spindleOver = nullptr;
  events.playSound("sndGearDrop", platform::randomFloatBetween(0.8f, 1.0f), platform::randomFloatBetween(0.95f, 1.05f));
  events.refreshCollisionLayer();
  // Realigns after every drop. The connect sound plays if the dropped cog touches any cog.
  board.alignAll();
  if (!board.getConnectedCogs(*hit, true).empty())
    events.playSound("sndGearConnect", 1.0f, platform::randomFloatBetween(0.9f, 1.1f));
}

// Each call closes 20% of the gap to the pointer: a gap of 100 moves the cog by 20. A zero gap
// returns before atan2.
void tGearMouse::updateCogHeldPos(float pointerX, float pointerY) {
  const float dx = pointerX - cogHeldX;
  const float dy = pointerY - cogHeldY;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (length <= 0) return;
  const float angle = std::atan2(dy, dx);
  cogHeldX += std::cos(angle) * length * 0.2f;
  cogHeldY += std::sin(angle) * length * 0.2f;
}

}  // namespace gears
