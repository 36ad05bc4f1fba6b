#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The entries of the data pack the game cannot run without: the fonts (every text), the widget
// frames (buttons, boxes, sliders, headers) and the pointer.
const std::vector<std::string>& essentialPackEntries();

// Nothing when the pack at `pack` opens and every essential entry reads whole (its check sums
// hold); otherwise the player's message, naming the pack and, where one is at fault, the entry.
std::optional<std::string> dataPackProblem(std::string_view pack);

// Ends the game with that message on the standard error stream and in a message box where there is
// a display, when the pack has a problem.
void requireDataPack(std::string_view pack);

}  // namespace app
