// The layout faults the screens have today, each with the screen (its reference picture's name, or
// "level006" and "casual34" for the faerie's check of every level), the shape and the fault as the
// layout check reports them. The suite expects exactly these: a mend that removes a fault must
// remove its line here, and a new fault fails.
#include "screen_layout.h"

namespace testing_support {
namespace {

// Why the faerie's faults stand.
constexpr const char* kBoardReachesHer = "the board's lowest row or its frame reaches down into her corner";
// Every entry that gives this reason is a time-trial screen (casual34-time-trial and the casualN
// checks), and each one reports only the bubble, never the faerie herself.
constexpr const char* kBoardUnderTheHeaderBubble =
    "over a board that fills the frame her bubble lies across the header and meets the board's top frame";
// Both entries that give this reason are the only ones whose fault is "over the faerie's bubble"
// rather than "under". They are the same 'Ruby' label, reported once by the level073-amulet-lock
// picture and once by the faerie's check of level073.
constexpr const char* kLabelTouchesTheBubble = "a shelf label's text reaches the top of her bubble";
// Both uses are on map-inventory-speech: the panel at (7, 44) and the text box 'Carrying 2 items'
// (gadget 29). Removing one of those faults means removing only its own line.
constexpr const char* kInventoryUnderTheBubble = "the inventory's panel and its count lie under her bubble";
// Four entries give this reason: the two lines of scene 0's dialogue, each reported once under the
// faerie and once under her bubble.
constexpr const char* kDialogueAlongTheBottom = "the scene's dialogue runs along the bottom strip where she stands";
// Four entries on trophy-room give this reason. The panel at (602, 332) is reported under both the
// faerie and her bubble, while the text box and the statue are reported under the bubble only.
constexpr const char* kAwardUnderTheBubble = "her bubble lies over the award's frame, its line and its statue";

}  // namespace

// Each entry is the screen, the shape and the fault as the layout check words them, then one of
// the reasons above. "Under the faerie" and "under the faerie's bubble" are separate faults, so a
// shape that meets both takes two lines, as level010's board does. A level can also appear twice,
// once by its reference picture (level010-picture-puzzle) and once by the faerie's own check
// (level010), and each needs its own line.
const std::vector<KnownLayoutFault> kKnownLayoutFaults = {
    {"casual34-time-trial", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"level006-tubes", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level010-picture-puzzle", "the board", "under the faerie", kBoardReachesHer},
    {"level010-picture-puzzle", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level073-amulet-lock", "text 'Ruby'", "over the faerie's bubble", kLabelTouchesTheBubble},
    {"map-inventory-speech", "a panel at (7, 44)", "under the faerie's bubble", kInventoryUnderTheBubble},
    {"map-inventory-speech", "text box 'Carrying 2 items' (gadget 29)", "under the faerie's bubble",
     kInventoryUnderTheBubble},
    {"scene-0-dialogue", "text 'In the land of Vellmark, where the hills roll down to the grey sea,'",
     "under the faerie", kDialogueAlongTheBottom},
    {"scene-0-dialogue", "text 'In the land of Vellmark, where the hills roll down to the grey sea,'",
     "under the faerie's bubble", kDialogueAlongTheBottom},
    {"scene-0-dialogue", "text 'stands Thornkeep Castle.'", "under the faerie", kDialogueAlongTheBottom},
    {"scene-0-dialogue", "text 'stands Thornkeep Castle.'", "under the faerie's bubble", kDialogueAlongTheBottom},
    {"trophy-room", "a panel at (602, 332)", "under the faerie", kAwardUnderTheBubble},
    {"trophy-room", "a panel at (602, 332)", "under the faerie's bubble", kAwardUnderTheBubble},
    {"trophy-room", "text box 'Gold Award!' (gadget 731)", "under the faerie's bubble", kAwardUnderTheBubble},
    {"trophy-room", "the award statue", "under the faerie's bubble", kAwardUnderTheBubble},
    {"level006", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level010", "the board", "under the faerie", kBoardReachesHer},
    {"level010", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level025", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level029", "the board", "under the faerie", kBoardReachesHer},
    {"level029", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level038", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level040", "the board", "under the faerie", kBoardReachesHer},
    {"level040", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level049", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level054", "the board", "under the faerie", kBoardReachesHer},
    {"level054", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level063", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level066", "the board", "under the faerie", kBoardReachesHer},
    {"level066", "the board", "under the faerie's bubble", kBoardReachesHer},
    {"level073", "text 'Ruby'", "over the faerie's bubble", kLabelTouchesTheBubble},
    {"casual1", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual2", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual3", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual4", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual6", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual8", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual11", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual12", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual14", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual15", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual17", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual20", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual21", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual23", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual26", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual31", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual34", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
    {"casual40", "the board", "under the faerie's bubble", kBoardUnderTheHeaderBubble},
};

}  // namespace testing_support
