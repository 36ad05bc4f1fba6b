/*
 * Plays the whole game headless as a scripted player, in two runs: the adventure from a new player
 * to its ending, and every time-trial card of the trophy room. Driver starts app::runGame under a
 * Harness whose per-frame hook either releases the button pressed on the frame before or hands the
 * frame to the subclass's onFrame. Each subclass looks at which screen is running (level, cut
 * scene, intro, map, trophy room, title pages) and clicks a button or passes the frame to a level
 * or scene solver. A failed check throws Stopped, which ends the run and becomes its reason; run()
 * prints the verdict and returns 0 or 1.
 */
#include "whole_runs.h"

#include <cstdio>
#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "adventure/cut_scene.h"
#include "adventure/inventory.h"
#include "adventure/overview_map.h"
#include "adventure/scene_solver.h"
#include "adventure/shop_screen.h"
#include "adventure/trophy_room.h"
#include "services/game_stats.h"
#include "services/globals.h"
#include "services/player.h"
#include "services/screens.h"
#include "games/level_frame.h"
#include "games/level_solver.h"
#include "level/best_times.h"
#include "level/candle_timer.h"
#include "level/level_types.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/memory.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "run_checks.h"
#include "time_trial_check.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/gui_widgets.h"
#include "ui/menu_pages.h"
#include "level/pauser.h"

namespace wholerun {
namespace {

// Menus and the map are clicked only on frames divisible by this, so each screen has time to react
// before the next click.
constexpr int kActEvery = 12;  // frames between clicks on menus and the map

// Thrown from a frame hook: the run stops with this reason.
struct Stopped {
  // Caught in Driver::runGame after it has passed up through app::runGame; it becomes stopped().
  std::string why;
};

// "?" marks a level missing from the table; it appears in messages and is also the kind handed to
// makeLevelSolver.
std::string kindOf(int level) {
  const level::tLevelInfo* info = level::levelTypes().ValueForKey(level);
  return info ? info->levelType : std::string("?");
}

// What the run keeps of the adventure across the restart.
struct Progress {
  int level = 0;
  std::int64_t groats = 0;
  std::vector<int> items;
  std::array<int, app::SPELL_COUNT> spells{};
  bool operator==(const Progress&) const = default;

  // Fields stay zero or empty when there is no current player or no inventory, so two snapshots
  // taken without either compare equal.
  static Progress now() {
    Progress p;
    if (app::currentPlayer) {
      p.level = app::currentPlayer->level;
      p.groats = app::currentPlayer->groats;
      p.spells = app::currentPlayer->spellcasts;
    }
    if (adventure::inventory) {
      for (const auto& item : adventure::inventory->heldItems) p.items.push_back(item->id);
    }
    return p;
  }
  // Used only in messages, e.g. "level 38, 1200 groats, items 3 7, spells 0 1 0 ...".
  std::string text() const {
    std::string t = "level " + std::to_string(level) + ", " + std::to_string(groats) + " groats, items";
    // Appended piece by piece: "" + to_string here draws a false -Wrestrict from GCC 12.
    for (int id : items) t.append(" ").append(std::to_string(id));
    t += ", spells";
    for (int n : spells) t.append(" ").append(std::to_string(n));
    return t;
  }
};

// The pointer and the title screen's pages, shared by both runs.
class Driver {
 public:
  // The name typed on the new-player page.
  explicit Driver(std::string name) : name_(std::move(name)) {}
  virtual ~Driver() = default;

  // One run of the game, as a player starts it; false when the frame hook stopped it.
  bool runGame(const Options& options, int maxFrames) {
    platform::HarnessOptions h;
    h.maxFrames = maxFrames;
    h.shotsDir = options.shotsDir;
    // A press from click() is released on the next frame and that frame does nothing else, so each
    // click spans two frames and a subclass acts at most every other frame.
    h.onFrame = [this](int frame) {
      frame_ = frame;
      if (pressed_) {
        platform::injectMouseButton(platform::MouseButton::Left, false);
        pressed_ = false;
        return;
      }
      onFrame();
    };
    platform::Harness harness(h);
    // No frame is read but the last one of a stopped run: frames are drawn only when needed. Nor
    // is memory measured: the pages freed between screens are kept for the next one.
    platform::setDrawOnDemand(true);
    platform::setReleasingFreedMemory(false);
    bool finished = false;
    // Reset for each run, so quitConfirmed() speaks only of the last run.
    quitConfirmed_ = false;
    try {
      exitCode_ = app::runGame(options.run);
      finished = true;
    } catch (const platform::HarnessStop&) {
      // where_ is whatever the subclass last set, so the message tells the screen the run was
      // stuck on.
      stopped_ = "the game was still running after " + std::to_string(maxFrames) + " frames (" + where_ + ")";
    } catch (const Stopped& s) {
      stopped_ = s.why;
    }
    // The last frame is kept only for a stopped run, and only when a shots folder was given.
    if (!finished && !options.shotsDir.empty()) harness.writeShot("last-frame");
    platform::setDrawOnDemand(false);
    platform::setReleasingFreedMemory(true);
    // Adds up over both runs of the adventure.
    totalFrames_ += harness.frame();
    return finished;
  }

