#include "adventure/scene_files.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>

#include "level/level_parameters.h"
#include "platform/text.h"
#include "ui/parchment_text.h"

namespace adventure {
namespace {

constexpr float kDescriptionScale = ui::kParchmentTextScale;  // shown as dialogue
constexpr int kDescriptionWidth = 550;

// Reads forward through the lines; every loop that waits for a tag also stops at the end.
class LineCursor {
 public:
  explicit LineCursor(const std::vector<std::string>& lines) : lines_(lines) {}
  bool atEnd() const { return next_ >= lines_.size(); }
  const std::string& take() { return lines_[next_++]; }
  // The 1-based number of the line taken last.
  std::size_t lineNumber() const { return next_; }
  void rewind() { next_ = 0; }
  // Moves past the tag; false when the file ends first.
  bool skipPast(std::string_view tag) {
    while (!atEnd()) {
      if (isTag(take(), tag)) return true;
    }
    return false;
  }

 private:
  const std::vector<std::string>& lines_;
  std::size_t next_ = 0;
};

bool fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

constexpr int kObjectIdLast = 99999;

std::string lineAt(std::size_t lineNumber) { return "line " + std::to_string(lineNumber) + ": "; }
std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// "line N: KEY is ..." when `value` is not a whole number from lo to hi, else "".
std::string wholeProblem(std::string_view key, std::string_view value, int lo, int hi, std::size_t lineNumber) {
  const std::string why = level::checkNumber(value, lo, hi, true);
  return why.empty() ? why : lineAt(lineNumber) + std::string(key) + " " + why;
}

bool isObjectId(int id) { return (id >= 1 && id <= HOTSPOT_ID_LAST) || (id > 1000 && id <= kObjectIdLast); }
bool isHotspotId(int id) { return id >= HOTSPOT_ID_FIRST && id <= HOTSPOT_ID_LAST; }
bool takesTwoObjects(int verb) { return verb == VERB_ATTACK || verb == VERB_GIVE || verb == VERB_USE; }

// The objects a win action's verb compares, with their keys and lines.
struct UsedObject {
  const char* key;
  int id;
  int line;
};
std::vector<UsedObject> usedObjects(const tWinAction& w) {
  if (w.action == VERB_NONE) return {};
  std::vector<UsedObject> used{{"PARAM1", w.param1, w.line + 1}};
  if (takesTwoObjects(w.action)) used.push_back({"PARAM2", w.param2, w.line + 2});
  return used;
}

template <typename List, typename Value>
bool listHolds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Phrase lines up to the closing tag; false (with the reason) when a line has no colon or the file
// ends first.
bool readPhrases(LineCursor& in, std::string_view endTag, std::vector<tPhraseLine>& out, std::string* error) {
  while (!in.atEnd()) {
    const std::string& line = in.take();
    if (isTag(line, endTag)) return true;
    const std::vector<std::string> pieces = platform::stringSplit(line, ":");
    if (pieces.size() < 2)
      return fail(error, lineAt(in.lineNumber()) + "the dialogue line \"" + line + "\" has no colon");
    out.push_back({pieces[0], pieces[1], static_cast<int>(in.lineNumber())});
  }
  return fail(error, "the file ends before " + std::string(endTag));
}

// Non-empty lines of an optional section searched from the start of the file, with their line
// numbers when asked: nothing when the opening tag is missing; false when the closing tag is.
bool readListSection(LineCursor& in, std::string_view tag, std::string_view endTag,
                     std::optional<std::vector<std::string>>& out, std::string* error,
                     std::vector<int>* lineNumbers = nullptr) {
  in.rewind();
  if (!in.skipPast(tag)) return true;
  out.emplace();
  while (!in.atEnd()) {
    const std::string& line = in.take();
    if (isTag(line, endTag)) return true;
    if (line.empty()) continue;
    out->push_back(line);
    if (lineNumbers) lineNumbers->push_back(static_cast<int>(in.lineNumber()));
  }
  return fail(error, "the file ends before " + std::string(endTag));
}

// An entry's verb is 0..4 and its two parameters whole numbers; the objects its verb compares are
// object ids, and an ACTION 0 entry (won by AUTOSTART alone) names none.
std::string winActionProblem(const KeyLine& head, LineCursor& in, tWinAction& entry) {
  entry.line = static_cast<int>(in.lineNumber());
  if (std::string why = wholeProblem("ACTION", head.value, VERB_NONE, VERB_USE, in.lineNumber()); !why.empty())
    return why;
  entry.action = platform::stringToInt(head.value);
  // The two parameter lines are taken whatever they hold, so never as the end tag.
  for (int* param : {&entry.param1, &entry.param2}) {
    if (in.atEnd()) return "the file ends before [/WINACTION]";
    const std::string value = splitKeyLine(in.take()).value;
    const char* key = param == &entry.param1 ? "PARAM1" : "PARAM2";
    if (std::string why = wholeProblem(key, value, 0, kObjectIdLast, in.lineNumber()); !why.empty()) return why;
    *param = platform::stringToInt(value);
    if (entry.action == VERB_NONE && *param != 0) {
      return lineAt(in.lineNumber()) + key + " is " + std::to_string(*param) +
             "; an ACTION 0 entry is won by AUTOSTART and names no object (0)";
    }
  }
  for (const UsedObject& o : usedObjects(entry)) {
    if (!isObjectId(o.id)) {
      return lineAt(o.line) + o.key + " is " + std::to_string(o.id) +
             "; it must name an object: an item (1 to 199), a hotspot (200 to 999) or a character (above 1000)";
    }
  }
  return {};
}

bool readWinActions(LineCursor& in, tSceneFile& scene, std::string* error) {
  in.rewind();
  if (!in.skipPast("[WINACTION]")) return true;
  scene.winActionLine = static_cast<int>(in.lineNumber());
  scene.winAction.emplace();
  while (!in.atEnd()) {
    const std::string& line = in.take();
    if (isTag(line, "[/WINACTION]")) return true;
    if (line.empty()) continue;
    const KeyLine head = splitKeyLine(line);
    if (head.key != "ACTION") continue;
    tWinAction entry;
    if (std::string why = winActionProblem(head, in, entry); !why.empty()) return fail(error, why);
    scene.winAction->push_back(entry);
  }
  return fail(error, "the file ends before [/WINACTION]");
}

// A hotspot list entry is kept as the plain decimal text of its number (the hotspot table's key);
// one the table lacks is skipped when the scene's hotspots are made clickable.
void normaliseHotspotList(tSceneFile& scene) {
  if (!scene.hotspotList) return;
  for (std::string& entry : *scene.hotspotList) entry = platform::stringFromInt(platform::stringToInt(entry));
}

// The adventure waits on a scene's win, so a scene that no act can win leaves it no way on. A
// sentence entry (verbs 1 to 4) is won by the player's clicks; ACTION 0 entries only by an AUTOSTART
// line of the dialogue, and only when the first entry is one (its objects are 0, checked above).
// The post-dialogue plays after the win, so its AUTOSTART wins nothing.
std::string unwinnableProblem(const tSceneFile& scene, std::size_t lastLine) {
  const std::string never = ", so no act could win the scene";
  if (!scene.winAction) return lineAt(lastLine) + "the file ends without a [WINACTION] section" + never;
  const std::vector<tWinAction>& wins = *scene.winAction;
  if (wins.empty()) {
    return lineAt(static_cast<std::size_t>(scene.winActionLine)) + "the [WINACTION] section holds no ACTION entry" +
           never;
  }
  if (std::any_of(wins.begin(), wins.end(), [](const tWinAction& w) { return w.action != VERB_NONE; })) return {};
  const bool autostart = std::any_of(scene.dialogue.begin(), scene.dialogue.end(), [](const tPhraseLine& p) {
    return platform::upperText(p.speaker) == "AUTOSTART";
  });
  if (autostart) return {};
  return lineAt(static_cast<std::size_t>(wins.front().line)) +
         "ACTION 0 is won only by an AUTOSTART line in [DIALOG], which this scene lacks, and no entry names a verb" +
         never;
}

// A win action's hotspot the scene does not list could never be clicked: the scene could not be won.
std::string sceneProblem(const tSceneFile& scene) {
  if (!scene.winAction) return {};
  for (const tWinAction& w : *scene.winAction) {
    for (const UsedObject& o : usedObjects(w)) {
      const bool listed = scene.hotspotList && listHolds(*scene.hotspotList, platform::stringFromInt(o.id));
      if (isHotspotId(o.id) && !listed) {
        return lineAt(o.line) + o.key + " is " + std::to_string(o.id) + ", a hotspot that [HOTSPOTS] does not list";
      }
    }
  }
  return {};
}

// The numeric keys of scene headers and character files with their ranges; a scene's WEATHERTYPE
// has the level files' range.
struct NumberKey {
  std::string_view key;
  double lo;
  double hi;
  bool whole;
};

// HELPID names a help event (one the help has no text for shows nothing); a character's x is drawn
// where it says, on the screen or off it: any int.
constexpr double kLeastInt = std::numeric_limits<int>::min(), kMostInt = std::numeric_limits<int>::max();
constexpr NumberKey kSceneNumbers[] = {
    {"HELPID", kLeastInt, kMostInt, true},
    {"XPOS1", kLeastInt, kMostInt, true},
    {"XPOS2", kLeastInt, kMostInt, true},
};

constexpr NumberKey kCharacterNumbers[] = {
    {"ID", 1001, 99999, true},
    {"CELLSTALL", 1, kMostCharacterCells, true},
    {"CELLSWIDE", 1, kMostCharacterCells, true},
    {"CELLSIZE", 1, kMostCellSize, true},
    {"SCALE", -kMostCharacterScale, kMostCharacterScale, false},
};

// "line N: KEY is ..." when the line's key is numeric and its value not a number within range.
std::string numberProblem(std::span<const NumberKey> keys, const KeyLine& k, std::size_t lineNumber) {
  std::string why;
  if (k.key == "WEATHERTYPE") {
    if (const level::tKeyRange* range = level::keyRange(k.key)) why = level::checkValue(*range, k.value);
  }
  for (const NumberKey& n : keys) {
    if (n.key == k.key) why = level::checkNumber(k.value, n.lo, n.hi, n.whole);
  }
  return why.empty() ? why : lineAt(lineNumber) + k.key + " " + why;
}

// Applies one header line; returns why its value cannot be used, or "".
std::string applyHeaderKey(const std::string& line, std::size_t lineNumber, tSceneFile& scene) {
  const KeyLine k = splitKeyLine(line);
  if (k.key == "HIDEINVENTORY") {
    scene.hideInventory = 1;
  } else if (k.key == "ISPROLOG") {
    scene.isProlog = 1;
  }
  if (!k.hasValue) return {};
  if (std::string problem = numberProblem(kSceneNumbers, k, lineNumber); !problem.empty()) return problem;
  if (k.key == "SCENETITLE" && k.value.size() > kLongestSceneTitle) {
    return lineAt(lineNumber) + "SCENETITLE is " + std::to_string(k.value.size()) + " bytes long; it may be at most " +
           std::to_string(kLongestSceneTitle) + " (a longer title takes the header's frame past a quarter second)";
  }
  if (k.key == "CACHESOUNDS") {
    const std::size_t names = static_cast<std::size_t>(std::count(k.value.begin(), k.value.end(), ',')) + 1;
    if (names > kMostCachedSounds) {
      return lineAt(lineNumber) + "CACHESOUNDS lists " + std::to_string(names) + " names; it may list at most " +
             std::to_string(kMostCachedSounds) + " (more would take the scene's load past a quarter second)";
    }
  }
  const std::string& v = k.value;
  if (k.key == "HELPID") scene.helpID = platform::stringToInt(v);
  else if (k.key == "AVATAR") scene.fairyAvatar = platform::upperText(v) == "FAIRY" ? 1 : 0;
  else if (k.key == "SCENETITLE") scene.sceneTitle = v;
  else if (k.key == "BACKGROUND1") scene.background[0] = v;
  else if (k.key == "BACKGROUND2") scene.background[1] = v;
  else if (k.key == "ALTBACKGROUND1") scene.altBackground[0] = v;
  else if (k.key == "ALTBACKGROUND2") scene.altBackground[1] = v;
  else if (k.key == "CHARACTER1FRONT") scene.characterFront[0] = v;
  else if (k.key == "CHARACTER1BACK") scene.characterBack[0] = v;
  else if (k.key == "CHARACTER2FRONT") scene.characterFront[1] = v;
  else if (k.key == "CHARACTER2BACK") scene.characterBack[1] = v;
  else if (k.key == "XPOS1") scene.characterXPos[0] = platform::stringToInt(v);
  else if (k.key == "XPOS2") scene.characterXPos[1] = platform::stringToInt(v);
  else if (k.key == "WEATHERTYPE") scene.weatherType = platform::stringToInt(v);
  else if (k.key == "MUSICFILE") scene.musicFile = v;
  else if (k.key == "CACHESOUNDS") scene.incidentalList = v;
  return {};
}

// The records of a bar-separated table, empty lines skipped.
std::vector<std::vector<std::string>> records(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : lines) {
    if (!line.empty()) out.push_back(platform::stringSplit(line, "|"));
  }
  return out;
}

void note(std::vector<std::string>* problems, std::string text) {
  if (problems) problems->push_back(std::move(text));
}

}  // namespace

