/*
 * Runs the trophy room, where the player picks a level from a spread of cards, sees its best times
 * and any award statue, and starts it or goes back. initialise builds the faders, border, sounds,
 * music, GUI gadget links and particles, and picks the opening level; Play then runs the screen
 * loop, and after it cleanUp runs. Each step, tTrophyMouseHandler finds the card under the pointer
 * through the hit layer that refreshCollisionLayer fills, and a click calls selectLevel. parseGUI
 * sets RETURN_TO_FRONTEND and nodeClicked, and Play hands the chosen level back. The free
 * functions turn high-score places into award points and ranks.
 */
#include "adventure/trophy_room.h"

#include <cstdio>
#include <array>

#include "adventure/leave_fade.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "audio/sound_banks.h"
#include "games/level_frame.h"
#include "help/help_events.h"
#include "help/help_highlight.h"
#include "help/help_system.h"
#include "level/best_times.h"
#include "level/level_parameters.h"
#include "level/screen_border.h"
#include "particles/effect_loader.h"
#include "services/notices.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/text.h"
#include "ui/drawn_record.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_page.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "ui/nine_part_frame.h"
#include "level/pauser.h"
#include "platform/fatal.h"

namespace adventure {
namespace {

constexpr int GADGET_BEST_TIMES_TEXT = 730;
constexpr int GADGET_AWARD_TEXT = 731;
constexpr int GADGET_RANK_TEXT = 732;
constexpr int GADGET_PLAY_LEVEL = 733;
constexpr int GADGET_TROPHY_BACK = 734;

using app::asset;

// Null when the high-score handler holds no level cache; every caller checks for that.
level::tCasualLevelCache* cache() { return level::highScoreHandler().levelCache.get(); }

// 0 without a current player, so every card counts as locked.
int highestUnlocked() { return app::currentPlayer ? app::currentPlayer->highestCasualLevel : 0; }

void setPanelTexts(ui::tGUI& gui, int level) {
  // Both texts use the same number, so the best-times heading and the Play button always name the
  // same level.
  const std::string n = platform::stringFromInt(level);
  gui.textbox.setText(GADGET_BEST_TIMES_TEXT, "Level  " + n + " - Best Times");
  gui.button.setText(GADGET_PLAY_LEVEL, "Play Level " + n);
}

}  // namespace

void tRankHandler::readRanks() {
  List = {{"Novice", 0}, {"Apprentice Magician", 10}, {"Conjurer", 25},   {"Wizard", 50},    {"Warlock", 70},
          {"Mage", 100}, {"Dark Mage", 120},          {"High Mage", 145}, {"Sorcerer", 170}, {"High Sorcerer", 190}};
}

// Keeps the last index whose threshold is at or below `points`. The list rises, so this is the
// highest rank reached: 24 points gives index 2, "Conjurer". Only points below every threshold (a
// negative total) or an empty list give -1.
int tRankHandler::rankIndex(int points) const {
  int reached = -1;
  for (std::size_t i = 0; i < List.size(); ++i) {
    if (List[i].pts <= points) reached = static_cast<int>(i);
  }
  return reached;
}

// An empty string stands for "no rank" when rankIndex finds none.
std::string tRankHandler::rankFor(int points) const {
  const int i = rankIndex(points);
  return i < 0 ? std::string() : List[static_cast<std::size_t>(i)].name;
}

std::string tRankHandler::getMyRank() const {
  // Without a player the total is 0, which is the lowest rank when the list is filled.
  return rankFor(app::currentPlayer ? awardPointsTotal(app::currentPlayer->casualHighScorePosition) : 0);
}

// Place 1 is worth 5, place 2 is worth 3 and place 3 is worth 1; any other value, including 0 for
// "not placed", is worth nothing.
int awardPoints(int place) {
  switch (place) {
    case 1:
      return 5;
    case 2:
      return 3;
    case 3:
      return 1;
    default:
      return 0;
  }
}

// Index 0 of `places` is skipped, so entries line up with level numbers. Two golds and a bronze
// give 5 + 5 + 1 = 11, which is "Apprentice Magician".
int awardPointsTotal(const std::array<int, app::CASUAL_LEVEL_COUNT + 1>& places) {
  int sum = 0;
  for (int level = 1; level <= app::CASUAL_LEVEL_COUNT; ++level)
    sum += awardPoints(places[static_cast<std::size_t>(level)]);
  return sum;
}

// Removes every "level" and ".bin" and keeps what is left only if it is 1 to 9 digits, so
// stringToInt cannot overflow an int. "level12.bin" gives 12; "level.bin", "level1a.bin" or a
// ten-digit rest give 0.
int levelFileNumber(std::string_view filename) {
  std::string rest(filename);
  for (std::string_view cut : {std::string_view("level"), std::string_view(".bin")}) {
    for (std::size_t at = rest.find(cut); at != std::string::npos; at = rest.find(cut)) rest.erase(at, cut.size());
  }
  if (rest.empty() || rest.size() > 9) return 0;
  for (char c : rest) {
    if (c < '0' || c > '9') return 0;
  }
  return platform::stringToInt(rest);
}

int openingLevel(int lastPlayed, int highest) {
  // The highest level is clamped to 1..CASUAL_LEVEL_COUNT first, so level 1 always counts as
  // unlocked, even for a new player whose highest is 0.
  const int unlocked = highest < 1 ? 1 : (highest > app::CASUAL_LEVEL_COUNT ? app::CASUAL_LEVEL_COUNT : highest);
  // A last-played level is reopened only when it is unlocked. Last 7 with highest 5 opens level 1,
  // and so does any value below 1.
  return lastPlayed >= 1 && lastPlayed <= unlocked ? lastPlayed : 1;
}

int awardPlace(int level) {
  // 0 means "no award" and covers a missing player, an out-of-range level (which also guards the
  // array index) and places outside 1..3.
  if (!app::currentPlayer || level < 1 || level > app::CASUAL_LEVEL_COUNT) return 0;
  const int place = app::currentPlayer->casualHighScorePosition[static_cast<std::size_t>(level)];
  return place >= 1 && place <= 3 ? place : 0;
}

void tTrophyMouseHandler::Update(tTrophyRoom& room) {
  // Puts the draw state back to neutral before the pointer is probed against the play layer.
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
  const auto tags = platform::probePointer(games::LAYER_PLAY);
  level::tCasualLevelCache* cards = cache();
  mouseOver = nullptr;
  if (!tags.empty() && cards) {
    // Hit tags are level numbers (see refreshCollisionLayer), and the card map is keyed by their
    // decimal text. Only the top tag counts.
    auto it = cards->map.find(platform::stringFromInt(tags.front()));
    if (it != cards->map.end()) mouseOver = &it->second;
  }
  if (!mouseOver) return;
  // Sets the target, not the current value, so the highlight eases in through the cache's Update.
  mouseOver->highlightTargetAlpha = 1;
  // Clicking the card that is already selected does nothing, so its particles and sound do not
  // repeat.
  if (ui::gui().leftClicked() && mouseOver->level != room.selectedLevel) room.selectLevel(*mouseOver);
}

void tTrophyRoom::placeFaerie() const {
  // Without an award the side panel is free between "Play Level" and "Back": she stands at its
  // left edge beside the cards, her bubble in the panel above "Back". An award fills the panel:
  // she keeps her corner at the bottom left, in front of the lowest row of cards.
  constexpr help::tHelpStance kInThePanel{600, 538, 632, 528, 150};
  constexpr float kBelowPlayLevel = 302;
  help::tHelpSystem& helper = help::helpSystem();
  help::tHelpStance stance;
  if (awardPlace(selectedLevel) == 0 &&
      help::bubbleBox(kInThePanel, helper.mostLines(kInThePanel), kInThePanel.wrapWidth).y >= kBelowPlayLevel)
    stance = kInThePanel;
  // setStance is called only when the avatar position changes, so calling this each selection does
  // not reset the helper needlessly.
  if (stance.avatarX != helper.stance().avatarX || stance.avatarY != helper.stance().avatarY) helper.setStance(stance);
}

void tTrophyRoom::selectLevel(const level::tCasualLevel& card) {
  // Must come before placeFaerie and awardPlace, which both read selectedLevel.
  selectedLevel = card.level;
  placeFaerie();
  doLevelSelectParticles(700, 152);
  const int place = awardPlace(selectedLevel);
  ui::gui().textbox.show(GADGET_BEST_TIMES_TEXT);
  ui::gui().button.show(GADGET_PLAY_LEVEL, false);
  if (place > 0) ui::gui().textbox.show(GADGET_AWARD_TEXT);
  else ui::gui().textbox.hide(GADGET_AWARD_TEXT);
  setPanelTexts(ui::gui(), selectedLevel);
  static constexpr std::array<const char*, 3> kAwards{"Gold Award!", "Silver Award!", "Bronze Award!"};
  // Place 1 to 3 picks gold, silver or bronze from the table by place - 1.
  if (place > 0) ui::gui().textbox.setText(GADGET_AWARD_TEXT, kAwards[static_cast<std::size_t>(place - 1)]);
}

void tTrophyRoom::initialise() {
  // A problem with the effects archive is only recorded here; Play reports it and returns before
  // the screen runs.
  unusable = particles::effectArchiveProblem("fx/trophyroom.fx");
  audio::tAudio::clearHandlerList();
  ui::loader().loaderStart();
  fader = std::make_shared<ui::tScreenFader>();
  FULLSCREENFADER = std::make_shared<ui::tFullScreenFader>();
  level::levelParameters = std::make_shared<level::tLevelParameters>();
  level::levelParameters->general.levelName = "Select a Level";
  level::levelParameters->gameFrame.xOrigin = 0;
  level::levelParameters->gameFrame.yOrigin = 0;
  level::levelParameters->gameFrame.Width = 600;
  level::levelParameters->gameFrame.Height = 600;
  // The border frames the 600 x 600 play area set in the level parameters just above; the side
  // panel lies to its right, in the rest of the 800-wide screen.
  border = tScreenBorder::Init(fader, 1, 0, 0, 600, 600);
  ui::loader().setProgress(10);
  loadGraphics();
  ui::loader().setProgress(50);
  sound = audio::tAudio::init(audio::AREA_TROPHYROOM, 4);
  audio::musicHandler = audio::tMusicHandler::Init("frozen.ogg");
  ui::loader().setProgress(75);
  // A random start frame from 0 to 15 of the 24-frame statue animation.
  awardFrame = static_cast<float>(platform::randomIntBetween(0, 15));

  // A last-played level from an older session or a damaged file opens the room on level 1.
  const int last = app::currentPlayer ? app::currentPlayer->lastCasualLevelPlayed : -1;
  selectedLevel = openingLevel(last, highestUnlocked());
  // When the last-played level was rejected, level 1's card is highlighted to match the level
  // actually opened.
  if (selectedLevel != last) {
    if (level::tCasualLevelCache* cards = cache()) {
      auto it = cards->map.find("1");
      if (it != cards->map.end()) it->second.highlightTargetAlpha = 1;
    }
  }
  if (app::currentPlayer) level::highScoreHandler().findMyTimes(app::currentPlayer->name);
  ranking = tRankHandler();

  highScoreText = ui::gui().textbox.find(GADGET_BEST_TIMES_TEXT, true);
  awardText = ui::gui().textbox.find(GADGET_AWARD_TEXT, true);
  rankText = ui::gui().textbox.find(GADGET_RANK_TEXT, true);
  playButton = ui::gui().button.find(GADGET_PLAY_LEVEL, true);
  if (ui::tMenuPage* page = ui::gui().page(ui::PAGE_TIMETRIAL)) page->show(true, true, false, true);
  // Only when the gadget exists; the other find results may also be null.
  if (rankText) rankText->text = "Your Ranking: " + ranking.getMyRank();
  ui::loader().setProgress(90);
  particleManager = particles::CreateParticleManager(100);
  particleManager->SetScreenSize(800, 600);
  particleManager->SetOrigin(400, 300, 1);
  particles::SetUpdateFrequency(60);
  library = particles::loadScreenEffects("fx/trophyroom.fx");
  // The card images are refreshed before the hit layer is built from them.
  if (level::tCasualLevelCache* cards = cache()) cards->refreshCardImages();
  refreshCollisionLayer();
  ui::loader().setProgress(100);
}

void tTrophyRoom::loadGraphics() {
  bkgImage = platform::loadImage(asset("graphics/backgrounds/casualselect.jpg"));
  platform::setImageHandle(bkgImage, 0, 0);
  imgScoreBorder = platform::loadImageStrip(asset("graphics/hiscoreborder.png"), 64, 64, 0, 9);
  static constexpr std::array<const char*, 3> kStatues{
      "graphics/rewardstatue_gold.png", "graphics/rewardstatue_silver.png", "graphics/rewardstatue_bronze.png"};
  for (std::size_t i = 0; i < kStatues.size(); ++i) {
    imgAward[i] = platform::loadImageStrip(asset(kStatues[i]), 128, 128, 0, 24);
    platform::midHandleImage(imgAward[i]);
  }
}

int tTrophyRoom::Play() {
  // An unusable effects archive is logged and shown to the player, and the room returns "back"
  // without running its loop.
  if (!unusable.empty()) {
    platform::printError("Quillhaven: Glimmerlore: the trophy room cannot be shown: %s.", unusable.c_str());
    app::tellPlayer("Trophy Room Not Shown", unusable + ".");
    cleanUp();
    return app::RESULT_BACK;
  }
  ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
  // The timer starts at 0, and the screen fades in from full fade value with the music starting
  // quietly.
  app::frameTimer().setTicks(0);
  help::helpSystem().setFader(fader);
  placeFaerie();
  fader->setFadeValue(1);
  FULLSCREENFADER->fadeIn(0.02f);
  audio::musicHandler->start(0.01f, 1);
  // Plays the unlock effect once, only when a level was just unlocked.
  doNewLevelParticles();
  ui::gui().mouseFlush();
  help::helpSystem().fireEvent(help::HELP_TROPHY_ROOM, 0);
  app::runScreenLoop(*this);
  cleanUp();
  // A chosen level goes back to the caller as its number, and the game stats get the number from
  // that card's file name. Otherwise the result is RESULT_BACK.
  if (nodeClicked > 0) {
    app::gameStats.levelNumber = getLevelNumber(nodeClicked);
    return nodeClicked;
  }
  return app::RESULT_BACK;
}

bool tTrophyRoom::loopDone() const {
  // The loop ends once the leave fade reaches state 3 and the music no longer holds a channel, so
  // the track is not cut off.
  return RETURN_TO_FRONTEND >= 3 && !(audio::musicHandler && audio::musicHandler->channel);
}

void tTrophyRoom::cleanUp() {
  platform::clearHitLayers(games::LAYER_PLAY);
  if (particleManager) particleManager->ClearAll();
  if (sound) sound->kill();
}

int tTrophyRoom::getLevelNumber(int casualLevel) const {
  const level::tCasualLevelCache* cards = cache();
  const level::tCasualLevel* card = cards ? cards->find(casualLevel) : nullptr;
  return card ? levelFileNumber(card->filename) : 0;
}

void tTrophyRoom::endOfGameChecker() { stepLeaveFade(*this, *FULLSCREENFADER); }

void tTrophyRoom::updateLogic() {
  ui::mousePointer().Update();
  audio::musicHandler->Update();
  ui::gui().update();
  // The pause control is updated only while no level has been chosen (nodeClicked below 0), so the
  // player cannot pause during a fade into a level.
  if (nodeClicked < 0) ui::pauser().Update(0);
  // While paused, the award, cards, GUI clicks, fader, particles and helper all stand still.
  if (ui::pauser().Paused) return;
  updateAward();
  // Once leaving, the cards take no more clicks.
  if (RETURN_TO_FRONTEND == 0) mouse.Update(*this);
  else mouse.mouseOver = nullptr;
  if (level::tCasualLevelCache* cards = cache())
    cards->Update(mouse.mouseOver ? mouse.mouseOver->level : -1, selectedLevel);
  parseGUI();
  FULLSCREENFADER->update();
  particleManager->Update();
  help::helpSystem().Update();
  endOfGameChecker();
}

void tTrophyRoom::updateAward() {
  // 0.2 frames a step over 24 frames makes one full statue loop every 120 steps.
  awardFrame += 0.2f;
  while (awardFrame >= 24) awardFrame -= 24;
}

void tTrophyRoom::parseGUI() {
  // Clicks are taken only while RETURN_TO_FRONTEND is still 0, so one click cannot start a second
  // leave.
  if (!ui::gui().leftClicked() || RETURN_TO_FRONTEND != 0) return;
  const auto& parser = ui::gui().parser;
  // Only an enabled button under the pointer counts; other gadget types and disabled buttons give
  // no click sound.
  if (parser.hoverGadgetType != ui::GadgetKind::Button || !parser.hoverButton || !parser.hoverButton->enabled) return;
  ui::gui().playSound(ui::GuiSound::Click);
  switch (parser.hoverButton->gadgetID) {
    case GADGET_TROPHY_BACK:
      RETURN_TO_FRONTEND = 1;
      break;
    case GADGET_PLAY_LEVEL:
      // Guards against starting a level before any has been selected.
      if (selectedLevel < 1) break;
      // Saved so the next visit reopens this level (see openingLevel).
      if (app::currentPlayer) app::currentPlayer->lastCasualLevelPlayed = selectedLevel;
      nodeClicked = selectedLevel;
      RETURN_TO_FRONTEND = 1;
      break;
    default:
      break;
  }
}

void tTrophyRoom::startEffect(const char* name, float x, float y, float sizeX) {
  games::startLibraryEffect(library, particleManager, name, x, y, sizeX);
}

void tTrophyRoom::playSound(const char* name) {
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(name), 1, 1);
}

