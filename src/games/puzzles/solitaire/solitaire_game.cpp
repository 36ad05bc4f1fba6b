/*
 * Links the peg board to the level frame. It is the board's events sink, attached in the
 * constructor and detached in the destructor. It reads the parameters and then the layout, builds
 * the graphics, the move list, the hit layer, the gauge and the peg counter, and then runs pointer
 * handling and drawing by stage and layer. isLevelDone decides the end of the level, and every end
 * empties the play hit layer. tStore_Solitaire snapshots the hole statuses at the start so that
 * Try Again can restore them.
 */
#include "games/puzzles/solitaire/solitaire_game.h"

#include <algorithm>
#include <string>

#include "services/game_stats.h"
#include "services/game_modes.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "games/puzzles/level_progress.h"
#include "help/help_highlight.h"
#include "help/help_system.h"
#include "level/candle_timer.h"
#include "level/casual_timer.h"
#include "level/info_scrolls.h"
#include "level/level_parameters.h"
#include "level/screen_border.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"
#include "level/candle_visuals.h"

namespace games {
namespace {

// This is the id of the GUI text box that shows the counter.
constexpr int kPegCounterBox = 91;
constexpr int kGaugeX = 734, kGaugeY = 276;

}  // namespace

tSolitaireGame::tSolitaireGame() : tLevelFrame(kSolitaireKind) { board.setEvents(this); }

// The board is a member and outlives this body, so it is detached from the screen first.
tSolitaireGame::~tSolitaireGame() { board.setEvents(nullptr); }

void tSolitaireGame::checkParameters(const level::tLevelParameters& parameters) const {
  // Errors name the current level's file.
  solitaire::checkSolitaireParameters(parameters.solitaire, level::levelFileName(app::gameStats.levelNumber));
}

void tSolitaireGame::Load(int levelNumber) {
  // The parameters must come first, because the layout is read within their width and height.
  board.setParameters(values().solitaire);
  board.Load(levelNumber);
  xPos = board.xPos;
  yPos = board.yPos;
}

void tSolitaireGame::buildLevel() {
  board.fader = background->fader;
  board.loadGraphics();
  // The move list must exist before the layer is built, since pegs are registered only while a
  // jump exists.
  board.countMovesLeft();
  board.refreshCollisionLayer(0);
  progress = tLevelProgress::Init(kGaugeX, kGaugeY, background->fader);
  ui::loader().setProgress(75);
  pegCounter = ui::gui().textbox.find(kPegCounterBox, true);
  updatePegCounter();
}

int tSolitaireGame::pegsRequired() const { return values().solitaire.pegsRequired; }

std::string tSolitaireGame::pegCounterText() const {
  // long long keeps a negative remainder printable. For example, 24 pegs with 4 required gives "20
  // to go".
  return std::to_string(static_cast<long long>(board.pegsRemaining) - pegsRequired()) + " to go";
}

void tSolitaireGame::updatePegCounter() {
  if (pegCounter) ui::gui().textbox.setText(kPegCounterBox, pegCounterText());
}

help::tSolitaireHelpState tSolitaireGame::helpState() const {
  help::tSolitaireHelpState s;
  s.imgPeg = board.imgPeg;
  s.boardWidth = board.boardWidth;
  s.boardHeight = board.boardHeight;
  s.pegXScale = board.pegXScale;
  s.pegYScale = board.pegYScale;
  // std::max keeps a negative width from turning into a huge size_t.
  s.board.resize(static_cast<std::size_t>(std::max(board.boardWidth, 0)));
  for (int x = 0; x < board.boardWidth; ++x) {
    for (int y = 0; y < board.boardHeight; ++y) {
      const solitaire::tSolitaireHole& h = *board.hole(x, y);
      s.board[static_cast<std::size_t>(x)].push_back(
          {static_cast<float>(h.actualX), static_cast<float>(h.actualY), h.status, h.dropRed});
    }
  }
  for (const solitaire::tSolitaireValidMove& m : board.validMoveList)
    s.validMoveList.push_back({m.startX, m.startY, m.endX, m.endY});
  // The held peg is passed as a move with no end.
  if (board.mouse.pegHeld) s.pegHeld = help::tCellMove{board.mouse.pegHeld->x, board.mouse.pegHeld->y, 0, 0};
  return s;
}

void tSolitaireGame::playSound(const char* field, float volume, float rate) {
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(field), volume, rate);
}

void tSolitaireGame::setProgress(int percent) {
  if (progress) progress->setProgress(percent, 0);
}

