/*
 * Sets up and runs the lock puzzle: initialise loads the level's settings, graphics, effects and
 * sockets and picks the note sequence, and the frame's update steps and draw layers are dispatched
 * through updateKind and drawKind. The stage in `progress` drives the rest: setProgressStage
 * starts each stage's effects, sounds and help, and refreshCollisionLayer re-registers the
 * clickable hit shapes for it. Timed steps then move the later stages on without input: the
 * gem-socket glows fade in and out, gemSequence flashes its sockets, and the key turns to 90
 * degrees. endOfGameChecker marks the level complete, fades the screen out and moves RETURN_TO_MAP
 * on, which loopDone waits for.
 */
#include "games/puzzles/amulets/amulets.h"

#include <algorithm>
#include <cmath>

#include "services/globals.h"
#include "audio/audio.h"
#include "audio/music_handler.h"
#include "audio/sound_banks.h"
#include "help/help_highlight.h"
#include "help/help_system.h"
#include "level/level_parameters.h"
#include "level/screen_border.h"
#include "level/weather.h"
#include "particles/effect_loader.h"
#include "particles/effects_library.h"
#include "particles/engine.h"
#include "platform/display.h"
#include "platform/hit_test.h"
#include "platform/random.h"
#include "ui/background_image.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/menu_pages.h"
#include "ui/mouse_pointer.h"
#include "level/pauser.h"
#include "ui/drawn_record.h"

