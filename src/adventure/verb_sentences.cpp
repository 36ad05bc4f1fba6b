/*
 * Builds and checks the adventure's verb sentences. Init fills the id-to-name and
 * id-to-description maps from the inventory and two table files. Each step, Update writes the
 * label from the mode and the objects so far and hands a click to checkMouse, which fills param
 * slot 0 and then slot 1. When the sentence is complete it calls checkCommand. checkCommand
 * compares mode and params against the scene's win actions; a match marks the scene solved, and
 * otherwise a refusal line or a description is spoken. Every check ends by resetting the sentence
 * to "Look at".
 */
#include "adventure/verb_sentences.h"

#include <array>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/inventory.h"
#include "adventure/map_speech.h"
#include "adventure/scene_files.h"
#include "services/globals.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/fader.h"
#include "ui/gui_widgets.h"

namespace adventure {
namespace {

using std::string_view;

// Twelve refusal lists of different lengths; refusalList numbers them from 1, so kR1 is list 1.
constexpr std::array<string_view, 5> kR1{"That doesn't make sense.", "I don't understand.", "That won't work.",
                                         "I don't think that's possible.", "I can't do that."};
constexpr std::array<string_view, 5> kR2{"...but its already mine.", "I already have that.",
                                         "I can't give an object to myself!", "That's already mine.",
                                         "That item belongs to me anyway."};
constexpr std::array<string_view, 5> kR3{"I should hold onto that.", "That might be useful later.",
                                         "I don't think he wants it.", "I think I should keep that for now.",
                                         "He doesn't want it."};
constexpr std::array<string_view, 3> kR4{"That could damage it.", "I'm not sure that would achieve anything.",
                                         "That's not a good idea."};
constexpr std::array<string_view, 2> kR5{"I'm not doing that, it might hurt.", "I don't want to attack myself."};
constexpr std::array<string_view, 3> kR6{"There's no need for thuggish behaviour.", "I don't want to do that.",
                                         "I'm much too old for fighting."};
constexpr std::array<string_view, 3> kR7{"I don't want to be attacked!", "That seems dangerous.",
                                         "I don't want to do that."};
constexpr std::array<string_view, 4> kR8{"There's no need for thuggish behaviour.", "No.  He might hit me back.",
                                         "I'm much too old for fighting.", "I'm really not the physical type."};
constexpr std::array<string_view, 4> kR9{"I really shouldn't do that.", "I might damage it.",
                                         "I'm really not the physical type.", "I don't want to attack that."};
constexpr std::array<string_view, 3> kR10{"I really shouldn't ask him to do that.", "He might damage it.",
                                          "I don't think he'd want to do that."};
constexpr std::array<string_view, 5> kR11{"I'm quite certain that he won't let me.", "I can't use him for anything.",
                                          "That won't work.", "I don't think that's possible.", "I can't do that."};
constexpr std::array<string_view, 4> kR12{"That didn't have any effect.",
                                          "That didn't help, but it might be useful later.", "It didn't do anything.",
                                          "Nothing happened."};

// Spans give the twelve arrays of different sizes one element type, so a list number can pick any
// of them.
constexpr auto kRefusals =
    std::to_array<std::span<const string_view>>({kR1, kR2, kR3, kR4, kR5, kR6, kR7, kR8, kR9, kR10, kR11, kR12});
static_assert(kRefusals.size() == 12, "the refusal lists 1 to 12 that scene files name");

// Verb words, object counts and joining words by mode.
struct Verb {
  string_view word;
  int objects;
  string_view joining;
};
// The row index is the verb mode. Row 0 has no word and is the fallback for an invalid mode. A
// count of 2 means the label shows the joining word between the two objects.
constexpr auto kVerbs =
    std::to_array<Verb>({{"", 1, ""}, {"Attack", 2, "with"}, {"Look at", 1, ""}, {"Give", 2, "to"}, {"Use", 2, "on"}});
static_assert(kVerbs.size() == VERB_USE + 1, "one row per verb mode");

bool validVerb(int verb) { return verb >= 0 && verb < static_cast<int>(kVerbs.size()); }

constexpr int kHero = PLAYER_CHARACTER_ID;

// A file that cannot be read adds nothing, and the maps keep whatever they already hold.
void readTable(const char* path, int nameField, int descriptionField, std::map<std::string, std::string>& names,
               std::map<std::string, std::string>& descriptions) {
  const auto lines = platform::readTextLines(std::string(app::assetPrefix) + path);
  if (lines) readNameLines(*lines, nameField, descriptionField, names, descriptions);
}

}  // namespace

// Ids pass through int and back to text, so "007" and "7" share the key "7", which is the form
// nameOf looks up.
void readNameLines(const std::vector<std::string>& lines, int nameField, int descriptionField,
                   std::map<std::string, std::string>& names, std::map<std::string, std::string>& descriptions) {
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    const auto f = platform::stringSplit(line, "|");
    const std::string key = platform::stringFromInt(platform::stringToInt(f[0]));
    // A line with fewer fields than asked stores "" rather than reading past the split.
    names[key] = f.size() > static_cast<std::size_t>(nameField) ? f[nameField] : "";
    descriptions[key] = f.size() > static_cast<std::size_t>(descriptionField) ? f[descriptionField] : "";
  }
}