void tSolitaireGame::pegJumped() {
  level::tCandleTimer& candle = *level::candleTimer;
  // The candle is lit only on a jump made while playing, with time left and no candle already
  // burning, so in practice on the first jump.
  if (candle.timeRemaining > 0 && tLevelFrame::levelStatus == app::LEVEL_PLAYING && candle.burning == 0) {
    candle.light(0);
  }
  // Relaxed players hear a help event shifted by the relaxed offset.
  fireHelp((level::relaxedPlayer() ? help::HELP_RELAXED_OFFSET : 0) + solitaire::HELP_PEG_JUMPED);
}

void tSolitaireGame::fireHelp(int id) { help::helpSystem().fireEvent(id, 0); }

void tSolitaireGame::isLevelDone() {
  if (tLevelFrame::levelStatus != app::LEVEL_PLAYING) return;
  const level::tCandleTimer& candle = *level::candleTimer;
  // The win is tested before the lack of jumps, so a position without jumps that already meets the
  // target is won.
  if (board.pegsRemaining <= pegsRequired()) {
    levelComplete();
  } else if (board.validMoveList.empty()) {
    levelFailed(FAIL_NO_MOVES);
  } else if (candle.timeRemaining <= 0) {
    // Lit or not: a candle of no time cannot be lit.
    levelFailed(FAIL_OUT_OF_TIME);
  }
}

void tSolitaireGame::levelComplete() {
  tLevelFrame::levelComplete();
  // After the frame marks the level won, the pegs still on the board are taken off.
  board.removeAllPegs();
}

void tSolitaireGame::levelFailed(int reason) {
  tLevelFrame::levelFailed(reason);
  // A peg in the hand is lost: its hole stays empty until Try Again.
  board.mouse.pegHeld.reset();
  board.validMoveList.clear();
  // Clearing the moves and the drop highlights leaves nothing on the failed board to land on.
  board.mouse.clearValidDrops(board);
}

// Every end locks the board: nothing on it can be touched while the level is not playing.
void tSolitaireGame::onLevelEnded() {
  platform::clearHitLayers(LAYER_PLAY);
  // Clearing the hover pointer keeps any hover from staying lit on the locked board.
  board.mouse.mouseOver = nullptr;
}

void tSolitaireGame::refreshHitLayers() {
  // Any peg in the hand is dropped, and the moves and the peg layer are rebuilt from the current
  // statuses.
  board.mouse.pegHeld.reset();
  board.countMovesLeft();
  board.refreshCollisionLayer(0);
}

void tSolitaireGame::updateKind(int stage) {
  switch (static_cast<SolitaireStep>(stage)) {
    case SolitaireStep::Pegs: {
      // The click is read once, so this step's check and the following ones see the same press.
      const bool clicked = ui::gui().leftClicked();
      board.mouse.mouseCheck(board, platform::mouseX(), platform::mouseY(), clicked);
      board.updateHighlights();
      board.deadPegs.update();
      break;
    }
    case SolitaireStep::Gauge:
      if (progress) progress->Update();
      break;
  }
}

void tSolitaireGame::drawKind(int layer) {
  switch (static_cast<SolitaireLayer>(layer)) {
    case SolitaireLayer::Board:
      board.Draw();
      // The fading pegs are drawn above the board with the fader's alpha.
      board.deadPegs.draw(board.imgPeg, background->fader->alpha);
      break;
    case SolitaireLayer::Gauge:
      if (progress) progress->Draw();
      board.drawPegCounterImage();
      break;
    case SolitaireLayer::HeldPeg:
      // The held peg is drawn at the pointer in its own layer.
      board.mouse.drawPegHeld(board, platform::mouseX(), platform::mouseY(), background->fader->alpha);
      break;
  }
}

// ---- Retry

tStore_Solitaire::tStore_Solitaire(tSolitaireGame& game) : game_(game) { backup(); }

void tStore_Solitaire::backup() { board = game_.board.statuses(); }

void tStore_Solitaire::Reset() {
  // Restoring the statuses also brings back a peg that was lost from the hand at a failure.
  game_.board.setStatuses(board);
  // This holds because the snapshot was taken at the start, when startingPegs pegs stood.
  game_.board.pegsRemaining = game_.board.startingPegs;
  game_.board.mouse.pegHeld.reset();
  if (game_.progress) game_.progress->setProgress(0, 1);
  game_.updatePegCounter();
  // The move list is rebuilt from the restored statuses, so the jumps of the start are available
  // again.
  game_.board.countMovesLeft();
}

std::shared_ptr<app::tLevelScreen> makeSolitaireLevel() { return std::make_shared<tSolitaireGame>(); }

std::shared_ptr<tStore> tSolitaireGame::makeStore() { return std::make_shared<tStore_Solitaire>(*this); }

}  // namespace games