namespace games {

namespace {

// The lock whose Play runs; set for the length of Play only.
std::weak_ptr<tAmulets>& playingLock() {
  // A weak pointer, so the lock's lifetime is still decided by its owner; playing() yields null
  // once it is gone.
  static std::weak_ptr<tAmulets> lock;
  return lock;
}

struct NodePlace {
  int x, y;
};
// Order top, right, bottom, left; gem sockets 0, 2, 4 and 6 below sit at these same four points.
constexpr std::array<NodePlace, 4> kAmuletNodes{{{308, 161}, {461, 313}, {308, 464}, {157, 313}}};
constexpr float kSocketHole = 32;  // half the side of a socket's hole in the lock's picture
constexpr std::array<NodePlace, 8> kGemNodes{
    {{308, 161}, {425, 196}, {461, 313}, {425, 429}, {308, 464}, {192, 429}, {157, 313}, {192, 196}}};
struct LightPlace {
  const char* name;
  int x, y;
  int nodeA, nodeB;  // the two amulet sockets it burns between
};
// The lights sit at the positions of gem sockets 1, 3, 5 and 7, each between the two amulet
// sockets it names; Hot wraps from socket 3 back to 0.
constexpr std::array<LightPlace, 4> kLights{
    {{"Dry", 425, 196, 0, 1}, {"Cold", 425, 429, 1, 2}, {"Wet", 192, 429, 2, 3}, {"Hot", 192, 196, 3, 0}}};
// Indexed by gem id minus AMULET_FIRST_GEM, so entry 0 is id 4; loadGraphics loads one strip per
// entry into imgAnimGems.
constexpr std::array<const char*, 8> kGemNames{"sapphire", "topaz",    "garnet",  "diamond",
                                               "ruby",     "amethyst", "emerald", "onyx"};

// RETURN_TO_MAP runs 0 (playing), 1 (fading out), kOpenedEnd (faded); loopDone waits for this last
// value.
constexpr int kOpenedEnd = 2;  // RETURN_TO_MAP once faded out

int ticks() { return app::frameTimer().ticks(); }

}  // namespace

// Each socket index goes to the back or front by a coin toss, so the list falls then rises; for 8
// sockets and tosses back, front, front, back, back, front, back, front it is [7,5,2,1,0,3,4,6].
// The do-while then removes at least one random entry and stops at kLength, so 8 sockets lose two
// and six distinct indices remain.
std::vector<int> tGemSequence::createSequence(int sockets) {
  std::vector<int> list;
  for (int i = 0; i < sockets; ++i) {
    if (platform::randomIntBetween(0, 1) == 0) {
      list.push_back(i);
    } else {
      list.insert(list.begin(), i);
    }
  }
  do {
    list.erase(list.begin() + platform::randomIntBetween(0, static_cast<int>(list.size()) - 1));
  } while (static_cast<int>(list.size()) > kLength);
  return list;
}

// Called when SEQUENCE_PLAYING starts; until then nextFlash stays -1 and Update only fades
// flashes.
void tGemSequence::Reset(int now) {
  nextFlash = now + flashSpeed;
  flashPtr = 0;
  clickPtr = 0;
}

// Once all six are answered clickPtr equals List.size(), so this gives AMULET_NONE.
int tGemSequence::itemRequired(const tAmulets& lock) const {
  if (clickPtr < 0 || clickPtr >= static_cast<int>(List.size())) return AMULET_NONE;
  return lock.gemNodes[static_cast<std::size_t>(List[static_cast<std::size_t>(clickPtr)])].id;
}

// Every sequence socket's flash fades by 0.02 per call, so a full flash lasts 50 calls whether or
// not a new one is due.
void tGemSequence::Update(tAmulets& lock) {
  for (int n : List) {
    float& a = lock.gemNodes[static_cast<std::size_t>(n)].flashAlpha;
    if (a > 0) a = std::max(0.0f, a - 0.02f);
  }
  if (nextFlash < 0 || ticks() < nextFlash || flashPtr >= static_cast<int>(List.size())) return;
  tAmuletListItem& node = lock.gemNodes[static_cast<std::size_t>(List[static_cast<std::size_t>(flashPtr)])];
  node.flashAlpha = 1.0f;
  ++flashPtr;
  // After the sixth flash nextFlash becomes -1, which stops further flashes and triggers the
  // hand-over below.
  if (flashPtr < kLength) {
    nextFlash = ticks() + flashSpeed;
  } else {
    nextFlash = -1;
  }
  // The flash effect and note come after the pointers move on, and the stage change comes last so
  // the sixth socket still sounds.
  lock.flashSocket(node);
  if (nextFlash < 0) lock.setProgressStage(SEQUENCE_REPEATING);
}

tAmulets::tAmulets() : tLevelFrame(kAmuletsKind) {}

tAmulets::~tAmulets() = default;

std::shared_ptr<tAmulets> tAmulets::playing() { return playingLock().lock(); }

// Creates default level parameters when none exist, then overwrites the name, weather and a 620 by
// 600 play area at the origin.
void tAmulets::initialise() {
  if (!level::levelParameters) level::levelParameters = std::make_shared<level::tLevelParameters>();
  level::tLevelParameters& p = *level::levelParameters;
  p.general.levelName = "The Key to the Door";
  p.general.weatherType = AMULET_LOCK_WEATHER;
  p.gameFrame.xOrigin = 0;
  p.gameFrame.yOrigin = 0;
  p.gameFrame.Width = 620;
  p.gameFrame.Height = 600;

  const std::string prefix(app::assetPrefix);
  background = ui::tBackgroundImage::loadBKG(prefix + "graphics/backgrounds/73a.jpg");
  border = tScreenBorder::Init(background->fader, 1, 0, 0, 620, 600);
  fader = background->fader;
  FULLSCREENFADER = std::make_shared<ui::tFullScreenFader>();
  weather = level::tWeather::init(AMULET_LOCK_WEATHER, fader);
  weather->sound = audio::tAudio::init(audio::AREA_WEATHER, 4);
  sound = audio::tAudio::init(kind.bank.area, kind.soundChannels);

  particleManager = particles::CreateParticleManager(100);
  centreEffects = particles::CreateParticleManager(20);
  gemSequence.particleManager = particles::CreateParticleManager(100);
  // All three managers share an 800 by 600 screen with the origin at its centre.
  for (const auto& m : {particleManager, centreEffects, gemSequence.particleManager}) {
    m->SetScreenSize(800, 600);
    m->SetOrigin(400, 300, 1);
  }
  particles::SetUpdateFrequency(60);
  library = particles::loadScreenEffects("fx/amulets.fx");

  showHudPage();
  audio::musicHandler = audio::tMusicHandler::Init("witch.ogg");
  help::helpSystem().setFader(fader);

  // The lock is drawn at the border's centre, 16 pixels lower.
  xPos = border->centreX;
  yPos = border->centreY + 16;
  loadGraphics();
  // Order matters: the mouse handler and shelf must exist before createNodes and
  // refreshCollisionLayer, and the sequence indexes gemNodes, so it is built after them.
  mouse = std::make_unique<tAmuletMouseHandler>(*this);
  amuletList = tAmuletList::Init(fader);
  createNodes();
  gemSequence.List = tGemSequence::createSequence(static_cast<int>(gemNodes.size()));
  refreshCollisionLayer();
}

// All sockets start empty at scale 1; each gem socket gets a random start frame, so the animations
// are out of step.
void tAmulets::createNodes() {
  auto socket = [](int x, int y) {
    tAmuletListItem s;
    s.coords = {x, y};
    s.id = AMULET_NONE;
    s.scale = s.scaleTarget = 1.0f;
    return s;
  };
  amuletNodes.clear();
  gemNodes.clear();
  hotDryNodes.clear();
  for (const NodePlace& n : kAmuletNodes) amuletNodes.push_back(socket(n.x, n.y));
  for (const NodePlace& n : kGemNodes) {
    tAmuletListItem s = socket(n.x, n.y);
    s.gemFrame = platform::randomFloatBetween(0, 7);
    gemNodes.push_back(s);
  }
  // hotDryNodes follows kLights entry for entry; refreshHotDryEmitters relies on index i meaning
  // the same light in both.
  for (const LightPlace& l : kLights) hotDryNodes.push_back({l.x, l.y, l.name, nullptr});
}

void tAmulets::loadGraphics() {
  const std::string dir = std::string(app::assetPrefix) + "graphics/castlelock/";
  using platform::ImageFlags;
  const ImageFlags flags = ImageFlags::Filtered | ImageFlags::Mipmapped;
  imgLock = platform::loadImage(dir + "castle_entry.png", flags);
  // The handle puts the picture's point 245,246 at (xPos, yPos) when drawn; the other images are
  // centred on theirs.
  platform::setImageHandle(imgLock, 245, 246);
  imgCentre = platform::loadImage(dir + "castle_key.png", flags);
  platform::midHandleImage(imgCentre);
  imgGemBorder = platform::loadImage(dir + "gemborder.png", flags);
  platform::setImageHandle(imgGemBorder, 56, 56);
  for (std::size_t i = 0; i < imgAnimGems.size(); ++i) {
    imgAnimGems[i] = platform::loadImageStrip(dir + kGemNames[i] + ".png", 128, 128, 0, 8, flags);
    platform::midHandleImage(imgAnimGems[i]);
  }
  // Sixteen 128-pixel frames; drawGems uses 0 to 7 and, for id 11 only, 8 to 15.
  imgHighlights = platform::loadImageStrip(dir + "highlights.png", 128, 128, 0, 16, flags);
  platform::midHandleImage(imgHighlights);
}

// weak_from_this is empty unless the lock is owned by a shared_ptr, in which case playing() stays
// null during Play.
int tAmulets::Play() {
  playingLock() = weak_from_this();
  const int result = tLevelFrame::Play();
  playingLock().reset();
  return result;
}

// Otherwise, once faded out, the loop ends at once, or on abort only when the music handler or its
// channel is gone.
bool tAmulets::loopDone() const {
  // Left through the pause screen, the loop also waits for the music to fade out.
  if (RETURN_TO_MAP < kOpenedEnd) return false;
  return levelStatus != app::LEVEL_ABORTED || !audio::musicHandler || !audio::musicHandler->channel;
}

// In the Pointer step the hover is refreshed before the click is handled, and the shelf scales to
// the same mouseover.
void tAmulets::updateKind(int stage) {
  switch (static_cast<AmuletsStep>(stage)) {
    case AmuletsStep::Nodes:
      updateAmuletNodeScale();
      updateGemFaders();
      updateGemNodes();
      gemSequence.particleManager->Update();
      centreEffects->Update();
      break;
    case AmuletsStep::ParticleAlpha:
      updateParticleAlpha();
      break;
    case AmuletsStep::Pointer:
      mouse->Update();
      mouse->checkMouse();
      amuletList->Update(mouse->mouseover);
      gemSequence.Update(*this);
      break;
    case AmuletsStep::Particles:
      particleManager->Update();
      updateCentreAngle();
      break;
  }
}

void tAmulets::updateParticleAlpha() {
  const float alpha = fader->alpha;
  for (const auto& m : {particleManager, centreEffects, gemSequence.particleManager}) {
    for (const auto& effect : m->effects()) {
      if (effect) effect->SetEffectAlpha(alpha);
    }
  }
}

// Stage 0 gives 2010, stages 1 and 2 give 2011, stages 3 to 5 give 2012, and the key turning and
// opening give 0.
int tAmulets::helpButtonEvent() const {
  if (progress == AMULETS_PLACING) return 2010;
  if (progress <= GEMS_PLACING) return 2011;
  if (progress <= SEQUENCE_REPEATING) return 2012;
  return 0;
}

void tAmulets::fireHelp(int id, bool forced) const { help::helpSystem().fireEvent(id, forced ? 1 : 0); }

// sndNote has eight entries, one per gem; flashSocket passes gem id minus 4, so an empty socket
// (-1 gives -5) or any index of 8 or more plays nothing.
void tAmulets::playSound(std::string_view field, int index) {
  if (!sound || !sound->bank || index < 0) return;
  if (field == "sndNote" && index >= 8) return;
  sound->playSnd(sound->bank->snd(field, static_cast<std::size_t>(index)), 1.0f, 1.0f);
}

// Null when there is no library or no effect of that name; callers check the result before use.
// With preloadSteps above zero the copy is added preloaded by that many steps.
std::shared_ptr<particles::tlEffect> tAmulets::addEffect(particles::tlParticleManager& manager, std::string_view name,
                                                         float x, float y, int preloadSteps) {
  const auto source = library ? library->GetEffect(name) : nullptr;
  auto fx = source ? particles::CopyEffect(source, &manager, 0) : nullptr;
  if (!fx) return nullptr;
  fx->SetPosition(x, y);
  if (preloadSteps > 0) {
    manager.AddPreLoadedEffect(fx, preloadSteps);
  } else {
    manager.addeffect(fx);
  }
  return fx;
}

// Tags map to ranges: 1 to 99 a shelf slot (tag minus 1), 100 to 199 an amulet socket, 200 to 299
// a gem socket, 300 and above a light (none here). E.g. 203 gives gemNodes[3]; 105 is past the
// four amulet sockets and gives null.
tAmuletListItem* tAmulets::itemOfTag(int tag) {
  auto pick = [tag](std::vector<tAmuletListItem>& list, int base) -> tAmuletListItem* {
    const int i = tag - base;
    return i >= 0 && i < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(i)] : nullptr;
  };
  if (tag >= kTagLight) return nullptr;
  if (tag >= kTagGemSocket) return pick(gemNodes, kTagGemSocket);
  if (tag >= kTagAmuletSocket) return pick(amuletNodes, kTagAmuletSocket);
  return amuletList ? pick(amuletList->List, kTagSlot) : nullptr;
}