  const std::string& stopped() const { return stopped_; }
  int exitCode() const { return exitCode_; }
  // The last run of the game was left by the title page's Exit and the question's Yes.
  bool quitConfirmed() const { return quitConfirmed_; }
  int totalFrames() const { return totalFrames_; }

 protected:
  virtual void onFrame() = 0;

  // Frames since the current title page (or other marker) came up.
  int since(int& mark, int key, int& lastKey) const {
    if (key != lastKey) {
      lastKey = key;
      mark = frame_;
    }
    return frame_ - mark;
  }

  // Only moves and presses; the release comes from the frame hook on the following frame.
  void click(float x, float y) {
    platform::injectMouseMove(x, y);
    platform::injectMouseButton(platform::MouseButton::Left, true);
    pressed_ = true;
  }
  // A hidden, disabled or missing button is not clicked and gives false, so callers simply try
  // again on a later act frame.
  bool clickButton(int id, bool allPages = false) {
    const auto button = ui::gui().button.find(id, allPages);
    if (!button || !button->visible || !button->enabled) return false;
    // Clicks the horizontal middle of the button as scaled, at its y.
    click(button->x + button->width * button->scale / 2, button->y);
    return true;
  }

  // The title screen's pages: the new player typed and confirmed, then `wanted` clicked on each
  // page that has an entry there; with `quit` the title page's Exit and the question's Yes.
  void onTitle(const std::vector<std::pair<int, int>>& wanted, bool quit) {
    const int page = ui::gui().CURRENTPAGE;
    const int t = since(pageMark_, page, lastPage_);
    // Acts from 60 frames after the page came up and then every 40: t = 80, 120, 160 and so on.
    if (t < 60 || t % 40 != 0) return;
    if (page == ui::PAGE_NEWPLAYER) {
      // On the new-player page the steps alternate: OK is clicked at t = 80, 160, ..., and the
      // name is typed at t = 120, 200, ....
      if ((t / 40) % 2 == 1) platform::injectText(name_);  // typed again if the page lost it
      else clickButton(ui::GADGET_NEWPLAYER_OK);
      return;
    }
    if (quit && page == ui::PAGE_TITLE) return void(clickButton(ui::GADGET_EXIT));
    if (quit && page == ui::PAGE_QUIT) {
      // Set only when Yes was actually clicked, which is what the run checks at its end.
      if (clickButton(ui::GADGET_QUIT_YES)) quitConfirmed_ = true;
      return;
    }
    // The first entry for the current page wins; a page with no entry is left alone.
    for (const auto& [onPage, id] : wanted) {
      if (page == onPage) return void(clickButton(id));
    }
  }

  std::string name_;
  // Names the current place for messages, set by the subclasses as screens change.
  std::string where_ = "start-up";
  int frame_ = 0;

 private:
  bool pressed_ = false, quitConfirmed_ = false;
  int pageMark_ = 0, lastPage_ = -1;
  std::string stopped_;
  int exitCode_ = -1;
  int totalFrames_ = 0;
};

// ---------------------------------------------------------------------------------------------------
// The adventure.

class AdventureDriver : public Driver {
 public:
  // options_ keeps a reference, so the Options must outlive the driver, as they do in
  // playWholeAdventure.
  AdventureDriver(const Options& options) : Driver("Wanderer"), options_(options) {}