KeyLine splitKeyLine(std::string_view line) {
  const std::vector<std::string> pieces = platform::stringSplit(line, ":");
  KeyLine k;
  k.key = platform::upperText(pieces[0]);
  if (pieces.size() > 1) {
    k.value = pieces[1];
    k.hasValue = true;
  }
  return k;
}

bool isTag(std::string_view line, std::string_view tag) { return platform::upperText(line) == tag; }

std::optional<tSceneFile> parseSceneFile(const std::vector<std::string>& lines, std::string* error) {
  tSceneFile scene;
  LineCursor in(lines);
  bool headerDone = false;
  while (!in.atEnd()) {
    const std::string& line = in.take();
    if (isTag(line, "[DIALOG]")) {
      headerDone = true;
      break;
    }
    if (line.empty()) continue;
    if (std::string problem = applyHeaderKey(line, in.lineNumber(), scene); !problem.empty()) {
      return fail(error, problem), std::nullopt;
    }
  }
  if (!headerDone) return fail(error, "the file ends before [DIALOG]"), std::nullopt;
  if (!readPhrases(in, "[/DIALOG]", scene.dialogue, error)) return std::nullopt;
  if (!in.skipPast("[POSTDIALOG]")) return fail(error, "the file ends before [POSTDIALOG]"), std::nullopt;
  if (!readPhrases(in, "[/POSTDIALOG]", scene.postDialogue, error)) return std::nullopt;
  if (!readWinActions(in, scene, error)) return std::nullopt;
  if (!readListSection(in, "[BACKGROUNDCACHE]", "[/BACKGROUNDCACHE]", scene.backgroundCache, error)) {
    return std::nullopt;
  }
  if (!readListSection(in, "[HOTSPOTS]", "[/HOTSPOTS]", scene.hotspotList, error, &scene.hotspotLines)) {
    return std::nullopt;
  }
  normaliseHotspotList(scene);
  if (std::string problem = unwinnableProblem(scene, lines.size()); !problem.empty()) {
    return fail(error, problem), std::nullopt;
  }
  if (std::string problem = sceneProblem(scene); !problem.empty()) return fail(error, problem), std::nullopt;
  return scene;
}