// E.g. 302 gives 2, the Wet light; anything out of range gives -1.
int tAmulets::lightOfTag(int tag) const {
  const int i = tag - kTagLight;
  return i >= 0 && i < static_cast<int>(hotDryNodes.size()) ? i : -1;
}

// Both layers are cleared first, so stale shapes go; outside play and the three clickable stages
// nothing is registered at all.
void tAmulets::refreshCollisionLayer() {
  platform::clearHitLayers(LAYER_PLAY | LAYER_AMULETS);
  if (levelStatus != app::LEVEL_PLAYING || !amuletList) return;
  if (progress != AMULETS_PLACING && progress != GEMS_PLACING && progress != SEQUENCE_REPEATING) return;
  const platform::ImagePtr& collider = amuletList->imgCollider;
  auto add = [&collider](const tAmuletListItem& item, int cell, float scale, std::uint32_t layer, int tag) {
    platform::hitTestImageScaled(collider, static_cast<float>(item.coords.x), static_cast<float>(item.coords.y), cell,
                                 scale, 0, layer, tag);
  };
  const int held = mouse ? mouse->itemHeld : AMULET_NONE;
  const float shelf = tAmuletList::scale;
  if (progress == SEQUENCE_REPEATING) {
    for (std::size_t i = 0; i < gemNodes.size(); ++i)
      add(gemNodes[i], 1, 0.8f, LAYER_PLAY, kTagGemSocket + static_cast<int>(i));
  } else {
    // Shelf slots: full ones to pick up from, empty ones to put down on.
    for (std::size_t i = 0; i < amuletList->List.size(); ++i) {
      const bool full = amuletList->List[i].id != AMULET_NONE;
      // A full slot only with empty hands, an empty one only while holding: e.g. holding Fire,
      // only empty slots answer.
      if (full == (held == AMULET_NONE)) add(amuletList->List[i], 0, shelf, LAYER_PLAY, kTagSlot + static_cast<int>(i));
    }
    if (progress == AMULETS_PLACING) {
      for (std::size_t i = 0; i < amuletNodes.size(); ++i) {
        const bool full = amuletNodes[i].id != AMULET_NONE;
        // Empty-handed, full sockets can be emptied; holding an amulet, only empty sockets take
        // it; holding a gem, none are registered.
        if (held == AMULET_NONE ? full : (!full && isAmulet(held))) {
          add(amuletNodes[i], 1, shelf, LAYER_PLAY, kTagAmuletSocket + static_cast<int>(i));
        }
      }
      // Lights are hover targets only while nothing is held, on their own layer, with a temporary
      // item giving the position.
      if (held == AMULET_NONE) {
        for (std::size_t i = 0; i < hotDryNodes.size(); ++i) {
          tAmuletListItem at;
          at.coords = {hotDryNodes[i].x, hotDryNodes[i].y};
          add(at, 1, 0.25f, LAYER_AMULETS, kTagLight + static_cast<int>(i));
        }
      }
    } else if (held != AMULET_NONE) {
      // Full gem sockets are never registered, so a placed gem cannot be taken back out.
      for (std::size_t i = 0; i < gemNodes.size(); ++i) {
        if (gemNodes[i].id == AMULET_NONE) add(gemNodes[i], 1, shelf, LAYER_PLAY, kTagGemSocket + static_cast<int>(i));
      }
    }
  }
}