  // First run: from a new player to the map after restartAfter, then out through the map's options
  // to the title page and Exit. Second run on the same data folder: Continue, on to the ending,
  // and Exit again.
  int run() {
    // First start: splash, intro (skipped by its button), a new player, the adventure from the start.
    if (!runGame(options_, 4'000'000)) return fail(stopped());
    // leftHalfWay_ is set only when the title screen comes up after the map's options were clicked
    // at the restart point.
    if (!leftHalfWay_)
      return fail("the game ended before the adventure was left after level " + std::to_string(options_.restartAfter) +
                  " (" + where_ + ")");
    std::printf("left the game at %s\n", savedAt_.text().c_str());
    // Second start on the same data folder: "Continue Saved Game" to the ending.
    restarted_ = true;
    Options again = options_;
    if (!runGame(again, 4'000'000)) return fail(stopped());
    if (!continuedChecked_) return fail("the saved adventure was never continued");
    if (!sawEnding_) return fail("the game ended without the ending (" + where_ + ")");
    if (!titleAfterEnding_) return fail("the title screen did not follow the ending");
    if (!shopChecked_) return fail("no potion was bought in a shop on the way");
    if (expectedScenes_.empty()) return fail("the scene list was never read");
    // LEVEL_COUNT as upTo makes every scene of the list due, so the final order must equal the
    // expected list exactly.
    if (const std::string fault = solver::sceneOrderFault(expectedScenes_, wonScenes_, app::LEVEL_COUNT);
        !fault.empty())
      return fail(fault);
    std::string scenes;
    for (int scene : wonScenes_) scenes.append(scenes.empty() ? "" : ", ").append(std::to_string(scene));
    std::printf("scenes won in the scene list's order: %s (0 the prologue)\n", scenes.c_str());
    if (!quitConfirmed()) return fail("the game ended without the title page's Exit and Yes (" + where_ + ")");
    std::printf("ending seen after level %d; title screen shown; game left with exit code %d\n", app::LEVEL_COUNT,
                exitCode());
    if (exitCode() != 0) return fail("exit code " + std::to_string(exitCode()));
    std::printf("%d passed, 0 failed\n", wins_);
    return 0;
  }

 private:
  // Prints the levels won so far and returns the exit code 1.
  int fail(const std::string& why) {
    std::printf("adventure stopped: %s\n", why.c_str());
    std::printf("%d passed, 1 failed\n", wins_);
    return 1;
  }

  // Screens are tested in this order: level, cut scene, intro, ending, map, title screen; the
  // first one running takes the frame.
  void onFrame() override {
    auto& screens = app::runningScreens();
    // Cleared whenever no map is up, so onMapShown runs once each time the map appears.
    if (!screens.overviewMap) mapSettled_ = false;
    if (auto level = screens.runningLevel()) return onLevel(*level);
    // Dropping the solver once no level runs gives the next level a fresh solver and fresh start
    // checks.
    if (levelSolver_) levelSolver_.reset();
    if (auto scene = adventure::runningCutScene()) {
      // A scene not held by scene_ (new, or at a freed one's address) restarts the scene's
      // bookkeeping.
      if (scene != scene_.lock()) {
        scene_ = scene;
        // A scene is numbered by the level it comes before, taken from gameStats.levelNumber; the
        // prologue is 0.
        sceneId_ = scene->isProlog ? solver::kPrologue : app::gameStats.levelNumber;
        where_ = "scene \"" + scene->sceneTitle + "\" " +
                 (sceneId_ > 0 ? "before level " + std::to_string(sceneId_) : "(prologue)");
        sceneWon_ = false;
      }
      // A win is counted once per scene and checked at once against the scenes due up to this
      // scene's own level.
      if (scene->levelStatus == app::LEVEL_COMPLETE && !sceneWon_) {
        sceneWon_ = true;
        wonScenes_.push_back(sceneId_);
        if (const std::string fault = solver::sceneOrderFault(expectedScenes(), wonScenes_, sceneId_); !fault.empty())
          throw Stopped{where_ + ": " + fault};
        std::printf("%s: won with %d clicks\n", where_.c_str(), sceneSolver_.clicks());
        std::fflush(stdout);
      }
      sceneSolver_.onFrame();
      if (!sceneSolver_.problem().empty()) throw Stopped{where_ + ": " + sceneSolver_.problem()};
      return;
    }
    if (screens.intro) {
      where_ = "intro";
      // introKey_ starts at -1 and the key is always 1, so the mark is set on the first intro
      // frame; Skip is tried from 120 frames on, on act frames, until it is clicked.
      if (since(introMark_, 1, introKey_) >= 120 && frame_ % kActEvery == 0 && !introSkipped_ &&
          clickButton(ui::GADGET_INTRO_SKIP)) {
        introSkipped_ = true;
        std::printf("intro: left by its Skip button\n");
      }
      return;
    }
    if (screens.ending) {
      where_ = "ending";
      // The ending is judged like a map at level LEVEL_COUNT + 1, so it proves the last level was
      // won.
      if (!sawEnding_) levelWon(nullptr, app::LEVEL_COUNT + 1);
      sawEnding_ = true;
      return;
    }
    if (auto map = std::dynamic_pointer_cast<adventure::tOverviewMap>(screens.overviewMap)) return onMap(*map);
    if (!screens.frontEnd) return;
    // Reaching the title screen after the ending or after leaving the map is what these flags
    // prove.
    if (sawEnding_) titleAfterEnding_ = true;
    if (leaving_) leftHalfWay_ = true;
    const int adventure = restarted_ ? ui::GADGET_CONTINUE_ADVENTURE : ui::GADGET_NEW_ADVENTURE;
    onTitle({{ui::PAGE_TITLE, ui::GADGET_PLAY},
             {ui::PAGE_GAMEMODE, ui::GADGET_MODE_ADVENTURE},
             {ui::PAGE_PLAYADVENTURE, adventure},
             {ui::PAGE_ADVENTUREMODE, ui::GADGET_TIMED_MODE}},
            (leftHalfWay_ && !restarted_) || sawEnding_);
  }