// Lists 1..12 map to indices 0..11. Zero, negative numbers and anything above 12 give an empty
// span.
std::span<const std::string_view> refusalList(int list) {
  if (list < 1 || list > static_cast<int>(kRefusals.size())) return {};
  return kRefusals[static_cast<std::size_t>(list - 1)];
}

// Ids are compared only against 1000, and either id equal to 1000 gets no answer. For example,
// Give with a=5 and b=3 (both below 1000) returns list 1, Use with a=5 returns 12, and Attack with
// a=b=2000 returns 1.
int refusalListFor(int verb, int a, int b) {
  if (a == 1000 || b == 1000) return -1;
  switch (verb) {
    case VERB_LOOKAT:
      return 0;
    case VERB_GIVE:
      // Every pair except a below 1000 with b above it answers with list 1; only that pair reaches
      // the next line.
      if ((a > 1000 && b > 1000) || (a > 1000 && b < 1000) || (a < 1000 && b < 1000)) return 1;
      return b == kHero ? 2 : 3;
    case VERB_ATTACK:
      if (a < 1000 && b < 1000) return 4;
      if (a > 1000 && b < 1000) return a == kHero ? 5 : 6;
      // Two ids above 1000 that are neither equal nor the hero get no answer.
      if (a > 1000 && b > 1000) {
        if (a == b) return 1;
        if (a == kHero) return 7;
        if (b == kHero) return 8;
        return -1;
      }
      // Reached only when a is below 1000 and b is above it.
      return b == kHero ? 9 : 10;
    case VERB_USE:
      if (a > 1000) return a == kHero ? 1 : 11;
      return 12;
    default:
      return -1;
  }
}

// Clearing first means a repeated Init keeps no names from an earlier pack. Sources run in order
// (items, then characters, then hotspots), so a later source replaces an earlier one for the same
// id.
void tStringBuilder::Init(bool objects, bool characters, bool hotspots) {
  names.clear();
  descriptions.clear();
  setMode(VERB_NONE);
  if (objects && inventory) {
    for (const auto& [key, item] : inventory->inventoryLibrary) {
      names[key] = item->itemName;
      descriptions[key] = item->itemDesc;
    }
  }
  if (characters) readTable("scenes/characters/characters.bin", 1, 2, names, descriptions);
  if (hotspots) readTable("scenes/hotspots.bin", 5, 6, names, descriptions);
}

// An out-of-range verb is ignored and keeps the current sentence. VERB_NONE keeps the previous
// requiredParams. Any valid verb drops the objects picked so far.
void tStringBuilder::setMode(int verb) {
  if (!validVerb(verb)) return;
  mode = verb;
  if (verb != VERB_NONE) requiredParams = kVerbs[static_cast<std::size_t>(verb)].objects;
  param = {0, 0};
}

// An id with no entry yields empty text, so the label just shows a blank where its name would be.
std::string tStringBuilder::nameOf(int id) const {
  const auto found = names.find(platform::stringFromInt(id));
  return found == names.end() ? std::string() : found->second;
}

// Example: in Give mode with param[0]=5 named "key" and id 1200 named "Guard" hovered, the label
// reads "Give key to Guard". With nothing hovered it reads "Give key to...". requiredParams is
// reloaded from the verb table on each step.
void tStringBuilder::Update(tcutScene& scene, int hovered, bool click) {
  const Verb& verb = kVerbs[static_cast<std::size_t>(validVerb(mode) ? mode : 0)];
  displayText = std::string(verb.word);
  requiredParams = verb.objects;
  // With no verb chosen the label is only the empty row-0 word, and clicks are not taken.
  if (mode != VERB_NONE) {
    if (param[0] != 0) {
      displayText += " " + nameOf(param[0]);
      if (requiredParams == 2) {
        if (param[1] != 0) displayText += " " + nameOf(param[1]);
        else if (hovered == -1) displayText += " " + std::string(verb.joining) + "...";
        else displayText += " " + std::string(verb.joining) + " " + nameOf(hovered);
      }
    } else {
      displayText += hovered == -1 ? "..." : " " + nameOf(hovered);
    }
    checkMouse(scene, hovered, click);
  }
  // The label is only shown when the scene has a text gadget.
  if (scene.actionTextGadget) scene.actionTextGadget->text = displayText;
}