// Run after the sockets change. E.g. Fire in the top socket and Earth in the right one light Dry;
// taking either out softkills it.
void tAmulets::refreshHotDryEmitters() {
  bool lit = false, out = false;
  for (std::size_t i = 0; i < hotDryNodes.size(); ++i) {
    const LightPlace& place = kLights[i];
    const auto right = [this](int node) {
      return amuletNodes[static_cast<std::size_t>(node)].id == requiredAmuletOrder[static_cast<std::size_t>(node)];
    };
    tHotDryNode& light = hotDryNodes[i];
    const bool burns = right(place.nodeA) && right(place.nodeB);
    if (burns && !light.effect) {
      light.effect =
          addEffect(*particleManager, "hotdrycoldwet", static_cast<float>(light.x), static_cast<float>(light.y), 60);
      lit = true;
    } else if (!burns && light.effect) {
      light.effect->softkill();
      light.effect = nullptr;
      out = true;
    }
  }
  // At most one sound per call; lighting wins when one light comes on and another goes out
  // together.
  if (lit) {
    playSound("sndFireLight");
  } else if (out) {
    playSound("sndFireOut");
  }
  bool allRight = true;
  for (std::size_t n = 0; n < amuletNodes.size(); ++n)
    allRight = allRight && amuletNodes[n].id == requiredAmuletOrder[n];
  // Stage 1 is not clickable, so the refresh clears every hit shape.
  if (allRight) {
    setProgressStage(AMULETS_ACCEPTED);
    refreshCollisionLayer();
  }
}