  // The scenes a new adventure must win, in order, from the game's scene list.
  const std::vector<int>& expectedScenes() {
    // Read once on first need; fewer than two entries means only the prologue, which the run stops
    // on.
    if (expectedScenes_.empty()) {
      const auto lines = platform::readTextLines(std::string(app::assetPrefix) + "scenes/scenemap.bin");
      if (!lines) throw Stopped{"the scene list scenes/scenemap.bin cannot be read"};
      expectedScenes_ = solver::expectedScenes(*lines, app::LEVEL_COUNT);
      if (expectedScenes_.size() < 2) throw Stopped{"the scene list names no level's scene"};
    }
    return expectedScenes_;
  }

  // Plays the running level; it must be played timed, after the scenes due before it, and a level
  // with a candle must be won with the candle lit and time left on it.
  void onLevel(const app::tLevelScreen& screen) {
    // On a level's first frame (no solver yet) the start checks run: timed play, scenes due before
    // it won, a solver for its kind.
    const int level = app::gameStats.levelNumber;
    if (!levelSolver_) {
      where_ = "level " + std::to_string(level) + " (" + kindOf(level) + ")";
      if (!app::currentPlayer || app::currentPlayer->isTimed != 1)
        throw Stopped{where_ + ": played relaxed, not timed"};
      if (const std::string fault = solver::sceneOrderFault(expectedScenes(), wonScenes_, level); !fault.empty())
        throw Stopped{where_ + " started, but " + fault};
      levelSolver_ = games::makeLevelSolver(kindOf(level));
      if (!levelSolver_) throw Stopped{where_ + ": its kind has no solver"};
      levelStart_ = frame_;
      // Try Again clicks count across retries of the same level and start from 0 for a new one.
      if (level != triedLevel_) tries_ = 0;
      triedLevel_ = level;
      playing_ = level;
      candleLit_ = wonSeen_ = false;
      candleLeft_ = candleFull_ = -1;
    }
    // Counted from the level's start or its last retry, so each new board gets the full allowance.
    if (frame_ - levelStart_ > options_.levelFrames) {
      throw Stopped{where_ + ": not won after " + std::to_string(options_.levelFrames) + " frames"};
    }
    const auto* frame = dynamic_cast<const games::tLevelFrame*>(&screen);
    // Only a frame whose kind has a candle is checked against the global candle timer.
    const level::tCandleTimer* candle = frame && frame->kind.candle ? level::candleTimer.get() : nullptr;
    if (screen.levelStatus == app::LEVEL_FAILED) {
      // A board dealt by chance can end with no move left, as it can for a player, who tries again
      // on a new board; a level that keeps failing stops the run.
      if (frame_ % kActEvery != 0 || !clickButton(ui::GADGET_RETRY)) return;
      // With kMaxTries 3, three retries are played and the fourth failure stops the run, after its
      // Retry click.
      if (++tries_ > kMaxTries) throw Stopped{where_ + ": failed " + std::to_string(kMaxTries) + " times"};
      std::printf("%s: failed, tried again on a new board\n", where_.c_str());
      std::fflush(stdout);
      levelSolver_ = games::makeLevelSolver(kindOf(level));
      levelStart_ = frame_;
      candleLit_ = false;
      return;
    }
    if (screen.levelStatus == app::LEVEL_PLAYING) {
      // The candle counts as lit if it burned on any frame of the attempt.
      if (candle && candle->burning) candleLit_ = true;
    } else if (screen.levelStatus == app::LEVEL_COMPLETE && !wonSeen_) {
      wonSeen_ = true;
      if (frame && frame->kind.candle) {
        if (!candle || !candleLit_) throw Stopped{where_ + ": won without its candle burning"};
        candleLeft_ = candle->timeRemaining;
        candleFull_ = candle->maxTime;
        // candleLeft_ and candleFull_ are kept for the line levelWon prints.
        if (candleLeft_ <= 0) throw Stopped{where_ + ": won with no time left on the candle"};
      }
    }
    // The solver is fed every frame of the level screen, also after the level ends, so it can work
    // the end screens.
    levelSolver_->onFrame();
  }

