/*
 * Moves a level-select screen's exit through RETURN_TO_FRONTEND states 1, 2 and 3, doing the
 * teardown once on leaving 1 and waiting for the fader to reach full alpha before 3.
 */
#include "adventure/leave_fade.h"

#include "services/screens.h"
#include "audio/music_handler.h"
#include "games/level_frame.h"
#include "platform/hit_test.h"
#include "ui/fader.h"
#include "ui/gui.h"

namespace adventure {

void stepLeaveFade(app::tLevelSelectScreen& screen, ui::tFullScreenFader& fader) {
  if (screen.RETURN_TO_FRONTEND == 1) {
    ui::gui().refreshCollisionLayer(false);
    platform::clearHitLayers(games::LAYER_PLAY);
    fader.fadeOut(0.02f);
    audio::musicHandler->stop(0.01f);
    // Moving on to 2 at once keeps the next call from starting the fade and the music stop again.
    screen.RETURN_TO_FRONTEND = 2;
  } else if (screen.RETURN_TO_FRONTEND == 2 && fader.alpha >= 1) {
    screen.RETURN_TO_FRONTEND = 3;
  }
}

}  // namespace adventure