// progress is set first so the refreshCollisionLayer calls below register shapes for the new
// stage.
void tAmulets::setProgressStage(int stage) {
  progress = stage;
  switch (stage) {
    case AMULETS_ACCEPTED:
      for (tHotDryNode& light : hotDryNodes) {
        if (light.effect) light.effect->softkill();
        light.effect = nullptr;
      }
      for (tAmuletListItem& node : gemNodes) {
        node.effect = addEffect(*particleManager, "gemnodes", static_cast<float>(node.coords.x),
                                static_cast<float>(node.coords.y), 0);
        if (node.effect) node.effect->SetSizex(1.5f);
      }
      // updateGemNodes starts the glow fade-in only 20 ticks after this.
      gemNodeStartTime = ticks() + 20;
      playSound("sndAmuletsDone");
      fireHelp(502, false);
      break;
    case GEMS_PLACING:
      refreshCollisionLayer();
      break;
    // Stages 3 and 4 are not clickable, so these refreshes leave nothing to click while the glows
    // fade and the lock plays.
    case GEMS_PLACED:
      fireHelp(503, false);
      refreshCollisionLayer();
      break;
    case SEQUENCE_PLAYING:
      refreshCollisionLayer();
      gemSequence.Reset(ticks());
      break;
    case SEQUENCE_REPEATING:
      fireHelp(504, false);
      refreshCollisionLayer();
      break;
    case KEY_TURNING: {
      for (tAmuletListItem& node : gemNodes) {
        // The effects are only softkilled; the pointers stay until cleanUp clears them.
        if (node.effect) node.effect->softkill();
      }
      if (auto fx = addEffect(*centreEffects, "gemnodes", static_cast<float>(xPos), static_cast<float>(yPos), 0)) {
        fx->SetSizex(5.0f);
      }
      refreshCollisionLayer();
      // The turning sound plays only if the bank has that channel; updateCentreAngle kills it when
      // the key stops.
      if (sound && sound->bank && sound->bank->hasChan("chanTurn")) {
        sound->bank->chan("chanTurn").play(sound->bank->snd("sndCentreTurn"), 1.0f, 1.0f);
      }
      fireHelp(506, false);
      break;
    }
    case LOCK_OPENING:
      // endOfGameChecker completes the level 30 ticks after this.
      endTime = ticks() + 30;
      break;
    default:
      break;
  }
}