std::string checkSceneObjects(const tSceneFile& scene, const tSceneObjects& objects) {
  const auto isItem = [&](int id) { return !objects.items || listHolds(*objects.items, id); };
  if (!scene.winAction) return {};
  for (const tWinAction& w : *scene.winAction) {
    for (const UsedObject& o : usedObjects(w)) {
      const std::string where = lineAt(o.line) + o.key + " is " + std::to_string(o.id);
      if (o.id < ITEM_ID_LIMIT && !isItem(o.id)) return where + ", which is not in the item table";
      if (isHotspotId(o.id) && !listHolds(objects.hotspots, o.id)) return where + ", which is not in the hotspot table";
      if (o.id > 1000 && !listHolds(objects.characters, o.id))
        return where + ", which is not a character of this scene";
    }
  }
  return {};
}

std::vector<std::string> unknownHotspots(const tSceneFile& scene, const std::vector<int>& hotspots) {
  std::vector<std::string> notes;
  if (!scene.hotspotList) return notes;
  for (std::size_t i = 0; i < scene.hotspotList->size(); ++i) {
    const int id = platform::stringToInt((*scene.hotspotList)[i]);
    if (!listHolds(hotspots, id)) {
      notes.push_back(lineAt(scene.hotspotLines[i]) + "HOTSPOTS is " + std::to_string(id) +
                      ", which is not in the hotspot table");
    }
  }
  return notes;
}