// The first click fills slot 0 and the next fills slot 1. The sentence is checked after the second
// object, or after the first when the verb takes one.
void tStringBuilder::checkMouse(tcutScene& scene, int hovered, bool click) {
  if (!click || hovered == -1) return;
  const int slot = param[0] != 0 ? 1 : 0;
  param[static_cast<std::size_t>(slot)] = hovered;
  // Ids below ITEM_ID_LIMIT sparkle through doItemParticle; any other id plays the select sound
  // directly.
  if (hovered < ITEM_ID_LIMIT) doItemParticle(hovered);
  else scene.playSound("sndSelect");
  if (slot == 1 || requiredParams == 1) checkCommand(scene, false);
}

void tStringBuilder::checkCommand(tcutScene& scene, bool automatic) {
  // Once a sentence has matched, further checks do nothing until correctStringFound is cleared
  // elsewhere.
  if (correctStringFound) return;
  // In an automatic check, a scene whose first win action is all zeros counts as solved without
  // any sentence.
  if (automatic) {
    const auto& wins = scene.winAction;
    if (wins && !wins->empty() && wins->front().action == 0 && wins->front().param1 == 0 && wins->front().param2 == 0) {
      correctStringFound = 1;
      scene.highlightHelpButtonAt = -1;
      return;
    }
  }
  const int a = param[0], b = param[1];
  // One-object verbs match on param1 alone, so a stale param2 cannot block them.
  const bool twoObjects = kVerbs[static_cast<std::size_t>(validVerb(mode) ? mode : 0)].objects == 2;
  bool matched = false;
  if (scene.winAction && mode != VERB_NONE) {
    // Every matching win action is applied. When both objects are below 1000, usedItem ends as b
    // because it is assigned last.
    for (const tWinAction& w : *scene.winAction) {
      if (w.action != mode || w.param1 != a || (twoObjects && w.param2 != b)) continue;
      matched = true;
      correctStringFound = 1;
      scene.highlightHelpButtonAt = -1;
      if (twoObjects) {
        if (a < 1000) scene.usedItem = a;
        if (b < 1000) scene.usedItem = b;
      }
    }
  }
  if (matched) {
    scene.playSound("sndBubbleGood");
  } else if (mode != VERB_NONE) {
    const int list = refusalListFor(mode, a, b);
    // List 0 means the hero speaks the stored description of the first object ("" when it has
    // none).
    if (list == 0) {
      const auto found = descriptions.find(platform::stringFromInt(a));
      tDialog::addPhrase("1", found == descriptions.end() ? "" : found->second, 0);
      scene.playSound("sndBubbleGood");
    } else if (list > 0) {
      const auto lines = refusalList(list);
      // Picks 1..size and indexes pick-1; for a three-line list this gives index 0, 1 or 2. Any
      // list above 0 from refusalListFor is 1..12, so the span is never empty here.
      const int pick = platform::randomIntBetween(1, static_cast<int>(lines.size()));
      tDialog::addPhrase("1", std::string(lines[static_cast<std::size_t>(pick - 1)]), 0);
      scene.playSound("sndBubbleBad");
    }
  }
  // Every check, whether matched or not, leaves the builder in "Look at" with both objects
  // cleared.
  setMode(VERB_LOOKAT);
}

// Every held cell whose item has this id sparkles. Without a running cut scene nothing happens at
// all.
void tStringBuilder::doItemParticle(int id) const {
  // The sparkle needs the scene's particles; the select sound always plays.
  if (auto scene = runningCutScene()) {
    if (inventory) {
      for (std::size_t i = 0; i < inventory->heldItems.size(); ++i) {
        if (inventory->heldItems[i]->id == id) {
          scene->sparkleAt(platform::truncateToInt(inventory->cellX(static_cast<int>(i))),
                           platform::truncateToInt(inventory->cellY(static_cast<int>(i))));
        }
      }
    }
    scene->playSound("sndSelect");
  }
}

// Empty text draws nothing. The label fades with the scene's fader, or is drawn at full alpha when
// the scene has none.
void tStringBuilder::drawString(const tcutScene& scene) const {
  if (!scene.actionTextGadget || scene.actionTextGadget->text.empty()) return;
  drawPointerLabel(scene.actionTextGadget->text, 0.4f, 350, scene.fader ? scene.fader->alpha : 1.0f);
}

}  // namespace adventure