void tAmulets::flashSocket(tAmuletListItem& node) {
  if (gemSequence.particleManager) {
    addEffect(*gemSequence.particleManager, "flash", static_cast<float>(node.coords.x),
              static_cast<float>(node.coords.y), 30);
  }
  playSound("sndNote", node.id - AMULET_FIRST_GEM);
}

bool tAmulets::allGemsPlaced() const {
  return std::none_of(gemNodes.begin(), gemNodes.end(), [](const tAmuletListItem& n) { return n.id == AMULET_NONE; });
}

void tAmulets::updateAmuletNodeScale() {
  // 0.005 per step takes the scale from 1 to 0 in 200 steps; drawNodes stops drawing at 0.1, after
  // 180.
  if (progress > AMULETS_PLACING && amuletNodeScale > 0) amuletNodeScale = std::max(0.0f, amuletNodeScale - 0.005f);
}

void tAmulets::updateGemNodes() {
  // 0.05 per call, so both fades take 20 calls and each then sets the next stage once.
  if (progress == AMULETS_ACCEPTED && ticks() > gemNodeStartTime) {
    gemNodeAlpha += 0.05f;
    if (gemNodeAlpha >= 1.0f) {
      gemNodeAlpha = 1.0f;
      setProgressStage(GEMS_PLACING);
    }
  } else if (progress == GEMS_PLACED) {
    gemNodeAlpha -= 0.05f;
    if (gemNodeAlpha <= 0) {
      gemNodeAlpha = 0;
      setProgressStage(SEQUENCE_PLAYING);
    }
  }
  // 0.2 per call advances the drawn frame every 5 calls, wrapping after frame 7.
  for (tAmuletListItem& node : gemNodes) node.gemFrame = std::fmod(node.gemFrame + 0.2f, 8.0f);
}

