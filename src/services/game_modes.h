#pragma once

namespace app {

// The title screen's results (`gameMode`). GAMEMODE_EXIT is the title screen's "leave the game",
// after it has saved the settings and the current player: main then returns and the program ends
// with exit code 0. The levels read the mode to tell the adventure from the time trial.
inline constexpr int GAMEMODE_EXIT = 0;
inline constexpr int GAMEMODE_CASUAL = 1;
inline constexpr int GAMEMODE_ADVENTURE = 2;
inline constexpr int REPLAY_ENDING = 16384;

inline constexpr int PAGE_EXTRAS = 125;

}  // namespace app
