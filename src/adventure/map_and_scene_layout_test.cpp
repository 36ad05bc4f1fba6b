// What the player reads on the map's panels and in the scenes, through the harness: each piece is
// drawn alone on a cleared canvas by the screen's own code and measured by the pixels it inks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "adventure/cut_scene.h"
#include "adventure/dialog.h"
#include "adventure/inventory.h"
#include "adventure/overview_map.h"
#include "adventure/scene_solver.h"
#include "adventure/shop_screen.h"
#include "adventure/verb_sentences.h"
#include "app/game.h"
#include "services/game_stats.h"
#include "services/player.h"
#include "services/player_profiles.h"
#include "services/screens.h"
#include "app/screen_factory.h"
#include "app/sequence_services.h"
#include "app/startup.h"
#include "games/level_run_test_support.h"
#include "platform/display.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "ui/fader.h"
#include "ui/gui.h"
#include "ui/gui_collections.h"
#include "ui/gui_widgets.h"
#include "ui/menu_pages.h"

namespace adventure {
namespace {

struct Ink {
  int x0 = 800, y0 = 600, x1 = 0, y1 = 0;  // x1, y1 exclusive
  int pixels = 0;
  bool empty() const { return pixels == 0; }
};

int brightness(std::uint32_t argb) {
  return std::max(
      {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF), static_cast<int>(argb & 0xFF)});
}

// The pixels `draw` inks on a black canvas (above `floor` in their brightest channel), within
// rows rowFrom to rowTo.
Ink inkOf(const std::function<void()>& draw, int floor = 8, int rowFrom = 0, int rowTo = 600) {
  const auto state = platform::getDrawState();
  platform::setClearColor(0, 0, 0);
  platform::clearScreen();
  draw();
  platform::setDrawState(state);
  const platform::Pixmap frame = platform::captureCanvas();
  Ink ink;
  for (int y = std::max(0, rowFrom); y < std::min(frame.height(), rowTo); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      if (brightness(frame.pixel(x, y)) <= floor) continue;
      ink = {std::min(ink.x0, x), std::min(ink.y0, y), std::max(ink.x1, x + 1), std::max(ink.y1, y + 1),
             ink.pixels + 1};
    }
  }
  return ink;
}

void pressAt(float x, float y, bool down) {
  platform::injectMouseMove(x, y);
  platform::injectMouseButton(platform::MouseButton::Left, down);
}

class MapAndSceneLayout : public games::testing_support::LevelRunTest {
 protected:
  // The game's start-up with a new player at `level` holding 500 groats, then `run`, with `onFrame`
  // after every presented frame.
  void withPlayer(int level, const std::function<void(app::GameScreenFactory&, app::GameSequenceServices&)>& run,
                  const std::function<void(int)>& onFrame, int maxFrames) {
    platform::HarnessOptions options;
    options.maxFrames = maxFrames;
    options.onFrame = onFrame;
    platform::Harness harness(options);
    games::testing_support::StartedGame game(headlessRun());
    ASSERT_TRUE(app::playerProfiles().addPlayer("Reader"));
    app::currentPlayer->level = level;
    app::currentPlayer->groats = 500;
    try {
      run(game.factory, game.services);
    } catch (const platform::HarnessStop&) {
    }
  }

  // The map at `level`, its shop opened by the Spell Shop button; `steer` is called every frame from
  // half a second after that, with the frames counted from then.
  void inShop(int level, const std::function<void(tOverviewMap&, tShop&, int)>& steer) {
    std::shared_ptr<tOverviewMap> map;
    int start = -1;
    withPlayer(
        level,
        [&](app::GameScreenFactory&, app::GameSequenceServices&) {
          map = std::make_shared<tOverviewMap>();
          app::runningScreens().overviewMap = map;
          map->initialise();
          map->Play();
        },
        [&](int frame) {
          // From the first frame of the map's loop on.
          if (start < 0 && (!map || map->timing.SUticks == 0)) return;
          if (start < 0) start = frame;
          // Once the side panel has faded in: its Spell Shop button.
          const auto shopButton = ui::gui().button.find(ui::GADGET_SPELL_SHOP);
          const float bx = shopButton->x + shopButton->width * shopButton->scale / 2;
          if (frame == start + 30) pressAt(bx, shopButton->y, true);
          if (frame == start + 31) pressAt(bx, shopButton->y, false);
          if (frame >= start + 60) {
            ASSERT_EQ(map->MODE, MAPMODE_SHOP);
            steer(*map, *map->shop, frame - start - 60);
          }
        },
        2000);
    app::runningScreens().overviewMap.reset();
  }
};