void tTrophyRoom::doLevelSelectParticles(int x, int y) {
  startEffect("levelselect", static_cast<float>(x), static_cast<float>(y), 4);
  playSound("sndSelect");
}

void tTrophyRoom::doNewLevelParticles() {
  if (!app::currentPlayer || !app::currentPlayer->levelWasUnlocked) return;
  // Cleared before the card lookup, so the effect is tried only once even when the card is
  // missing.
  app::currentPlayer->levelWasUnlocked = 0;
  const level::tCasualLevelCache* cards = cache();
  const level::tCasualLevel* card = cards ? cards->find(app::currentPlayer->highestCasualLevel) : nullptr;
  if (!card) return;
  startEffect("unlocklevel", static_cast<float>(card->x), static_cast<float>(card->y), 2);
  playSound("sndUnlock");
}

void tTrophyRoom::refreshCollisionLayer() const {
  platform::clearHitLayers(games::LAYER_PLAY);
  const level::tCasualLevelCache* cards = cache();
  if (!cards) return;
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(1);
  platform::setDrawColor(255, 255, 255);
  for (const auto& [key, card] : cards->map) {
    // Locked cards get no hit area, so they can be neither hovered nor clicked.
    if (card.level > highestUnlocked()) continue;
    // The same 1 : 1.5 scale and rotation as Draw, so the hit shape matches the drawn thumbnail.
    // The frame is level - 1, and the tag is the level number that the mouse handler looks up.
    platform::setDrawScale(card.scale, card.scale * 1.5f);
    platform::setDrawRotation(card.angle);
    platform::hitTestImage(cards->imgThumb, static_cast<float>(card.x), static_cast<float>(card.y), card.level - 1, 0,
                           games::LAYER_PLAY, card.level);
  }
}