void tAmulets::updateGemFaders() {
  for (tAmuletListItem& node : gemNodes) {
    // From the key's turn on the gems shrink to nothing in 100 calls; a socket's border fades the
    // same way once it holds a gem.
    if (progress > SEQUENCE_REPEATING) node.gemNodeFader = std::max(0.0f, node.gemNodeFader - 0.01f);
    if (progress > AMULETS_ACCEPTED && node.id != AMULET_NONE) {
      node.gemBorderFader = std::max(0.0f, node.gemBorderFader - 0.01f);
    }
  }
}

void tAmulets::updateCentreAngle() {
  // 0.5 per call reaches 90 degrees in 180 calls; the clamp and stage change then happen once.
  if (progress != KEY_TURNING || levelStatus != app::LEVEL_PLAYING) return;
  centreAngle += 0.5f;
  if (centreAngle < 90) return;
  centreAngle = 90;
  if (sound && sound->bank && sound->bank->hasChan("chanTurn")) sound->bank->chan("chanTurn").kill();
  playSound("sndCentreStop");
  setProgressStage(LOCK_OPENING);
}

void tAmulets::endOfGameChecker() {
  // Both the completed and the aborted levels pass through the same fade, and only one started
  // once, since RETURN_TO_MAP leaves 0.
  if (progress == LOCK_OPENING && endTime != -1 && ticks() > endTime && levelStatus == app::LEVEL_PLAYING) {
    levelStatus = app::LEVEL_COMPLETE;
  }
  if (levelStatus != app::LEVEL_PLAYING && RETURN_TO_MAP == 0) {
    if (levelStatus == app::LEVEL_ABORTED && audio::musicHandler) audio::musicHandler->stop(0.02f);
    FULLSCREENFADER->fadeOut(0.02f);
    RETURN_TO_MAP = 1;
  }
  // At 0.02 per step the fade takes 50 steps to reach full alpha.
  if (RETURN_TO_MAP == 1 && FULLSCREENFADER->alpha >= 1.0f) RETURN_TO_MAP = kOpenedEnd;
}

void tAmulets::abortGame() {
  levelStatus = app::LEVEL_ABORTED;
  // With the status no longer playing, the refresh leaves both hit layers empty.
  refreshCollisionLayer();
}

void tAmulets::cleanUp() {
  tLevelFrame::cleanUp();
  if (sound && sound->bank && sound->bank->hasChan("chanTurn")) sound->bank->chan("chanTurn").kill();
  platform::clearHitLayers(LAYER_PLAY | LAYER_AMULETS);
  // The managers drop every effect; the sockets and lights hold none of them afterwards.
  for (const auto& m : {particleManager, centreEffects, gemSequence.particleManager}) {
    if (m) m->ClearAll();
  }
  for (tAmuletListItem& node : gemNodes) node.effect = nullptr;
  for (tHotDryNode& light : hotDryNodes) light.effect = nullptr;
  // mouseover points into the lock's own vectors, so it is cleared with them.
  if (mouse) mouse->mouseover = nullptr;
}

void tAmulets::drawKind(int layer) {
  const float alpha = fader->alpha;
  switch (static_cast<AmuletsLayer>(layer)) {
    // Drawing order: lock and key, amulets, lights and glows, gem borders, gems, then flashes on
    // top.
    case AmuletsLayer::Lock:
      Draw();
      drawNodes();
      particleManager->DrawParticles(1);
      drawGemNodes();
      drawGems();
      gemSequence.particleManager->DrawParticles(1);
      break;
    case AmuletsLayer::Shelf:
      amuletList->Draw();
      break;
    case AmuletsLayer::HeldItem:
      mouse->drawHeldItem(alpha);
      mouse->drawMouseHover(alpha);
      break;
  }
}