  void onMap(adventure::tOverviewMap& map) {
    where_ = "world map at level " + std::to_string(map.level);
    // Waits until the full-screen fader is fully clear and the map's own fader fully shown.
    if (!map.FULLSCREENFADER || map.FULLSCREENFADER->alpha > 0 || map.mapFader->alpha < 1) return;
    if (ui::pauser().Paused) {
      // A paused map is unpaused by its exit button, looked for on every page.
      if (frame_ % kActEvery == 0) clickButton(ui::GADGET_PAUSE_EXIT, true);
      return;
    }
    if (!mapSettled_) {
      mapSettled_ = true;
      onMapShown(map);
    }
    if (frame_ % kActEvery != 0) return;
    // With the default 37, the map at level 38 shows that level 37 was won; progress is saved once
    // and Options is clicked on every act frame until the map is left.
    if (!leftHalfWay_ && map.level == options_.restartAfter + 1) {
      if (!leaving_) {
        savedAt_ = Progress::now();
        leaving_ = true;
      }
      clickButton(ui::GADGET_MAP_OPTIONS);
      return;
    }
    // The shop is tried at the first map where it is allowed and a potion is affordable, and never
    // after one purchase was checked.
    if (!shopChecked_ && shopPhase(map)) return;
    if (map.MODE != adventure::MAPMODE_MAP) return void(clickButton(ui::GADGET_MAP));
    if (const adventure::tMapNode* node = map.levelCoords.node(map.level)) {
      // Clicks 8 pixels above the node of the level the map is at, to start that level.
      click(static_cast<float>(node->x), static_cast<float>(node->y - 8));
    }
  }

  // Checks made once each time the map comes up: the level before won and its reward held, or the
  // saved adventure continued as it was left.
  void onMapShown(const adventure::tOverviewMap& map) {
    // While leaving at the restart point the map may come up again; it is not judged then.
    if (leaving_ && !leftHalfWay_) return;
    const Progress now = Progress::now();
    if (restarted_ && !continuedChecked_) {
      continuedChecked_ = true;
      if (!(now == savedAt_)) throw Stopped{"continued at " + now.text() + ", left at " + savedAt_.text()};
      std::printf("continued the saved game at %s\n", now.text().c_str());
      std::fflush(stdout);
      return;
    }
    // playing_ is 0 at the start of a new adventure and after each level win, so a map shown then
    // must be at level 1.
    if (playing_ == 0) {
      if (map.level != 1) throw Stopped{"a new adventure's map opened at level " + std::to_string(map.level)};
      return;
    }
    levelWon(&map, map.level);
  }