void tTrophyRoom::drawBackground() const {
  platform::setDrawAlpha(1);
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Solid);
  platform::setDrawColor(255, 255, 255);
  platform::drawImageRect(bkgImage, 0, 0, 800, 600);
}

void tTrophyRoom::Draw() const {
  const level::tCasualLevelCache* cards = cache();
  if (!cards) return;
  const platform::DrawStateScope drawState;
  for (const auto& [key, card] : cards->map) {
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawAlpha(1);
    // A full highlight makes the card 0.1 larger on each axis.
    const float sx = card.scale + card.highlightAlpha * 0.1f;
    platform::setDrawScale(sx, sx * 1.5f);
    platform::setDrawRotation(card.angle);
    const float x = static_cast<float>(card.x), y = static_cast<float>(card.y);
    // Locked cards show the common card back; unlocked ones show their own thumbnail frame.
    if (card.level > highestUnlocked()) platform::drawImage(cards->imgBack, x, y, 0);
    else platform::drawImage(cards->imgThumb, x, y, card.level - 1);
    if (card.highlightAlpha > 0) {
      // The highlight is drawn on top with light blending at the card's current highlight alpha.
      platform::setBlendMode(platform::BlendMode::Light);
      platform::setDrawAlpha(card.highlightAlpha);
      platform::drawImage(cards->imgHighlight, x, y, 0);
    }
  }
}