void tAmulets::Draw() {
  const float alpha = fader->alpha;
  resetLockDraw(alpha);
  platform::setDrawScale(1, 1);
  platform::drawImage(imgLock, static_cast<float>(xPos), static_cast<float>(yPos), 0);
  // The sockets' holes in the lock's picture (its disc's corners are clear).
  ui::beginHolder("the lock's sockets", {}, alpha);
  for (const tAmuletListItem& node : amuletNodes) {
    const float x = static_cast<float>(node.coords.x), y = static_cast<float>(node.coords.y);
    ui::recordBox({x - kSocketHole, y - kSocketHole, x + kSocketHole, y + kSocketHole});
  }
  ui::endHolder();
  // Centre effects are drawn between the lock and the key, so the turning key covers them.
  centreEffects->DrawParticles(1);
  resetLockDraw(alpha);
  platform::setDrawScale(1, 1);
  platform::setDrawRotation(centreAngle);
  platform::drawImage(imgCentre, static_cast<float>(xPos), static_cast<float>(yPos), 0);
  // Restores unrotated drawing so later layers are not drawn at the key's angle.
  resetLockDraw(alpha);
}

void tAmulets::drawNodes() {
  if (amuletNodeScale <= 0.1f) return;
  const float alpha = fader->alpha;
  for (const tAmuletListItem& node : amuletNodes) {
    if (!isAmulet(node.id)) continue;
    // Scale 0.6 times the shrinking amuletNodeScale times the socket's own; a black copy at 40%
    // alpha, 5 pixels down and right, is the shadow.
    const float s = 0.6f * amuletNodeScale * node.scale;
    platform::setDrawScale(s, s);
    resetLockDraw(alpha * 0.4f * amuletNodeScale);
    platform::setDrawColor(0, 0, 0);
    platform::drawImage(amuletList->imgItems, static_cast<float>(node.coords.x + 5),
                        static_cast<float>(node.coords.y + 5), node.id);
    resetLockDraw(alpha * amuletNodeScale);
    platform::drawImage(amuletList->imgItems, static_cast<float>(node.coords.x), static_cast<float>(node.coords.y),
                        node.id);
  }
  platform::setDrawScale(1, 1);
  resetLockDraw(1);
}

void tAmulets::drawGemNodes() {
  if (gemNodeAlpha <= 0) return;
  // While fading in, alpha 0 gives 0.5 times 0.85, i.e. 0.425, growing to 0.85 at full; from stage
  // 3 on it stays 0.85.
  const float s = progress <= GEMS_PLACING ? (1 - 0.5f * (1 - gemNodeAlpha)) * 0.85f : 0.85f;
  platform::setDrawScale(s, s);
  for (const tAmuletListItem& node : gemNodes) {
    resetLockDraw(gemNodeAlpha * fader->alpha * node.gemBorderFader, true);
    platform::drawImage(imgGemBorder, static_cast<float>(node.coords.x), static_cast<float>(node.coords.y), 0);
  }
  platform::setDrawScale(1, 1);
  resetLockDraw(1);
}

void tAmulets::drawGems() {
  const float alpha = fader->alpha;
  for (const tAmuletListItem& node : gemNodes) {
    if (!isGem(node.id)) continue;
    const auto& img = imgAnimGems[static_cast<std::size_t>(node.id - AMULET_FIRST_GEM)];
    // gemFrame stays below 8, so the modulo only guards the cast.
    const int frame = static_cast<int>(node.gemFrame) % 8;
    const float x = static_cast<float>(node.coords.x), y = static_cast<float>(node.coords.y);
    const float s = 0.6f * node.scale * node.gemNodeFader;
    platform::setDrawScale(s, s);
    resetLockDraw(alpha * 0.4f);
    platform::setDrawColor(0, 0, 0);
    platform::drawImage(img, x + 5, y + 5, frame);
    resetLockDraw(alpha);
    platform::drawImage(img, x, y, frame);
    if (node.flashAlpha > 0) {
      resetLockDraw(node.flashAlpha, true);
      // Flashes are drawn additively at the socket's fading flashAlpha, not the fader's.
      platform::drawImage(imgHighlights, x, y, node.id == 11 ? frame + 8 : frame);
    }
  }
  platform::setDrawScale(1, 1);
  resetLockDraw(1);
}

}  // namespace games