  // The level played before `nextLevel` came up (on the map, or the ending after the last) was won
  // and its reward is held.
  void levelWon(const adventure::tOverviewMap* map, int nextLevel) {
    // The next level must be exactly one past the played one; e.g. level 5 played with the map
    // still at 5 means level 5 was lost.
    if (nextLevel != playing_ + 1) {
      throw Stopped{"level " + std::to_string(playing_) + " (" + kindOf(playing_) + ") was not won: the " +
                    (map ? "map is at level " + std::to_string(nextLevel) : std::string("ending came"))};
    }
    const Progress now = Progress::now();
    const level::tLevelInfo* info = level::levelTypes().ValueForKey(playing_);
    // A level with a reward item above 0 must leave that item id in the inventory.
    if (info && info->rewardItem > 0 &&
        std::find(now.items.begin(), now.items.end(), info->rewardItem) == now.items.end()) {
      throw Stopped{"level " + std::to_string(playing_) + "'s reward " + std::to_string(info->rewardItem) +
                    " is not in the inventory"};
    }
    ++wins_;
    const std::string reward =
        info && info->rewardItem > 0 ? ", reward " + std::to_string(info->rewardItem) + " held" : "";
    // Candle times are in tenths: 437 left of 600 prints "43.7 s of its 60 s candle left".
    char candle[64] = "";
    if (candleLeft_ >= 0)
      std::snprintf(candle, sizeof candle, ", %d.%d s of its %d s candle left", candleLeft_ / 10, candleLeft_ % 10,
                    candleFull_ / 10);
    std::printf("level %d: won timed (%s) after %d frames%s%s, %lld groats\n", playing_, kindOf(playing_).c_str(),
                frame_ - levelStart_, candle, reward.c_str(), static_cast<long long>(now.groats));
    std::fflush(stdout);
    // Cleared so that a later appearance of the same map is not taken as another win.
    playing_ = 0;
  }

  // Buys the cheapest potion the player can afford through the map's shop mode; true while busy.
  bool shopPhase(adventure::tOverviewMap& map) {
    const auto& shop = map.shop;
    if (!shop || !shop->allowed() || !app::currentPlayer) return false;
    if (shopStep_ == 0) {
      for (const auto& item : shop->stockItems) {
        // Skips entries with a negative id, none left, or a cost above the groats held.
        if (item.id < 0 || item.numberAvailable <= 0 || item.cost > app::currentPlayer->groats) continue;
        // Keeps the cheapest; on equal cost the one found first stays.
        if (shopItem_ < 0 || item.cost < shop->stockItems[static_cast<std::size_t>(shopItem_)].cost)
          shopItem_ = item.id;
      }
      // Nothing affordable leaves step 0, so the choice is tried again on the next act frame.
      if (shopItem_ < 0) return false;
      // Snapshot taken before the shop opens; step 4 compares against it.
      before_ = Progress::now();
      shopStep_ = 1;
    }
    const auto& item = shop->stockItems[static_cast<std::size_t>(shopItem_)];
    switch (shopStep_) {
      case 1:
        if (map.MODE == adventure::MAPMODE_SHOP) shopStep_ = 2;
        else clickButton(ui::GADGET_SPELL_SHOP);
        return true;
      case 2:
        if (shop->pickedItem == shopItem_) {
          shopStep_ = 3;
          return true;
        }
        // The cell is clicked on each act frame until the shop reports that potion picked.
        click(shop->cellX(shopItem_), shop->cellY(shopItem_));
        return true;
      case 3:
        if (!clickButton(ui::GADGET_BUY)) throw Stopped{where_ + ": the shop's Buy button is not there to click"};
        shopStep_ = 4;
        return true;
      default:
        break;
    }
    // The purchase must cost exactly the price and add one cast of that spell, with nothing else
    // changed.
    const Progress after = Progress::now();
    Progress expected = before_;
    expected.groats -= item.cost;
    // The spell count is indexed by the potion's id.
    expected.spells[static_cast<std::size_t>(shopItem_)] += 1;
    if (!(after == expected)) {
      throw Stopped{where_ + ": bought potion " + std::to_string(shopItem_) + " for " + std::to_string(item.cost) +
                    ": " + after.text() + ", expected " + expected.text()};
    }
    std::printf("shop at level %d: potion %d (%s) bought for %d groats, %lld left\n", map.level, shopItem_,
                item.itemName.c_str(), item.cost, static_cast<long long>(after.groats));
    std::fflush(stdout);
    shopChecked_ = true;
    // false lets the same frame go on to the map steps.
    return false;
  }

