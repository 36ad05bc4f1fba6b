#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace adventure {

class tcutScene;

// The refusal lists the hero answers from (R1..R12); 0 for no list.
std::span<const std::string_view> refusalList(int list);

// Which refusal list answers a completed sentence that matched no win action: 0 for "Look at"
// (the description is said), -1 for no answer at all. Give may answer twice (R1 then R2/R3 never
// both apply, so one list is returned).
int refusalListFor(int verb, int a, int b);

// Adds the names and descriptions of a table's lines "id|...|...": fields `nameField` and
// `descriptionField` ("" past a line's end), keyed by the id as decimal text; empty lines are
// skipped and a later line replaces an earlier one of the same id.
void readNameLines(const std::vector<std::string>& lines, int nameField, int descriptionField,
                   std::map<std::string, std::string>& names, std::map<std::string, std::string>& descriptions);

// The verb sentence being built from the verb buttons and the objects clicked, checked against the
// scene's win actions when complete; a wrong one gets the hero's answer.
class tStringBuilder {
 public:
  int mode = 0;
  std::string displayText;
  int requiredParams = 0;
  std::uint8_t correctStringFound = 0;
  std::array<int, 2> param{};
  std::map<std::string, std::string> names;
  std::map<std::string, std::string> descriptions;

  // The names and descriptions of the items, characters and hotspots of the pack.
  void Init(bool objects, bool characters, bool hotspots);
  void setMode(int verb);
  // Composes the label for the object under the pointer (`hovered`, -1 none) and takes this step's
  // click.
  void Update(tcutScene& scene, int hovered, bool click);
  void checkMouse(tcutScene& scene, int hovered, bool click);
  void checkCommand(tcutScene& scene, bool automatic);
  void doItemParticle(int id) const;
  void drawString(const tcutScene& scene) const;

 private:
  std::string nameOf(int id) const;
};

}  // namespace adventure
