/*
 * Reads a cut scene and plays it. fromLines parses the scene file, loads its backgrounds and
 * characters, and checks the objects it names against the inventory, the hotspot table and its own
 * characters. initialise then builds the faders, border, weather, sound, string builder and
 * particles, and Play runs the screen loop over updateLogic and drawScreen until loopDone. Any
 * failure while reading goes through refuse into loadError; the scene object is still returned,
 * initialise does nothing, and Play returns SCENE_NOT_LOADED. The dialogue's state lives in
 * tDialog's statics, which the scene fills on loading, advances each frame and clears in cleanUp.
 * RETURN_TO_MAP steps from END_PLAYING through END_LEAVING and END_FADING to END_DONE, which ends
 * the loop.
 */
#include "adventure/cut_scene.h"

#include <cstdio>

#include "adventure/dialog.h"
#include "adventure/inventory.h"
#include "adventure/verb_sentences.h"
#include "services/globals.h"
#include "services/player.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "games/level_frame.h"
#include "help/help_highlight.h"
#include "help/help_system.h"
#include "level/level_parameters.h"
#include "level/screen_border.h"
#include "level/weather.h"
#include "particles/effect_loader.h"
#include "services/notices.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/loader.h"
#include "ui/menu_page.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"
#include "platform/fatal.h"