std::optional<tCharacterParams> parseCharacterFile(const std::vector<std::string>& lines, std::string* error) {
  tCharacterParams c;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    const KeyLine k = splitKeyLine(line);
    if (!k.hasValue) continue;
    if (std::string problem = numberProblem(kCharacterNumbers, k, i + 1); !problem.empty()) {
      return fail(error, problem), std::nullopt;
    }
    if (k.key == "ID") c.id = platform::stringToInt(k.value);
    else if (k.key == "IMAGE") c.imagePath = k.value;
    else if (k.key == "CELLSTALL") c.cellsTall = platform::stringToInt(k.value);
    else if (k.key == "CELLSWIDE") c.cellsWide = platform::stringToInt(k.value);
    else if (k.key == "CELLSIZE") c.cellSize = platform::stringToInt(k.value);
    else if (k.key == "SCALE") c.scale = platform::stringToFloat(k.value);
    else if (k.key == "TRANSPARENT") c.transparent = static_cast<std::uint8_t>(platform::stringToInt(k.value));
  }
  // Given values are within their ranges: what is left out of range was not given.
  if (c.id == 0) return fail(error, "ID is missing"), std::nullopt;
  if (c.imagePath.empty()) return fail(error, "IMAGE is missing"), std::nullopt;
  if (c.cellsTall == 0 || c.cellsWide == 0 || c.cellSize == 0) {
    return fail(error, "CELLSTALL, CELLSWIDE or CELLSIZE is missing"), std::nullopt;
  }
  return c;
}

