#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "services/run_object.h"
#include "ui/gui_collections.h"
#include "ui/gui_sound.h"
#include "ui/gui_widgets.h"
#include "ui/menu_page.h"
#include "ui/menu_pages.h"
#include "ui/name_entry.h"

namespace ui {

// Hit layers of the GUI: buttons, check boxes, slider knobs; a refresh also empties 2 and 16.
inline constexpr std::uint32_t LAYER_GUI_BUTTONS = 4;
inline constexpr std::uint32_t LAYER_GUI_CHECKBOXES = 8;
inline constexpr std::uint32_t LAYER_GUI_SLIDERS = 32;
inline constexpr std::uint32_t LAYERS_GUI_REFRESH = 2 | 4 | 8 | 16 | 32;

// The full-screen window controls ("_" and "X" in the top-right corner), owned by the GUI once made.
class tGUIWindowControls {
 public:
  virtual ~tGUIWindowControls() = default;
  // Registers the controls' hit shapes (their own layer, bit 31).
  virtual void refreshCollisionLayer() = 0;
  // Hover and click, once per GUI step while the display is full screen; a click on the controls
  // is taken from the GUI (takeLeftClick).
  virtual void update(tGUI& gui) = 0;
  virtual void draw() = 0;
};

// The GUI manager: 150 pages addressed by page id (0..149), the seven widget collections, the hover
// record, the sound bank, the name-entry key handler and the window controls. Every screen calls
// update once per logic step and Draw while drawing. Widgets answer the pointer only on the input
// page (CURRENTPAGE) and only once its fader alpha exceeds clickableAlphaLevel. Where widgets of
// one kind overlap, the one registered last (drawn on top) takes the pointer.
class tGUI {
 public:
  // Loads the widget pictures from the data archive; makes the pages.
  tGUI();
  ~tGUI();
  tGUI(const tGUI&) = delete;
  tGUI& operator=(const tGUI&) = delete;

  static constexpr int maxPages = kPageCount;

  std::vector<tMenuPage*> visiblePages;  // shown or fading out, in the order shown; each once
  std::uint8_t sliderHeld = 0;
  float clickableAlphaLevel = 0.75f;
  float highlightFadeSpeedUp = 0.1f;
  float highlightFadeSpeedDown = 0.05f;
  int CURRENTPAGE = 104;

  tGUIHeaders header;
  tGUIButtons button;
  tGUICheckBoxes checkBox;
  tGUITextBoxes textbox;
  tGUISliders slider;
  tGUILogos logo;
  tGUIWallpapers wallpaper;
  tGUIParser parser;
  std::unique_ptr<tGUIWindowControls> maximize;
  std::array<tMenuPage, maxPages> menupage;
  std::unique_ptr<tGUIKeyHandler> KEYHANDLER_NEWPLAYER;
  int playerListPtr = 0;
  std::unique_ptr<tGUISound> sound;

  // Services of other modules, each may be left unset.
  // The quit handling: answers the terminate event for the input page, last in every update.
  std::function<void(int page)> appTerminator;
  // The centre of the running level's border, where the HUD's Back to Map / Try Again meet (400
  // when unset).
  std::function<float()> levelBorderCentreX;
  // The title screen's isFullScreen, told when the options page resets its check boxes.
  std::function<void(std::uint8_t)> onOptionsFullScreen;
  // The running title screen's answer to the window's own close request: it leaves the game.
  std::function<void()> onWindowClose;

  // Plays one of the GUI's sounds through `sound` (when there is one).
  void playSound(GuiSound which, float volume = 1, float rate = 1);

  // The page with that id, or nullptr outside 0..149.
  tMenuPage* page(int id);
  tMenuPage* currentPage() { return page(CURRENTPAGE); }

  // The left button was clicked in this step and nothing has taken the click: every screen and
  // widget reads the step's click here, once update has read it from the platform.
  bool leftClicked() const { return mouseStatus[1] == 1; }
  // Takes this step's left click, so nothing after the taker sees it.
  void takeLeftClick() { mouseStatus[1] = 0; }
  // Forgets pending clicks: the platform's mouse state and this step's clicks.
  void mouseFlush();
  // Empties visiblePages (the pages in it become hidden) and the GUI's hit layers.
  void ResetGUI();
  // Player buttons of page 105 from the cached profiles, starting at playerListPtr; the buttons of
  // empty slots are disabled and hidden.
  void refreshPlayerNames();
  // Every visible page hidden at once: flags, highlights and faders to 0; visiblePages emptied.
  void hideAllPages();
  void resetGUIPages() { hideAllPages(); }
  // One fader step of every listed page; a page whose fade-out ended is unlisted.
  void updateFaders();
  // Esc queues the terminate event.
  void pauseKeyCheck();
  // The per-step update: hover, faders, Esc, clicks, widget ramps, window controls, slider drag,
  // name entry, quit handling.
  void update();
  // Rebuilds the GUI hit layers: emptied, then (full) the input page's widgets registered.
  void refreshCollisionLayer(bool full);
  // Makes every page's widgets (once).
  void buildMenuPages();
  // Draws every listed page but exceptPage, each widget at alpha x its page's fader alpha; then
  // resets colour, blend, alpha and scale.
  void Draw(float alpha, int exceptPage);
  // Fills the parser from the pointer; plays the rollover sound when the hovered widget changes.
  void hoverCheck();

  // Unique hit tags for new widgets.
  platform::HitTag nextTag(GadgetKind kind) { return static_cast<int>(kind) * kTagKindStride + ++tagSerial_; }

 private:
  void dragSlider();
  std::array<std::uint8_t, 3> mouseStatus{};  // [1] left, [2] right clicked in this step
  int tagSerial_ = 0;
  bool built_ = false;
};

// The game's GUI, made and owned by start-up.
inline app::RunObject<tGUI> gui{"The GUI"};

// The GUI's sound bank for the game (area 20, six channels).
std::unique_ptr<tGUISound> makeGuiSoundBank();

}  // namespace ui