// A potion's name floats beside the pointer over the grid of potions: on its plate it reads, and no
// stock count, frame or picture under it shows through its letters.
TEST_F(MapAndSceneLayout, TheShopsHoverLabelReadsOverTheGrid) {
  int checked = 0;
  inShop(1, [&](tOverviewMap& map, tShop& shop, int frame) {
    const int cell = frame / 40;
    if (cell >= SHOP_SPELLS) throw platform::HarnessStop();
    // The pointer on the potion's stock count, where the label falls over the counts of the row.
    if (frame % 40 == 0) platform::injectMouseMove(shop.cellX(cell) - 20, shop.cellY(cell) + 10);
    if (frame % 40 != 30) return;
    SCOPED_TRACE("potion " + std::to_string(cell));
    ASSERT_EQ(shop.mouseOver, cell) << "mode " << map.MODE << " pointer " << platform::mouseX() << ","
                                    << platform::mouseY();
    // The label alone (the groat pile drawn with it lies below the grid), then the whole frame.
    const int rowTo = 372;
    const Ink label = inkOf([&] { shop.drawOverGui(MAPMODE_SHOP); }, 8, 0, rowTo);
    ASSERT_FALSE(label.empty());
    const platform::Pixmap alone = platform::captureCanvas();
    inkOf([&] { map.drawScreen(); });
    const platform::Pixmap whole = platform::captureCanvas();
    int showingThrough = 0;
    for (int y = label.y0; y < label.y1; ++y) {
      for (int x = label.x0; x < label.x1; ++x) {
        // Wherever the label draws no letter, what lies under it stays dark.
        if (brightness(alone.pixel(x, y)) < 32 && brightness(whole.pixel(x, y)) > 110) ++showingThrough;
      }
    }
    EXPECT_EQ(showingThrough, 0) << "in the label's box (" << label.x0 << ", " << label.y0 << ")-(" << label.x1 << ", "
                                 << label.y1 << ")";
    ++checked;
  });
  EXPECT_EQ(checked, SHOP_SPELLS);
}

// With a potion picked, Buy and Sell stand below its panel, not over its frame.
TEST_F(MapAndSceneLayout, BuyAndSellStandClearOfThePickedPotionsPanel) {
  bool checked = false;
  inShop(1, [&](tOverviewMap&, tShop& shop, int frame) {
    if (frame == 0) pressAt(shop.cellX(5), shop.cellY(5), true);
    if (frame == 1) pressAt(shop.cellX(5), shop.cellY(5), false);
    if (frame < 60) return;
    ASSERT_EQ(shop.pickedItem, 5);
    const Ink panel = inkOf([&] { shop.drawSelectedItem(MAPMODE_SHOP); });
    ASSERT_FALSE(panel.empty());
    for (const int id : {ui::GADGET_BUY, ui::GADGET_SELL}) {
      SCOPED_TRACE(id);
      const auto button = ui::gui().button.find(id);
      ASSERT_TRUE(button && button->visible);
      const Ink drawn = inkOf([&] { button->Draw(1, ui::gui().button.img, false); });
      ASSERT_FALSE(drawn.empty());
      EXPECT_GE(drawn.y0, panel.y1) << "the button's top " << drawn.y0 << ", the panel's bottom " << panel.y1;
    }
    checked = true;
    throw platform::HarnessStop();
  });
  EXPECT_TRUE(checked);
}

// Scenes: the satchel's caption lies whole in the side panel, and the verb sentence that follows the
// pointer goes when the pointer leaves the window.
TEST_F(MapAndSceneLayout, TheScenesCaptionFitsItsPanelAndTheSentenceLeavesWithThePointer) {
  tSceneSolver solver;
  Ink caption;
  int sentenceIn = -1, sentenceOut = -1;
  int ready = -1;
  withPlayer(
      4,
      [](app::GameScreenFactory& factory, app::GameSequenceServices& services) {
        app::playScene(factory, services, "4.scene");
      },
      [&](int frame) {
        const auto scene = std::dynamic_pointer_cast<tcutScene>(app::runningScreens().cutScene);
        if (!scene) return;
        // The solver clicks the dialogue on until the player may act: the verbs are on, "Look at".
        if (ready < 0) {
          if (!tDialog::dialogueFinished || !scene->stringBuilder || scene->stringBuilder->mode != VERB_LOOKAT) {
            solver.onFrame();
            return;
          }
          ready = frame;
          platform::injectMouseMove(300, 250);
          platform::injectMouseButton(platform::MouseButton::Left, false);
          return;
        }
        const auto drawSentence = [&] { return inkOf([&] { scene->stringBuilder->drawString(*scene); }).pixels; };
        if (frame == ready + 10) {
          const auto box = ui::gui().textbox.find(201, true);
          ASSERT_TRUE(box);
          caption = inkOf([&] { box->Draw(1, ui::gui().textbox.img); });
          sentenceIn = drawSentence();
          platform::injectWindowEvent(platform::WindowEventKind::PointerLeave);
        }
        if (frame == ready + 20) {
          sentenceOut = drawSentence();
          throw platform::HarnessStop();
        }
      },
      3000);
  app::gameStats.display.mouseInWindow = 1;
  ASSERT_GE(ready, 0) << "the scene never let the player act";
  // The side panel runs from the scene's frame (x 680) to the screen's edge; a caption touching the
  // edge is cut off there.
  EXPECT_GE(caption.x0, 680);
  EXPECT_LT(caption.x1, 800);
  EXPECT_GT(sentenceIn, 0);
  EXPECT_EQ(sentenceOut, 0);
}

}  // namespace
}  // namespace adventure
