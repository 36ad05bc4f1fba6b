#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/player.h"
#include "services/screens.h"
#include "platform/image.h"

class tScreenBorder;
namespace audio {
class tAudio;
}
namespace level {
struct tCasualLevel;
}
namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
}  // namespace particles
namespace ui {
class tGUIButton;
class tScreenFader;
class tFullScreenFader;
}  // namespace ui

namespace adventure {

// One rank title and the award points it needs.
struct tRank {
  std::string name;
  int pts = 0;
};

// The rank titles of the time trial, earned by award points (gold 5, silver 3, bronze 1 per level).
class tRankHandler {
 public:
  tRankHandler() { readRanks(); }
  std::vector<tRank> List;  // ascending points

  void readRanks();
  // The index in List of the highest title `points` reaches, or -1.
  int rankIndex(int points) const;
  // The title for `points` ("" when none is reached).
  std::string rankFor(int points) const;
  // The current player's title from their places in time-trial levels 1..40.
  std::string getMyRank() const;
};

// Award points of one place in a best-time table.
int awardPoints(int place);
// The award points of places[1..40] (index 0 unused).
int awardPointsTotal(const std::array<int, app::CASUAL_LEVEL_COUNT + 1>& places);
// The adventure level a card's file plays: every "level" and ".bin" removed, the rest read as a
// number (0 when it is none).
int levelFileNumber(std::string_view filename);
// The level the room opens on: the last one played when it is an unlocked level, else 1.
int openingLevel(int lastPlayed, int highest);
// The player's award place (1..3) on time-trial `level`, or 0.
int awardPlace(int level);

class tTrophyRoom;

// The card under the pointer and the click that selects it.
class tTrophyMouseHandler {
 public:
  level::tCasualLevel* mouseOver = nullptr;
  void Update(tTrophyRoom& room);
};

// The time-trial level select: the 40 cards (locked ones face down), the selected level's five best
// times, the player's award statue for it, the Play button and the rank title. Play returns the
// chosen level 1..40 with gameStats.levelNumber set to the adventure level its card plays, or
// RESULT_BACK.
class tTrophyRoom : public app::tTrophyRoomScreen {
 public:
  std::shared_ptr<tScreenBorder> border;
  std::shared_ptr<audio::tAudio> sound;
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr bkgImage;
  platform::ImagePtr imgScoreBorder;
  // Why the room cannot open (its effect archive cannot be read); Play then goes back at once.
  std::string unusable;
  std::array<platform::ImagePtr, 3> imgAward;
  float awardFrame = 0;
  std::shared_ptr<ui::tFullScreenFader> FULLSCREENFADER;
  tTrophyMouseHandler mouse;
  std::shared_ptr<ui::tGUITextBox> highScoreText;
  std::shared_ptr<ui::tGUITextBox> rankText;
  std::shared_ptr<ui::tGUIButton> playButton;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  tRankHandler ranking;

  void initialise() override;
  int Play() override;
  void updateLogic() override;
  void drawScreen() override;
  bool loopDone() const override;
  void cleanUp() override;

  void updateAward();
  void drawHighScoreFrame(int x, int y, int width, int height) const;
  int getLevelNumber(int casualLevel) const;
  void endOfGameChecker();
  void loadGraphics();
  void drawAward() const;
  void drawBackground() const;
  void Draw() const;
  void parseGUI();
  void selectLevel(const level::tCasualLevel& card);
  // The faerie's stance for the selected level's panel.
  void placeFaerie() const;
  void doLevelSelectParticles(int x, int y);
  void doNewLevelParticles();
  void refreshCollisionLayer() const;

 private:
  void startEffect(const char* name, float x, float y, float sizeX);
  void playSound(const char* name);
};

}  // namespace adventure
