#pragma once

namespace app {
class tLevelSelectScreen;
}
namespace ui {
class tFullScreenFader;
}

namespace adventure {

// One step of leaving a level-select screen: RETURN_TO_FRONTEND 1 (a choice or the pause screen's
// exit) takes the GUI's and the play layer's hit shapes away and starts the fade to black and the
// music's fade-out (state 2); once black, state 3 lets the loop end.
void stepLeaveFade(app::tLevelSelectScreen& screen, ui::tFullScreenFader& fader);

}  // namespace adventure