  const Options& options_;
  std::unique_ptr<games::tLevelSolver> levelSolver_;
  adventure::tSceneSolver sceneSolver_;
  int levelStart_ = 0;
  int playing_ = 0;  // the level played since the map was last seen, 0 none
  int wins_ = 0;
  // Retries allowed on one level before the run stops.
  static constexpr int kMaxTries = 3;
  int tries_ = 0, triedLevel_ = 0;  // Try Again clicks on the level being played
  bool mapSettled_ = false;
  bool leaving_ = false, leftHalfWay_ = false, restarted_ = false, continuedChecked_ = false;
  bool sawEnding_ = false, titleAfterEnding_ = false;
  // savedAt_ is the progress at the restart point; before_ is the progress just before the
  // purchase.
  Progress savedAt_, before_;
  bool shopChecked_ = false;
  // shopItem_ is the id of the chosen potion, -1 until one is chosen.
  int shopStep_ = 0, shopItem_ = -1;

  bool candleLit_ = false, wonSeen_ = false;
  int candleLeft_ = -1, candleFull_ = -1;  // tenths, at the win of a level with a candle

  // Weak, so that a new scene at a freed one's address is still told apart.
  std::weak_ptr<adventure::tcutScene> scene_;
  // The current scene's number: its level, or 0 for the prologue.
  int sceneId_ = 0;
  bool sceneWon_ = false;
  // wonScenes_ lists scene numbers in the order they were won, to be checked against the expected
  // ones.
  std::vector<int> expectedScenes_, wonScenes_;
  int introMark_ = 0, introKey_ = -1;
  bool introSkipped_ = false;
};

// ---------------------------------------------------------------------------------------------------
// The time trial: every card of the trophy room in order, each won on the stopwatch.

class TimeTrialDriver : public Driver {
 public:
  // options_ is a reference; playWholeTimeTrial keeps the Options alive for the whole run.
  explicit TimeTrialDriver(const Options& options) : Driver("Racer"), options_(options) {}

  // The facts of the run are collected in a TimeTrialRun and judged by timeTrialRunFault, which
  // decides the verdict.
  int run() {
    solver::TimeTrialRun seen;
    seen.cards = kCards;
    seen.finished = runGame(options_, 2'000'000);
    seen.passed = passed_;
    seen.stopped = stopped();
    seen.where = where_;
    seen.backToTitle = backToTitle_;
    seen.quitConfirmed = quitConfirmed();
    seen.exitCode = exitCode();
    if (const std::string fault = solver::timeTrialRunFault(seen); !fault.empty()) {
      std::printf("time trial stopped: %s\n", fault.c_str());
      // The failed count is at least 1; e.g. 38 of 40 won gives 2, while all 40 won with a wrong
      // exit gives 1.
      std::printf("%d passed, %d failed\n", passed_, std::max(1, kCards - passed_));
      return 1;
    }
    std::printf("trophy room left by Back to the title page; game left by Exit and Yes with exit code 0\n");
    std::printf("%d passed, 0 failed\n", passed_);
    return 0;
  }

 private:
  static constexpr int kCards = 40;
  static constexpr int kLeaveFrames = 6000;  // from the last card's win to the game's end

  void onFrame() override {
    auto& screens = app::runningScreens();
    // After the last card the game has kLeaveFrames frames, counted from the first frame past it,
    // to end.
    if (card_ > kCards) {
      if (doneAt_ < 0) doneAt_ = frame_;
      if (frame_ - doneAt_ > kLeaveFrames)
        throw Stopped{"the game was still running " + std::to_string(kLeaveFrames) + " frames after the last card (" +
                      where_ + ")"};
    }
    if (screens.held(app::ScreenKind::Level)) {
      if (!solver_) {
        where_ = "time-trial level " + std::to_string(card_) + " (adventure level " +
                 std::to_string(app::gameStats.levelNumber) + ")";
        solver_ = games::makeLevelSolver("MATCHTHREE");
        // The card number is the level whose best-time table is checked; the player's own name is
        // used, or the driver's name when there is no current player.
        check_ = std::make_unique<TimeTrialCheck>(card_, app::currentPlayer ? app::currentPlayer->name : name_);
        levelStart_ = frame_;
      }
      if (frame_ - levelStart_ > options_.levelFrames) {
        throw Stopped{where_ + ": not won after " + std::to_string(options_.levelFrames) + " frames"};
      }
      solver_->onFrame();
      check_->onFrame();
      return;
    }
    // The solver is dropped once the level is gone, but check_ stays until the room judges it.
    solver_.reset();
    if (const auto* room = dynamic_cast<const adventure::tTrophyRoom*>(screens.trophyRoom.get())) {
      return onRoom(*room, screens.trophyRoom);
    }
    if (!screens.frontEnd) return;
    where_ = "title screen, page " + std::to_string(ui::gui().CURRENTPAGE);
    // Until all cards are done the title pages lead to Play and then the time trial.
    if (card_ <= kCards)
      return onTitle({{ui::PAGE_TITLE, ui::GADGET_PLAY}, {ui::PAGE_GAMEMODE, ui::GADGET_MODE_TIMETRIAL}}, false);
    // Reaching the title page counts only after Back was clicked in the room.
    if (backClicked_ && ui::gui().CURRENTPAGE == ui::PAGE_TITLE) backToTitle_ = true;
    if (backToTitle_) onTitle({}, true);
  }