namespace adventure {
namespace {

constexpr help::tHelpStance kFaerieBelowTheHeader{55, 178, 100, 124, 500};

// The hit layers the scene registers into; Update and cleanUp clear all three together so no scene
// target outlives the sentence or the scene.
constexpr std::uint32_t kSceneLayers = games::LAYER_INVENTORY | games::LAYER_CHARACTERS | games::LAYER_HOTSPOTS;

using app::asset;

// An empty name means the slot has no picture and gives null without a message; a file that cannot
// be read is logged and also gives null, so callers only test the pointer.
std::shared_ptr<platform::Pixmap> loadBackground(const std::string& name) {
  if (name.empty()) return nullptr;
  auto pixmap = platform::loadPixmap(asset("scenes/backgrounds/" + name));
  if (!pixmap) platform::printError("Quillhaven: Glimmerlore: scenes/backgrounds/%s cannot be read.", name.c_str());
  return pixmap;
}

// Cell k, j of a character's grid drawn or registered at scale s from the bottom centre (x, y).
template <typename Each>
void forEachCell(const tCharacter& c, int x, int y, Each each) {
  const float s = c.scale;
  // The offsets put the grid's bottom centre at (x, y), truncated to whole pixels: with cellsWide
  // 2, cellsTall 3, cellSize 64 and scale 0.5, ox is -32 and oy is -96, so cells sit 32 pixels
  // apart from (x-32, y-96).
  const float ox = static_cast<float>(platform::truncateToInt(0 - c.cellsWide * c.cellSize * s / 2));
  const float oy = static_cast<float>(platform::truncateToInt(0 - c.cellsTall * c.cellSize * s));
  // Frames are numbered row by row, so cell k of row j is strip frame j*cellsWide+k, matching the
  // strip Init loads.
  int frame = 0;
  for (int j = 0; j < c.cellsTall; ++j) {
    for (int k = 0; k < c.cellsWide; ++k) {
      each(static_cast<float>(x) + ox + static_cast<float>(k * c.cellSize) * s,
           static_cast<float>(y) + oy + static_cast<float>(j * c.cellSize) * s, frame++);
    }
  }
}

}  // namespace

std::shared_ptr<tcutScene> runningCutScene() {
  return std::dynamic_pointer_cast<tcutScene>(app::runningScreens().cutScene);
}

// ---- characters, hotspots, click icon

std::shared_ptr<tCharacter> tCharacter::fromParams(const tCharacterParams& p) {
  auto c = std::make_shared<tCharacter>();
  // Copies every parsed parameter into the character's base part; the members tCharacter adds keep
  // their defaults.
  static_cast<tCharacterParams&>(*c) = p;
  return c;
}

// A file that cannot be read or parsed gives null, with the path and reason written to error when
// given. An image that fails to load still gives a character; Draw and refreshCollisionLayer then
// skip it.
std::shared_ptr<tCharacter> tCharacter::Init(const std::string& name, std::string* error) {
  const std::string path = "scenes/characters/" + name + ".char";
  const auto lines = platform::readTextLines(asset(path));
  if (!lines) {
    if (error) *error = path + " cannot be read";
    return nullptr;
  }
  std::string problem;
  const auto params = parseCharacterFile(*lines, &problem);
  if (!params) {
    if (error) *error = path + ": " + problem;
    return nullptr;
  }
  auto c = fromParams(*params);
  c->img = platform::loadImageStrip(asset("scenes/characters/images/" + c->imagePath), c->cellSize, c->cellSize, 0,
                                    c->cellsTall * c->cellsWide);
  // The handle at the top-left corner makes the positions forEachCell passes the corner of each
  // cell.
  if (c->img) platform::setImageHandle(c->img, 0, 0);
  return c;
}

void tCharacter::refreshCollisionLayer(int x, int y) const {
  if (!img) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(scale, scale);
  forEachCell(*this, x, y, [&](float cx, float cy, int frame) {
    // Each cell is hit-tested at whole-pixel positions with the character's id, so a click
    // anywhere on the grid names this character.
    platform::hitTestImage(img, static_cast<float>(platform::truncateToInt(cx)),
                           static_cast<float>(platform::truncateToInt(cy)), frame, 0, games::LAYER_CHARACTERS, id);
  });
}

void tCharacter::Draw(int x, int y, float faderAlpha) const {
  if (!img) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(scale, scale);
  platform::setDrawRotation(0);
  // Transparent characters use light blending and a new random factor each draw: with faderAlpha 1
  // and alpha 1 the drawn alpha flickers between 0.4 and 0.5.
  if (transparent) {
    platform::setBlendMode(platform::BlendMode::Light);
    platform::setDrawAlpha(faderAlpha * platform::randomFloatBetween(0.4f, 0.5f) * alpha);
  } else {
    platform::setBlendMode(platform::BlendMode::Alpha);
    platform::setDrawAlpha(faderAlpha * alpha);
  }
  forEachCell(*this, x, y, [&](float cx, float cy, int frame) { platform::drawImage(img, cx, cy, frame); });
}

// An unreadable table leaves the map as it was; rows parseHotspotTable rejects are logged and left
// out.
void tHotspots::Load() {
  const auto lines = platform::readTextLines(asset("scenes/hotspots.bin"));
  if (!lines) return;
  std::vector<std::string> problems;
  map = parseHotspotTable(*lines, &problems);
  for (const std::string& p : problems) {
    platform::printError("Quillhaven: Glimmerlore: scenes/hotspots.bin: %s; skipped.", p.c_str());
  }
}

void tHotspots::refreshCollisionLayer(const std::optional<std::vector<std::string>>& list) const {
  // The layer is cleared first, so only hotspots in the current list can be hit; with no list none
  // can.
  platform::clearHitLayers(games::LAYER_HOTSPOTS);
  if (!list) return;
  const platform::DrawStateScope drawState;
  platform::setDrawScale(1, 1);
  for (const std::string& key : *list) {
    const auto found = map.find(key);
    // Keys missing from the table are passed over here without a message.
    if (found == map.end()) continue;
    const tHotSpot& h = found->second;
    platform::hitTestRect(static_cast<float>(h.x), static_cast<float>(h.y), static_cast<float>(h.w),
                          static_cast<float>(h.h), 0, games::LAYER_HOTSPOTS, h.id);
  }
}

void tSceneClick::Draw() const {
  // The icon shows only while the current phrase asks for it and the game is not paused.
  if (!img || ui::pauser().Paused || !tDialog::currentPhrase || !tDialog::currentPhrase->showMouseClickIcon) {
    return;
  }
  const platform::DrawStateScope drawState;
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(0.25f, 0.25f);
  platform::setDrawRotation(0);
  platform::setDrawAlpha(1);
  platform::setDrawColor(255, 255, 255);
  // Frame is truncated to choose a frame of the two-frame strip initialise loads.
  platform::drawImage(img, platform::mouseX() + 3, platform::mouseY() + 26, platform::truncateToInt(Frame));
}

// ---- reading a scene

tcutScene::tcutScene() = default;
tcutScene::~tcutScene() = default;

// A non-empty loadError is what makes initialise and Play do nothing for this scene.
void tcutScene::refuse(const std::string& fileName, std::string problem) {
  loadError = std::move(problem);
  platform::printError(
      "Quillhaven: Glimmerlore: the scene scenes/%s cannot be played: %s; the game goes on without it.",
      fileName.c_str(), loadError.c_str());
}

std::shared_ptr<tcutScene> tcutScene::Init(const std::string& fileName) {
  const auto lines = platform::readTextLines(asset("scenes/" + fileName));
  // Even an unreadable file yields a scene object, marked refused, so callers never receive null.
  if (!lines) {
    auto scene = std::make_shared<tcutScene>();
    scene->refuse(fileName, "the file cannot be read");
    return scene;
  }
  return fromLines(*lines, fileName);
}

std::shared_ptr<tcutScene> tcutScene::fromLines(const std::vector<std::string>& lines, const std::string& fileName) {
  auto scene = std::make_shared<tcutScene>();
  scene->sceneFile = fileName;
  tDialog::Init();
  // Hotspots are loaded before parsing because checkSceneObjects below needs their ids.
  scene->hotspots = std::make_shared<tHotspots>();
  scene->hotspots->Load();
  std::string problem;
  const std::optional<tSceneFile> file = parseSceneFile(lines, &problem);
  if (!file) {
    scene->refuse(fileName, problem);
    return scene;
  }
  tcutScene& s = *scene;
  s.helpID = file->helpID;
  s.fairyAvatar = file->fairyAvatar;
  s.hideInventory = file->hideInventory;
  s.isProlog = file->isProlog;
  s.sceneTitle = file->sceneTitle;
  s.characterXPos = file->characterXPos;
  s.weatherType = file->weatherType;
  s.musicFile = file->musicFile;
  s.incidentalList = file->incidentalList;
  s.winAction = file->winAction;
  s.hotspotList = file->hotspotList;
  // Each of the two slots has a background, an alternative background and a front and back
  // character.
  for (int slot = 0; slot < 2; ++slot) {
    s.background[slot] = loadBackground(file->background[slot]);
    if (s.background[slot])
      s.bkgImageToDraw[slot] =
          ui::tBackgroundImage::loadBKGFromExistingPixmap(*s.background[slot], platform::ImageFlags::Default);
    s.altBackground[slot] = loadBackground(file->altBackground[slot]);
    // Pairing each name with its target lets front and back characters share one loading path.
    for (auto [name, target] : {std::pair{&file->characterFront[slot], &s.charsFront[slot]},
                                std::pair{&file->characterBack[slot], &s.charsBack[slot]}}) {
      if (name->empty()) continue;
      *target = tCharacter::Init(*name, &problem);
      // One character that fails to load refuses the whole scene.
      if (!*target) {
        s.refuse(fileName, problem);
        return scene;
      }
      // The slot counts as used once either of its characters loads.
      s.charExists[slot] = 1;
    }
  }
  // items stays unset without an inventory, which is not the same as an empty list.
  tSceneObjects objects;
  if (inventory) {
    objects.items.emplace();
    for (const auto& [key, item] : inventory->inventoryLibrary) objects.items->push_back(item->id);
  }
  for (const auto& [key, hotspot] : s.hotspots->map) objects.hotspots.push_back(hotspot.id);
  for (const auto& c : {s.charsFront[0], s.charsBack[0], s.charsFront[1], s.charsBack[1]}) {
    if (c) objects.characters.push_back(c->id);
  }
  if (std::string why = checkSceneObjects(*file, objects); !why.empty()) {
    s.refuse(fileName, why);
    return scene;
  }
  // Unknown hotspots are only logged; the scene still plays without them.
  for (const std::string& note : unknownHotspots(*file, objects.hotspots)) {
    platform::printError("Quillhaven: Glimmerlore: scenes/%s: %s; skipped.", fileName.c_str(), note.c_str());
  }
  for (const tPhraseLine& p : file->dialogue) tDialog::addPhrase(p.speaker, p.text, 1);
  // Post-dialogue phrases are stored, not queued; Update queues them once the right sentence is
  // found.
  for (const tPhraseLine& p : file->postDialogue) tDialog::storePostDialogPhrase(p.speaker, p.text, 1);
  if (file->backgroundCache) {
    for (const std::string& name : *file->backgroundCache)
      s.backgroundCache[platform::lowerText(name)] = loadBackground(name);
  }
  // A scene with no characters in either slot shows the faerie or info avatar instead.
  if (!s.charExists[0] && !s.charExists[1]) {
    s.avatar = platform::loadImage(asset(s.fairyAvatar ? "scenes/avatars/ui-fairy.png" : "scenes/avatars/ui-info.png"));
    if (s.avatar) platform::setImageHandle(s.avatar, 256, 512);
  }
  return scene;
}

// ---- the screen

void tcutScene::initialise() {
  if (!loadError.empty()) return;
  // A broken effect archive is told to the player and refuses the scene before anything else is
  // built.
  if (std::string problem = particles::effectArchiveProblem("fx/cutscene.fx"); !problem.empty()) {
    app::tellPlayer("Scene Not Played", problem + ".");
    refuse(sceneFile, problem);
    return;
  }
  audio::tAudio::clearHandlerList();
  ui::loader().loaderStart();
  level::levelParameters = std::make_shared<level::tLevelParameters>();
  level::levelParameters->general.levelName = sceneTitle;
  level::levelParameters->general.weatherType = weatherType;
  level::levelParameters->general.musicFile = musicFile;
  // Without the inventory the frame takes the full 800 pixels; with it, 680, leaving the 120 on
  // the right for the inventory placed at x 698.
  const int frameWidth = hideInventory ? 800 : 680;
  level::levelParameters->gameFrame.Width = frameWidth;
  level::levelParameters->gameFrame.Height = 600;
  fader = std::make_shared<ui::tScreenFader>();
  FULLSCREENFADER = std::make_shared<ui::tFullScreenFader>();
  border = tScreenBorder::Init(fader, 1, 0, 0, static_cast<float>(frameWidth), 600);
  clickIcon = std::make_shared<tSceneClick>();
  clickIcon->img = platform::loadImageStrip(asset("graphics/clickmouse.png"), 64, 64, 0, 2);
  if (clickIcon->img) platform::midHandleImage(clickIcon->img);
  tDialog::dialogueFader = fader;
  weather = level::tWeather::init(weatherType, fader);
  weather->sound = audio::tAudio::init(audio::AREA_WEATHER, 4);
  audio::musicHandler = audio::tMusicHandler::Init(musicFile);
  sound = audio::tAudio::init(audio::AREA_CUTSCENE, 12);
  if (sound->bank) sound->bank->cacheIncidentalSounds(incidentalList);
  ui::gui().menupage[ui::PAGE_CUTSCENE].show(true, true, true, true);
  actionTextGadget = ui::gui().textbox.find(206, true);
  stringBuilder = std::make_shared<tStringBuilder>();
  stringBuilder->Init(true, true, true);
  // Hotspots are registered once here; Update clears them when the sentence is found.
  hotspots->refreshCollisionLayer(hotspotList);
  if (inventory) {
    inventory->setFader(fader);
    inventory->setParameters(698, 150, 3, 12, 0.3f, false, 0.25f);
    inventory->disable();
  }
  particleManager = particles::CreateParticleManager(100);
  particleManager->SetScreenSize(800, 600);
  particleManager->SetOrigin(400, 300, 1);
  particles::SetUpdateFrequency(60);
  library = particles::loadScreenEffects("fx/cutscene.fx");
  ui::loader().setProgress(100);
}

// initialise must have run first, since fader, FULLSCREENFADER and the music handler are made
// there. The inventory is backed up so an aborted scene can hand back items the dialogue used.
int tcutScene::Play() {
  if (!loadError.empty()) return SCENE_NOT_LOADED;
  if (inventory) inventory->backupInventory();
  ui::mousePointer().SetStatus(ui::POINTER_ARROW, 1);
  app::frameTimer().setTicks(0);
  fader->setFadeValue(1);
  FULLSCREENFADER->fadeIn(0.02f);
  audio::musicHandler->start(0.01f, 1);
  help::helpSystem().setFader(fader);
  // The dialogue keeps the bottom of the scene and the verbs and items its right side: the faerie
  // hovers in the top-left corner under the "?" button, her bubble across the top of the picture,
  // below the header and its title.
  help::helpSystem().setStance(kFaerieBelowTheHeader);
  showHelp();
  ui::gui().mouseFlush();
  app::runScreenLoop(*this);
  cleanUp();
  // Only an abort restores the inventory; a completed scene keeps its changes.
  if (levelStatus == app::LEVEL_ABORTED && inventory) inventory->restoreInventory();
  return levelStatus;
}

// The loop ends only after the fade-out is done and no music channel is left.
bool tcutScene::loopDone() const { return RETURN_TO_MAP >= games::END_DONE && !audio::musicHandler->channel; }

bool tcutScene::clickThisStep() const { return ui::gui().leftClicked(); }

// Pauser, music, pointer and GUI update even while paused; the rest waits. Because Update runs
// before stringBuilder->Update, a sentence found on one frame is acted on the next.
void tcutScene::updateLogic() {
  ui::pauser().Update(levelStatus);
  if (weather) weather->updateSound();
  audio::musicHandler->Update();
  ui::mousePointer().Update();
  ui::gui().update();
  if (ui::pauser().Paused) return;
  showHint();
  FULLSCREENFADER->update();
  fader->update();
  updateCharacterAlpha();
  tDialog::Update(*this, clickThisStep());
  Update();
  if (!hideInventory && inventory) inventory->Update();
  weather->Update();
  checkMouse();
  clickIcon->Update();
  stringBuilder->Update(*this, inventory ? inventory->mouseOver : -1, clickThisStep());
  particleManager->Update();
  endOfSceneChecker();
  help::helpSystem().Update();
}

// Later calls draw on top: the full-screen fader covers everything but the click icon and pointer.
void tcutScene::drawScreen() {
  Draw();
  tDialog::Draw(*this);
  border->draw();
  const bool paused = ui::pauser().Paused;
  ui::gui().Draw(fader->alpha, ui::PAGE_PAUSED);
  if (!hideInventory && inventory) inventory->Draw();
  particleManager->DrawParticles(1);
  if (!paused) stringBuilder->drawString(*this);
  help::helpSystem().Draw();
  help::helpSystem().highlight->Draw(fader);
  ui::pauser().drawBackground();
  ui::gui().Draw(fader->alpha, ui::PAGE_CUTSCENE);
  if (ui::gui().maximize) ui::gui().maximize->draw();
  FULLSCREENFADER->Draw();
  clickIcon->Draw();
  ui::mousePointer().Draw(1.0f);
}

std::array<std::shared_ptr<tCharacter>, 2> tcutScene::viewCharacters() const {
  // The character facing the camera stands left, the other right, seen from behind; a slot the
  // scene does not use shows nobody.
  const int front = charFacing == 0 ? 0 : 1;
  // With charFacing 0 this gives charsFront[0] and charsBack[1]; otherwise charsFront[1] and
  // charsBack[0].
  const int back = 1 - front;
  return {charExists[front] ? charsFront[front] : nullptr, charExists[back] ? charsBack[back] : nullptr};
}

void tcutScene::Draw() const {
  // The background slot follows charFacing the same way the characters do.
  const int view = charFacing == 0 ? 0 : 1;
  if (bkgImageToDraw[view]) {
    bkgImageToDraw[view]->fader = fader;
    bkgImageToDraw[view]->drawBKGImageRect(0, 0, 800, 600);
  }
  // Weather is drawn in two passes, one before and one after the characters.
  weather->Draw(true, false);
  const auto standing = viewCharacters();
  for (int slot = 0; slot < 2; ++slot) {
    if (standing[slot]) standing[slot]->Draw(characterXPos[slot], 600, fader->alpha);
  }
  weather->Draw(false, true);
}

void tcutScene::refreshCollisionLayer() const {
  platform::clearHitLayers(games::LAYER_CHARACTERS);
  // Once the level is no longer playing, the characters stay off the hit layer.
  if (levelStatus != app::LEVEL_PLAYING) return;
  const auto standing = viewCharacters();
  for (int slot = 0; slot < 2; ++slot) {
    if (standing[slot]) standing[slot]->refreshCollisionLayer(characterXPos[slot], 600);
  }
}

// Lowers each alpha above its target by 0.01 per update, never below 0, and never raises it; from
// 1 to a target of 0 takes 100 updates.
void tcutScene::updateCharacterAlpha() {
  for (const auto& list : {charsFront, charsBack}) {
    for (const auto& c : list) {
      if (!c || c->alpha <= c->targetAlpha) continue;
      c->alpha -= 0.01f;
      if (c->alpha <= 0) c->alpha = 0;
    }
  }
}

void tcutScene::showHelp() {
  const bool seen = app::currentPlayer && app::currentPlayer->hasHelpEventFired(help::HELP_SCENE_INTRO);
  // Scenes that are not the prologue show the intro help once per player and hold the dialogue
  // until checkMouse releases it.
  if (!isProlog && !seen) {
    help::helpSystem().fireEvent(help::HELP_SCENE_INTRO, 0);
    return;
  }
  canProcessDialog = 1;
}

void tcutScene::showHint() {
  // -1 means no hint is pending; the hint fires once and then clears.
  if (highlightHelpButtonAt != -1 && app::frameTimer().ticks() >= highlightHelpButtonAt) {
    help::helpSystem().fireEvent(help::HELP_SCENE_HINT, 1);
    highlightHelpButtonAt = -1;
  }
}

void tcutScene::checkMouse() {
  // While the dialogue is held, a click or the help message going away releases it, but only once
  // the intro counts as seen, which it always does without a player.
  if (!canProcessDialog) {
    const bool messageGone = help::helpSystem().currentHelp.empty();
    const bool seen = !app::currentPlayer || app::currentPlayer->hasHelpEventFired(help::HELP_SCENE_INTRO);
    if ((clickThisStep() || messageGone) && seen) {
      canProcessDialog = 1;
      playSound("sndSpeech");
      help::helpSystem().clearEvents();
      ui::gui().mouseFlush();
    }
  }
  if (!clickThisStep()) return;
  parseGUI();
  // sceneCanEnd is set by Update; the next click then ends the scene as complete.
  if (tDialog::sceneCanEnd) levelDone(app::LEVEL_COMPLETE);
}

void tcutScene::parseGUI() {
  if (ui::gui().parser.hoverGadgetType != ui::GadgetKind::Button) return;
  const auto& button = ui::gui().parser.hoverButton;
  if (!button || button->enabled != 1 || button->visible != 1) return;
  int verb = -1;
  // Gadgets 202 to 205 pick the sentence verb. 207 drops spoken phrases and fires the scene's own
  // help event, leaving the verb alone. Other buttons are ignored.
  switch (button->gadgetID) {
    case 202:
      verb = VERB_LOOKAT;
      break;
    case 203:
      verb = VERB_ATTACK;
      break;
    case 204:
      verb = VERB_USE;
      break;
    case 205:
      verb = VERB_GIVE;
      break;
    case 207:
      tDialog::dropSpokenPhrases();
      ui::gui().playSound(ui::GuiSound::Click, 1, 1);
      help::helpSystem().fireEvent(helpID, 1);
      return;
    default:
      return;
  }
  stringBuilder->setMode(verb);
  ui::gui().playSound(ui::GuiSound::Click, 1, 1);
}

void tcutScene::Update() {
  // Nothing happens until the string builder reports the correct sentence.
  if (!stringBuilder || !stringBuilder->correctStringFound) return;
  if (inventory) inventory->disable();
  tDialog::queueStoredPhrases();
  stringBuilder->setMode(VERB_NONE);
  // Clearing the layers leaves nothing in the scene clickable after the sentence.
  platform::clearHitLayers(kSceneLayers);
  // With no phrases queued, the scene can end on the next click.
  if (tDialog::phraseQueue.empty()) tDialog::sceneCanEnd = 1;
}

void tcutScene::endOfSceneChecker() {
  // Any status other than playing starts the exit, once.
  if (levelStatus != app::LEVEL_PLAYING && RETURN_TO_MAP == games::END_PLAYING) RETURN_TO_MAP = games::END_LEAVING;
  if (RETURN_TO_MAP == games::END_LEAVING) {
    FULLSCREENFADER->fadeOut(0.02f);
    audio::musicHandler->stop(0.02f);
    RETURN_TO_MAP = games::END_FADING;
  } else if (RETURN_TO_MAP == games::END_FADING) {
    // With no track playing there is no fade to wait for.
    const bool musicDone = !audio::musicHandler->channel || audio::musicHandler->volume <= 0;
    // The exit completes only when the full-screen fader is opaque and the music is silent or
    // gone.
    if (FULLSCREENFADER->alpha >= 1.0f && musicDone) RETURN_TO_MAP = games::END_DONE;
  }
}

void tcutScene::abortGame() {
  // The status is set before refreshCollisionLayer, so that call only clears the character layer.
  levelStatus = app::LEVEL_ABORTED;
  if (inventory) inventory->disable();
  refreshCollisionLayer();
}

void tcutScene::cleanUp() {
  // Nothing the scene registered may stay in the hit layers once it is dropped.
  platform::clearHitLayers(kSceneLayers);
  if (inventory) inventory->mouseOver = -1;
  if (weather) {
    weather->kill();
    if (weather->sound) weather->sound->kill();
  }
  if (sound) sound->kill();
  // Dropping the current phrase stops tSceneClick::Draw showing the icon after the scene.
  tDialog::currentPhrase.reset();
}

void tcutScene::playSound(std::string_view field) const {
  // With no sound or bank loaded the call does nothing.
  if (sound && sound->bank) sound->playSnd(sound->bank->snd(field), 1, 1);
}

void tcutScene::playIncidental(const std::string& name) const {
  if (!sound || !sound->bank) return;
  const auto found = sound->bank->sndIncidentals.find(name);
  if (found != sound->bank->sndIncidentals.end()) sound->playSnd(found->second, 1, 1);
}

void tcutScene::sparkleAt(int x, int y) const {
  if (!library || !particleManager) return;
  // A missing library, manager or "itemselect" effect means no sparkle, silently.
  const auto source = library->GetEffect("itemselect");
  if (!source) return;
  auto effect = particles::CopyEffect(source, particleManager.get(), 0);
  if (!effect) return;
  effect->SetPosition(static_cast<float>(x), static_cast<float>(y));
  particleManager->addeffect(effect);
}

}  // namespace adventure
