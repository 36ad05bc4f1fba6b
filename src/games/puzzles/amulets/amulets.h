#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "games/level_frame.h"
#include "games/level_solver.h"
#include "games/puzzles/amulets/amulet_shelf.h"
#include "level/weather.h"
#include "platform/image.h"
#include "games/puzzles/amulets/amulets_row.h"

namespace particles {
class tlEffect;
class tlEffectsLibrary;
class tlParticleManager;
}  // namespace particles
namespace ui {
class tScreenFader;
}

namespace games {

// The lock's weather: it stands indoors, so the storm is only heard and its lightning seen.
inline constexpr int AMULET_LOCK_WEATHER = level::WEATHER_THUNDER;

// The lock's stages (`progress`).
enum AmuletStage : int {
  AMULETS_PLACING = 0,   // the four amulets go into their sockets
  AMULETS_ACCEPTED = 1,  // the gem-socket glows fade in after 2 s
  GEMS_PLACING = 2,      // the eight gems go into the gem sockets
  GEMS_PLACED = 3,       // the glows fade out
  SEQUENCE_PLAYING = 4,  // the lock flashes six sockets with their notes
  SEQUENCE_REPEATING = 5,
  KEY_TURNING = 6,
  LOCK_OPENING = 7,
};

// An elemental light between two amulet sockets; it burns while both hold the right amulet.
struct tHotDryNode {
  int x = 0;
  int y = 0;
  std::string name;
  std::shared_ptr<particles::tlEffect> effect;
};

// The six gem sockets the lock plays and the player repeats.
class tGemSequence {
 public:
  static constexpr int kLength = 6;
  std::vector<int> List;  // indices into the lock's gemNodes, six different ones
  int flashSpeed = 15;    // ticks between flashes
  int flashPtr = 0;
  int nextFlash = -1;  // tick of the next flash, -1 while none is due
  std::shared_ptr<particles::tlParticleManager> particleManager;
  int clickPtr = 0;

  // Each socket put at the back or the front by a coin toss, then random entries dropped until six
  // remain.
  static std::vector<int> createSequence(int sockets);
  // The sequence from its first entry, the first flash `flashSpeed` ticks from now.
  void Reset(int ticks);
  // The gem the player must click next (the id in the socket at clickPtr).
  int itemRequired(const tAmulets& lock) const;
  // Fades the flashes; flashes the next entry when it is due, and hands over to the player after
  // the sixth.
  void Update(tAmulets& lock);
};

// The castle door's amulet lock, played at the start of the mirror level before its rooms: the
// amulets into their fixed sockets, the gems into any gem sockets, the note sequence repeated,
// then the key turns. Play returns 1 when the door opened and 10 when left through the pause
// screen; there is no other outcome.
class tAmulets : public tLevelFrame, public std::enable_shared_from_this<tAmulets> {
 public:
  tAmulets();
  ~tAmulets() override;

  // The lock whose Play is running, if any (for the solver and tests).
  static std::shared_ptr<tAmulets> playing();

  int progress = AMULETS_PLACING;
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr imgLock, imgCentre, imgGemBorder, imgHighlights;
  std::array<platform::ImagePtr, 8> imgAnimGems;
  float centreAngle = 0;
  std::shared_ptr<tAmuletList> amuletList;
  std::unique_ptr<tAmuletMouseHandler> mouse;
  std::vector<tAmuletListItem> amuletNodes;  // 4 sockets: top, right, bottom, left
  std::vector<tAmuletListItem> gemNodes;     // 8 sockets round the circle from the top
  std::vector<tHotDryNode> hotDryNodes;      // Dry, Cold, Wet, Hot
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlParticleManager> centreEffects;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  float gemNodeAlpha = 0;
  int gemNodeStartTime = 0;
  int endTime = -1;
  float amuletNodeScale = 1.0f;
  tGemSequence gemSequence;

  // The amulet each socket needs: Fire on top, Earth right, Water below, Air left.
  static constexpr std::array<int, 4> requiredAmuletOrder{2, 0, 3, 1};

  // Replaces the level's name, weather and play area, the background and the music ("witch.ogg",
  // which plays on into the mirror rooms); needs level::levelParameters.
  void initialise() override;
  int Play() override;
  void updateKind(int stage) override;
  void drawKind(int layer) override;
  bool loopDone() const override;
  void cleanUp() override;
  // Leaves with 10. The lock has no candle of its own and leaves any other level's alone.
  void abortGame() override;
  int helpButtonEvent() const override;

  void createNodes();
  void loadGraphics();
  // Registers what may be clicked now, by stage and by what the pointer holds.
  void refreshCollisionLayer();
  // Lights and puts out the elemental lights; all four amulets right moves on to stage 1.
  void refreshHotDryEmitters();
  void setProgressStage(int stage);
  bool allGemsPlaced() const;
  void endOfGameChecker() override;
  // A sound of the lock's bank (a family's entry by index); nothing for an index out of range.
  virtual void playSound(std::string_view field, int index = 0);
  // A gem socket's flash: the "flash" effect and the note of its gem.
  void flashSocket(tAmuletListItem& node);
  std::shared_ptr<particles::tlEffect> addEffect(particles::tlParticleManager& manager, std::string_view name, float x,
                                                 float y, int preloadSteps);
  // Fires a help event (forced or not).
  void fireHelp(int id, bool forced) const;

  // Hit tags: a shelf slot, an amulet socket, a gem socket, a light.
  static constexpr int kTagSlot = 1, kTagAmuletSocket = 100, kTagGemSocket = 200, kTagLight = 300;
  // The slot or socket of a hit tag, or none.
  tAmuletListItem* itemOfTag(int tag);
  int lightOfTag(int tag) const;

 protected:
  void afterLoop() override {}

 private:
  void updateCentreAngle();
  // Every effect of the three managers takes the background fader's alpha.
  void updateParticleAlpha();
  void updateGemFaders();
  void updateAmuletNodeScale();
  void updateGemNodes();
  void Draw();
  void drawNodes();
  void drawGems();
  void drawGemNodes();
};

// Gives real pointer input while a lock is playing: amulets to their sockets, gems to the gem
// sockets, then the sequence as the lock played it. Does nothing while no lock plays.
std::unique_ptr<tLevelSolver> makeAmuletSolver();

}  // namespace games