  void onRoom(const adventure::tTrophyRoom& room, const std::shared_ptr<app::tTrophyRoomScreen>& screen) {
    if (!room.particleManager) return;  // still loading
    where_ = "trophy room, card " + std::to_string(card_);
    // A room screen not held by lastRoom_ restarts the 60-frame wait.
    if (screen != lastRoom_.lock()) {
      lastRoom_ = screen;
      roomMark_ = frame_;
    }
    const int t = frame_ - roomMark_;
    if (t < 60 || t % kActEvery != 0) return;
    // check_ is present only after a card was played; it is judged once and dropped, so the room's
    // next act frame moves on to the next card.
    if (check_) {
      const std::string fault = check_->fault();
      const int place = check_->place(), award = check_->award();
      check_.reset();
      if (!fault.empty()) throw Stopped{"time-trial level " + std::to_string(card_) + ": won, but " + fault};
      const int highest = app::currentPlayer ? app::currentPlayer->highestCasualLevel : 0;
      // E.g. a place-2 time on card 5 with highestCasualLevel still 5 stops the run; the last card
      // has no next one to unlock.
      if (place <= 3 && card_ < kCards && highest <= card_) {
        throw Stopped{"time-trial level " + std::to_string(card_) + ": a place-" + std::to_string(place) +
                      " time did not unlock the next card"};
      }
      std::printf("time-trial level %d: won, place %d, award shown %d, best time entered\n", card_, place, award);
      std::fflush(stdout);
      ++passed_;
      ++card_;
    }
    if (card_ > kCards) {
      // Without a Back button a fixed point is clicked; backClicked_ is set either way.
      if (!clickButton(kTrophyBack)) click(700, 560);
      backClicked_ = true;
      return;
    }
    // The card is clicked until the room selects it; more than 20 clicks stops the run.
    if (room.selectedLevel != card_) {
      const level::tCasualLevel* card = level::highScoreHandler().levelCache->find(card_);
      if (!card) throw Stopped{"time-trial card " + std::to_string(card_) + " is not in the room"};
      if (++cardClicks_ > 20) throw Stopped{"time-trial card " + std::to_string(card_) + " cannot be chosen"};
      return click(static_cast<float>(card->x), static_cast<float>(card->y));
    }
    cardClicks_ = 0;
    if (!clickButton(kPlayLevel))
      throw Stopped{"the room's Play button is not there for card " + std::to_string(card_)};
  }

  static constexpr int kPlayLevel = 733;
  static constexpr int kTrophyBack = 734;

  const Options& options_;
  std::unique_ptr<games::tLevelSolver> solver_;
  std::unique_ptr<TimeTrialCheck> check_;
  int card_ = 1, passed_ = 0, cardClicks_ = 0;
  int levelStart_ = 0, roomMark_ = 0, doneAt_ = -1;
  bool backClicked_ = false, backToTitle_ = false;
  std::weak_ptr<app::tTrophyRoomScreen> lastRoom_;  // weak: a new room may take a freed one's address
};

}  // namespace

// Returns 0 when the run passed and 1 otherwise, after printing the summary line.
int playWholeTimeTrial(const Options& options) {
  TimeTrialDriver driver(options);
  return driver.run();
}

// Returns 0 only when the adventure was played through, continued and left as expected; 1
// otherwise.
int playWholeAdventure(const Options& options) {
  AdventureDriver driver(options);
  return driver.run();
}

}  // namespace wholerun