std::map<std::string, tHotSpot> parseHotspotTable(const std::vector<std::string>& lines,
                                                  std::vector<std::string>* problems) {
  std::map<std::string, tHotSpot> table;
  for (const std::vector<std::string>& f : records(lines)) {
    tHotSpot h;
    h.id = platform::stringToInt(f[0]);
    if (f.size() < 5 || h.id < HOTSPOT_ID_FIRST || h.id > HOTSPOT_ID_LAST) {
      note(problems, "hotspot record \"" + f[0] + "\" has no id from 200 to 999 or no rectangle");
      continue;
    }
    // The rectangle lies on the 800 x 600 screen.
    const NumberKey rect[] = {
        {"x", 0, 800, true}, {"y", 0, 600, true}, {"width", 1, 800, true}, {"height", 1, 600, true}};
    std::string why;
    for (std::size_t i = 0; i < 4 && why.empty(); ++i) {
      if (std::string w = level::checkNumber(f[i + 1], rect[i].lo, rect[i].hi, true); !w.empty()) {
        why = std::string(rect[i].key) + " " + w;
      }
    }
    if (!why.empty()) {
      note(problems, "hotspot record \"" + f[0] + "\": its " + why);
      continue;
    }
    h.x = platform::stringToInt(f[1]);
    h.y = platform::stringToInt(f[2]);
    h.w = platform::stringToInt(f[3]);
    h.h = platform::stringToInt(f[4]);
    if (f.size() > 5) h.name = f[5];
    if (f.size() > 6) h.descriptionText = f[6];
    h.Description = ui::tTextCutter::chopText(h.descriptionText, kDescriptionWidth, kDescriptionScale);
    table[platform::stringFromInt(h.id)] = std::move(h);
  }
  return table;
}

std::map<std::string, tNamedObject> parseNameTable(const std::vector<std::string>& lines, int first, int last,
                                                   std::vector<std::string>* problems) {
  std::map<std::string, tNamedObject> table;
  for (const std::vector<std::string>& f : records(lines)) {
    tNamedObject o;
    o.id = platform::stringToInt(f[0]);
    if (o.id < first || o.id > last) {
      note(problems, "record \"" + f[0] + "\" has no id from " + platform::stringFromInt(first) + " to " +
                         platform::stringFromInt(last));
      continue;
    }
    if (f.size() > 1) o.name = f[1];
    if (f.size() > 2) o.description = f[2];
    table[platform::stringFromInt(o.id)] = std::move(o);
  }
  return table;
}

std::vector<int> parseSceneList(const std::vector<std::string>& lines, int lastLevel,
                                std::vector<std::string>* problems) {
  std::vector<int> levels;
  if (lines.empty()) return levels;
  for (const std::string& piece : platform::stringSplit(lines[0], "|")) {
    if (piece.empty()) continue;
    const bool plain =
        piece.size() <= 4 && piece[0] != '0' && piece.find_first_not_of("0123456789") == std::string::npos;
    const int level = plain ? platform::stringToInt(piece) : 0;
    if (level >= 1 && level <= lastLevel) {
      levels.push_back(level);
    } else {
      note(problems, "line 1: " + quoted(piece) + " is not a level from 1 to " + platform::stringFromInt(lastLevel));
    }
  }
  return levels;
}

}  // namespace adventure
