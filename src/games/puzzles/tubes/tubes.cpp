/*
 * Runs the tubes puzzle as a level screen built around one tTubeWorld, which holds the grid,
 * blobs, burner, thermometer, time cog, steam and gauges. Load reads the grid and refuses a layout
 * with nothing to turn, and buildLevel then sets up graphics, positions and click layers. Each
 * step, updateKind runs three stages in turn: the sound bank, then the cog and clicks, then the
 * flow. drawKind draws three layers, and isLevelDone turns broken flasks, or a finished flow, into
 * failure or success. tStore_Tubes keeps the rotations and the blob pool so a retry can restore
 * them, and sounds and help go to the world through this screen's event methods.
 */
#include "games/puzzles/tubes/tubes.h"

#include <cmath>
#include <utility>

#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/screens.h"
#include "audio/audio.h"
#include "games/puzzles/tubes/tube_draw.h"
#include "help/help_system.h"
#include "level/info_scrolls.h"
#include "level/level_parameters.h"
#include "level/screen_border.h"
#include "particles/engine.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "level/pauser.h"

namespace tubes {

namespace {

// Compared against frame-timer ticks since the last click.
constexpr int kIdleTicks = 100;  // ten seconds of the 10 Hz frame timer

bool leftClicked() { return ui::gui().leftClicked(); }

// With no background, the layers are drawn fully opaque.
float fadeOf(const games::tLevelFrame& f) { return f.background ? f.background->fader->alpha : 1.0f; }

}  // namespace

std::string checkTubeParameters(const level::tTubeParameters& p) {
  // Blob speed is the only tubes parameter range-checked here.
  return level::rangeProblem("BLOBSPEED", p.blobSpeed);
}

std::string checkTubeLayout(const tTubeGrid& grid) {
  // Rows 1 to height - 2, the tubes between the feed pipe row and the flask row. The first
  // unlocked straight or corner returns an empty string, meaning no problem; crossings do not
  // count.
  for (int x = 0; x < grid.gridWidth; ++x) {
    for (int y = 1; y < grid.gridHeight - 1; ++y) {
      const tTubePiece& p = grid.at(x, y);
      if (p.isLocked == 0 && (p.piece == PIECE_STRAIGHT || p.piece == PIECE_CORNER)) return {};
    }
  }
  return "no straight or corner tube can be turned (every one is locked in [LOCKS], or none is laid): the player "
         "could do nothing";
}

tTubes::tTubes() : tLevelFrame(games::kTubesKind) { failedTextScale = 0.6f; }

tTubes::~tTubes() = default;

// ---- Set-up

void tTubes::checkParameters(const level::tLevelParameters& parameters) const {
  if (std::string problem = checkTubeParameters(parameters.tubes); !problem.empty()) throw levelError(problem);
}

void tTubes::Load(int levelNumber) {
  world.grid.Load(levelNumber, world.gauges);
  // The layout check runs only after the grid and its gauges are loaded.
  if (std::string problem = checkTubeLayout(world.grid); !problem.empty()) throw levelError(problem);
}

void tTubes::buildLevel() {
  const level::tLevelParameters& p = values();
  world.loadGraphics();
  // build takes the background fader, so buildLevel needs a background. The screen's position is
  // copied from the world after build has laid it out.
  world.build(p.tubes, background->fader);
  xPos = world.xPos;
  yPos = world.yPos;
  // Pieces take clicks from the start, as if playing.
  world.grid.refreshCollisionLayer(true, world.xScale);
  world.timeMultiplier.makeCollisionLayer();
  ui::gui().header.setText(40, p.general.levelName);
}

void tTubes::startPlay() { world.gauges.Update(true); }

// ---- One step

void tTubes::updateKind(int stage) {
  switch (static_cast<games::TubesStep>(stage)) {
    case games::TubesStep::AlchemyBank:
      if (sound && sound->bank) {
        sound->bank->updateAlchemy(world.thermometer.temperature, world.thermometer.targetTemperature,
                                   world.steamEmitter.steamAt, world.tubeFlame.isLit == 1);
      }
      break;
    case games::TubesStep::TimeCogAndClicks:
      // The cog takes the same click before checkMouse, which may pass it on to the GUI.
      world.timeMultiplier.Update(world, platform::mouseX(), platform::mouseY(), leftClicked());
      checkMouse();
      break;
    case games::TubesStep::Flow:
      // The hovered piece is refreshed before the grid update reads it.
      updateMouse();
      world.grid.update(mouse.mouseOver);
      world.stepFlow();
      world.grid.updateVatOscillate(platform::millisecondsSinceStart());
      break;
  }
}

void tTubes::updateMouse() {
  const auto tags = platform::probePointer(games::LAYER_PLAY);
  mouse.mouseOver = tags.empty() ? nullptr : world.grid.pieceOfTag(tags.front());
  const int now = app::frameTimer().ticks();
  // Every click is timed, even outside play.
  if (leftClicked()) mouse.lastClickTime = now;
  if (levelStatus != app::LEVEL_PLAYING) return;
  // Idle help fires only after the turn help has fired, and only once a click has been recorded
  // since the last reset, which sets -1. It then fires on every play step more than 100 ticks
  // after that click.
  if (app::currentPlayer && app::currentPlayer->hasHelpEventFired(HELP_TUBES_TURN) == 1 && mouse.lastClickTime >= 0 &&
      now > mouse.lastClickTime + kIdleTicks) {
    fireHelp(HELP_TUBES_IDLE, 0);
  }
}

void tTubes::lightBurnerIfReady() {
  if (world.tubeFlame.isLit == 0 && !world.grid.blobList.empty() && world.flasksBroken == 0) {
    world.tubeFlame.light(*this);
  }
}

void tTubes::checkMouse() {
  if (!leftClicked()) return;
  tTubePiece* piece = mouse.mouseOver;
  // A click on nothing, on a piece still turning, or outside play goes to the GUI. The piece is
  // left alone.
  if (!piece || piece->turning() || levelStatus != app::LEVEL_PLAYING) {
    parseGUI();
    return;
  }
  // In timed play the first turn lights the burner. A relaxed player lights it with the start
  // button instead.
  if (!relaxed()) lightBurnerIfReady();
  fireHelp((relaxed() ? help::HELP_RELAXED_OFFSET : 0) + HELP_TUBES_TURN, 0);
  // The turn sound's playback rate varies by up to 2% each time.
  playSound("sndTubeTurn", 1.0f, platform::randomFloatBetween(0.98f, 1.02f));
  world.turnPiece(*piece);
}

void tTubes::parseGUI() {
  if (leftClicked()) {
    const auto& button = ui::gui().parser.hoverButton;
    // Only an enabled, visible start button is handled here. Its click sound plays even when the
    // burner cannot be lit.
    if (button && button->enabled == 1 && button->visible == 1 && button->gadgetID == ui::GADGET_TUBES_START) {
      ui::gui().playSound(ui::GuiSound::Click, 1, 1);
      // The same conditions as lightBurnerIfReady: the burner is out, blobs remain and no flask is
      // broken. Only then is the button hidden and pending help cleared.
      if (world.tubeFlame.isLit == 0 && !world.grid.blobList.empty() && world.flasksBroken == 0) {
        world.tubeFlame.light(*this);
        ui::gui().button.hide(ui::GADGET_TUBES_START, true);
        help::helpSystem().clearEvents();
      }
      return;
    }
  }
  // Any other click goes to the base frame.
  tLevelFrame::parseGUI();
}

void tTubes::isLevelDone() {
  if (levelStatus != app::LEVEL_PLAYING) return;
  // A broken flask is checked first, so it fails the level even when the flow has also finished.
  if (world.flasksBroken == 1) {
    levelFailed(games::FAIL_FLASK_BROKEN);
  } else if (world.flowFinished()) {
    if (world.flasksFullEnough()) {
      levelComplete();
    } else {
      levelFailed(games::FAIL_NOT_ENOUGH_LIQUID);
    }
  }
}

// Both ends and an abort leave nothing clickable in the play area or on the cog.
void tTubes::onLevelEnded() {
  platform::clearHitLayers(games::LAYER_PLAY | games::LAYER_TIMECOG);
  mouse.mouseOver = nullptr;
  // Flask emitters keep running on an abort.
  if (levelStatus != app::LEVEL_ABORTED) world.grid.stopFlaskEmitters();
}

void tTubes::refreshHitLayers() {
  world.grid.refreshCollisionLayer(levelStatus == app::LEVEL_PLAYING, world.xScale);
  world.timeMultiplier.makeCollisionLayer();
}

// ---- One frame

void tTubes::drawKind(int layer) {
  // Every layer is drawn with the background's fade alpha.
  const float F = fadeOf(*this);
  switch (static_cast<games::TubesLayer>(layer)) {
    case games::TubesLayer::Thermometer:
      ui::beginHolder("the pressure gauge", {}, F);
      world.thermometer.draw(F, world.xScale);
      ui::endHolder();
      break;
    case games::TubesLayer::Grid:
      ui::beginHolder("the board", {}, F);
      // The grid is drawn inside the board holder. Blobs, locks, steam and particles are then
      // drawn over it, outside the holder.
      drawGrid(world, F);
      ui::endHolder();
      drawBlobs(world, F);
      drawLocks(world, F);
      world.steamEmitter.draw(F, world.xScale);
      if (world.grid.particleManager) world.grid.particleManager->DrawParticles(1.0f, F);
      break;
    case games::TubesLayer::TimeCog:
      ui::beginHolder("the time cog", {}, F);
      world.timeMultiplier.Draw(F, platform::millisecondsSinceStart());
      ui::endHolder();
      break;
  }
}

// ---- Events of the play

void tTubes::playSound(std::string_view field, float volume, float rate) {
  if (!sound) return;
  // Without a sound object or bank, nothing plays.
  if (const auto bank = sound->bank) sound->playSnd(bank->snd(field), volume, rate);
}

void tTubes::startLoop(std::string_view channel, std::string_view soundField) {
  if (!sound) return;
  const auto bank = sound->bank;
  if (!bank || !bank->hasChan(channel)) return;
  audio::tAudioChannel& chan = bank->chan(channel);
  // Starts the loop at volume 0 and only when the channel is idle, so calling it each step does
  // not restart the sound.
  if (!chan.channel) chan.play(bank->snd(soundField), 0.0f, 1.0f);
}

void tTubes::fireHelp(int id, int force) { help::helpSystem().fireEvent(id, force); }

// Without a current player, play counts as timed.
bool tTubes::relaxed() const { return app::currentPlayer && app::currentPlayer->isTimed == 0; }

// ---- Help boxes

help::tTubesHelpState tTubes::helpState() const {
  help::tTubesHelpState s;
  const tTubeGrid& g = world.grid;
  s.xScale = world.xScale;
  s.yScale = world.yScale;
  s.gridWidth = g.gridWidth;
  s.gridHeight = g.gridHeight;
  // One column per x, each filled with its pieces by increasing y.
  s.grid.resize(static_cast<std::size_t>(g.gridWidth));
  for (int i = 0; i < g.gridWidth; ++i) {
    for (int j = 0; j < g.gridHeight; ++j) {
      const tTubePiece& p = g.at(i, j);
      help::tTubePieceView v;
      v.piece = p.piece;
      v.x = p.x;
      v.y = p.y;
      // Only flask pieces carry a flask view, and gauge coordinates are filled in only when the
      // flask has a gauge.
      if (p.flask && p.piece == PIECE_FLASK) {
        help::tFlaskView f;
        f.isBroken = p.flask->isBroken == 1;
        if (p.flask->gauge) {
          f.gaugeX = static_cast<float>(p.flask->gauge->x);
          f.gaugeY = static_cast<float>(p.flask->gauge->y);
        }
        v.flask = f;
      }
      s.grid[static_cast<std::size_t>(i)].push_back(v);
    }
  }
  s.imgTube = g.imgTube;
  s.imgFlask = g.imgFlask;
  s.timeMultiplier.img = world.timeMultiplier.img;
  s.timeMultiplier.x = static_cast<float>(world.timeMultiplier.x);
  s.timeMultiplier.y = static_cast<float>(world.timeMultiplier.y);
  s.timeMultiplier.scale = world.timeMultiplier.scale;
  s.thermometerX = static_cast<float>(world.thermometer.x);
  s.thermometerY = static_cast<float>(world.thermometer.y);
  s.imgThermometer = world.thermometer.imgThermometer;
  return s;
}

// ---- Retry

void tStore_Tubes::backup() {
  const tTubeGrid& g = screen_.world.grid;
  tubeRot.clear();
  // Target rotations are saved, so a piece caught mid-turn is restored where it was heading.
  for (const tTubePiece& p : g.cells) tubeRot.push_back(p.targetRotation);
  blobList = g.blobList;
}

void tStore_Tubes::Reset() {
  tTubeWorld& w = screen_.world;
  // Bounded by both sizes. Rotation and target are set together, so the restored pieces do not
  // animate.
  for (std::size_t i = 0; i < w.grid.cells.size() && i < tubeRot.size(); ++i) {
    w.grid.cells[i].rotation = w.grid.cells[i].targetRotation = tubeRot[i];
  }
  // Stops the idle help until the player clicks again.
  screen_.mouse.lastClickTime = -1;
  w.resetPlay(blobList);
  if (app::currentPlayer && app::currentPlayer->isTimed == 0) {
    ui::gui().button.enable(ui::GADGET_TUBES_START);
    ui::gui().button.show(ui::GADGET_TUBES_START, true);
  } else {
    ui::gui().button.hide(ui::GADGET_TUBES_START, true);
  }
}

std::shared_ptr<tStore> tTubes::makeStore() { return std::make_shared<tStore_Tubes>(*this); }

}  // namespace tubes

namespace games {

std::shared_ptr<app::tLevelScreen> makeTubesLevel() { return std::make_shared<tubes::tTubes>(); }

void tubesPageStates(ui::tMenuPage& page) {
  // Start is offered to a relaxed player only.
  const auto start = page.button(ui::GADGET_TUBES_START);
  // A page without the start button is left as it is.
  if (!start) return;
  if (app::currentPlayer && app::currentPlayer->isTimed == 0) {
    start->enabled = 1;
    showAtOnce(*start);
  } else {
    hideAtOnce(*start);
  }
}

}  // namespace games