void tTrophyRoom::drawHighScoreFrame(int x, int y, int width, int height) const {
  // -1 means nothing is selected, and then no frame is drawn.
  if (selectedLevel == -1) return;
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawAlpha(1);
  platform::setDrawColor(255, 255, 255);
  ui::drawNinePartFrame(imgScoreBorder, static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height), 0.75f);
}

void tTrophyRoom::drawAward() const {
  const int place = awardPlace(selectedLevel);
  if (place == 0) return;
  const platform::DrawStateScope drawState;
  platform::setDrawAlpha(1);
  platform::setDrawScale(0.85f, 0.85f);
  platform::setDrawRotation(0);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawColor(255, 255, 255);
  ui::beginHolder("the award statue", {}, 1);
  // The statue frame is chosen from the animation counter, cut to a whole frame.
  ui::drawPiece(imgAward[static_cast<std::size_t>(place - 1)], 700, 430, platform::truncateToInt(awardFrame));
  ui::endHolder();
}

void tTrophyRoom::drawScreen() {
  drawBackground();
  Draw();
  border->draw();
  drawHighScoreFrame(620, 90, 160, 140);
  // The second, smaller frame sits behind the statue and is drawn only when there is an award.
  if (awardPlace(selectedLevel) > 0) drawHighScoreFrame(650, 380, 100, 100);
  level::highScoreHandler().drawHighScores(selectedLevel);
  drawAward();
  // The pause page is drawn under the helper and particles, but the time-trial page, the
  // full-screen fader and the pointer are drawn last, on top of everything.
  ui::gui().Draw(fader->alpha, ui::PAGE_PAUSED);
  help::helpSystem().highlight->Draw(fader);
  help::helpSystem().Draw();
  particleManager->DrawParticles(1);
  ui::pauser().drawBackground();
  ui::gui().Draw(fader->alpha, ui::PAGE_TIMETRIAL);
  if (ui::gui().maximize) ui::gui().maximize->draw();
  FULLSCREENFADER->Draw();
  ui::mousePointer().Draw(1.0f);
}

}  // namespace adventure
