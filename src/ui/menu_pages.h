#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace ui {

// The pages there are: ids 0 to kPageCount - 1.
inline constexpr int kPageCount = 150;

// Page ids.
inline constexpr int PAGE_MAP = 1;
inline constexpr int PAGE_MATCHTHREE = 2;
inline constexpr int PAGE_GEARS = 3;
inline constexpr int PAGE_TUBES = 4;
inline constexpr int PAGE_JIGSAW = 5;
inline constexpr int PAGE_PAIRS = 6;
inline constexpr int PAGE_CURSE = 7;
inline constexpr int PAGE_ZODIAC = 8;
inline constexpr int PAGE_SOLITAIRE = 9;
inline constexpr int PAGE_MIRRORS = 10;
inline constexpr int PAGE_CUTSCENE = 11;
inline constexpr int PAGE_AMULETS = 12;
inline constexpr int PAGE_ADVENTUREMODE = 15;
inline constexpr int PAGE_INTRO = 20;
inline constexpr int PAGE_SCENESKIP = 21;
inline constexpr int PAGE_TITLE = 100;
inline constexpr int PAGE_QUIT = 101;
inline constexpr int PAGE_OPTIONS = 102;
inline constexpr int PAGE_NEWPLAYER = 104;
inline constexpr int PAGE_CHOOSEPLAYER = 105;
inline constexpr int PAGE_DELETEPLAYER = 106;
inline constexpr int PAGE_PLAYADVENTURE = 107;
inline constexpr int PAGE_RESTARTADVENTURE = 109;
inline constexpr int PAGE_CREDITS = 110;
inline constexpr int PAGE_PAUSED = 111;
inline constexpr int PAGE_GAMEMODE = 120;
inline constexpr int PAGE_TIMETRIAL = 121;
inline constexpr int PAGE_EXTRAS = 125;
inline constexpr int PAGE_WALLPAPERSET = 126;

// Gadget ids other modules name.
inline constexpr int GADGET_GROAT_COUNT = 11;
inline constexpr int GADGET_RESTART = 13;
inline constexpr int GADGET_MAP_OPTIONS = 19;
inline constexpr int GADGET_SPELL_SHOP = 21;
inline constexpr int GADGET_INVENTORY = 22;
inline constexpr int GADGET_MAP = 23;
inline constexpr int GADGET_BUY = 24;
inline constexpr int GADGET_SELL = 25;
inline constexpr int GADGET_ITEM_DESCRIPTION = 26;
inline constexpr int GADGET_STOCK_LIST = 27;
inline constexpr int GADGET_GROATS = 28;
inline constexpr int GADGET_ITEMS_HELD = 29;
inline constexpr int GADGET_TUBES_START = 42;
inline constexpr int GADGET_WANDS_TEXT = 71;
inline constexpr int GADGET_RETRY = 120;
inline constexpr int GADGET_BACK_TO_MAP = 121;
inline constexpr int GADGET_WELCOME = 560;
inline constexpr int GADGET_NOT_YOU = 561;
inline constexpr int GADGET_PLAY = 562;
inline constexpr int GADGET_OPTIONS = 564;
inline constexpr int GADGET_LOGO = 565;
inline constexpr int GADGET_CREDITS = 566;
inline constexpr int GADGET_EXTRAS = 567;
inline constexpr int GADGET_EXIT = 569;
inline constexpr int GADGET_QUIT_YES = 571;
inline constexpr int GADGET_QUIT_NO = 572;
inline constexpr int GADGET_SHOW_INTRO = 583;
inline constexpr int GADGET_FULLSCREEN = 584;
inline constexpr int GADGET_OPTIONS_OK = 589;
inline constexpr int GADGET_NAME_ENTRY = 592;
inline constexpr int GADGET_NAME_MESSAGE = 593;
inline constexpr int GADGET_NEWPLAYER_OK = 594;
inline constexpr int GADGET_NEWPLAYER_CANCEL = 595;
inline constexpr int GADGET_PLAYERS_UP = 601;
inline constexpr int GADGET_PLAYERS_DOWN = 602;
inline constexpr int GADGET_CREATE_PLAYER = 603;
inline constexpr int GADGET_DELETE_YES = 623;
inline constexpr int GADGET_DELETE_NO = 624;
inline constexpr int GADGET_CONTINUE_ADVENTURE = 632;
inline constexpr int GADGET_NEW_ADVENTURE = 633;
inline constexpr int GADGET_ADVENTURE_CANCEL = 634;
inline constexpr int GADGET_EFFECTS_VOLUME = 641;
inline constexpr int GADGET_MUSIC_VOLUME = 643;
inline constexpr int GADGET_PAUSE_EFFECTS_VOLUME = 646;
inline constexpr int GADGET_PAUSE_MUSIC_VOLUME = 648;
inline constexpr int GADGET_PAUSE_EXIT = 650;
inline constexpr int GADGET_PAUSE_CONTINUE = 651;
inline constexpr int GADGET_RESTART_YES = 682;
inline constexpr int GADGET_RESTART_NO = 683;
inline constexpr int GADGET_TIMED_MODE = 691;
inline constexpr int GADGET_RELAXED_MODE = 692;
inline constexpr int GADGET_ADVENTUREMODE_CANCEL = 695;
inline constexpr int GADGET_INTRO_SKIP = 701;
inline constexpr int GADGET_INTRO_ALWAYS = 702;
inline constexpr int GADGET_ENDING_SKIP = 705;
inline constexpr int GADGET_MODE_TIMETRIAL = 721;
inline constexpr int GADGET_MODE_ADVENTURE = 723;
inline constexpr int GADGET_GAMEMODE_CANCEL = 725;
inline constexpr int GADGET_CREDITS_OK = 760;
inline constexpr int GADGET_SET_WALLPAPER_1 = 772;
inline constexpr int GADGET_SET_WALLPAPER_2 = 774;
inline constexpr int GADGET_SET_WALLPAPER_3 = 776;
inline constexpr int GADGET_SET_WALLPAPER_4 = 778;
inline constexpr int GADGET_REPLAY_ENDING = 779;
inline constexpr int GADGET_EXTRAS_BACK = 780;
inline constexpr int GADGET_WALLPAPER_OK = 783;
inline constexpr int GADGET_TIMER_TEXT = 16384;

// One widget of the page table.
enum class WidgetKind : std::uint8_t {
  Header,
  Button,
  TextButton,
  TextBox,
  TextOnly,
  CheckBox,
  Slider,
  Logo,
  Wallpaper
};

struct WidgetRow {
  int page = 0;
  WidgetKind kind = WidgetKind::Button;
  int id = 0;
  std::string_view text;
  float x = 0;
  float y = 0;
  float width = 0;
  float scale = 1;
  int justify = 0;  // text boxes: 0 left, 1 centre, 2 right; check boxes and sliders: text side
  int value = 0;    // check boxes: state; sliders: value
  int low = 0;      // sliders
  int high = 0;
  int linked = 0;         // sliders: the text box showing the value
  std::string_view file;  // wallpaper previews

  constexpr bool operator==(const WidgetRow&) const = default;
};

// Every widget of every page, pages ascending, widgets in the order they are added: the table's and
// the registered ones.
std::span<const WidgetRow> menuPageTable();

// Adds widgets to the table before the pages are built: each level kind's HUD page, which its row
// lists (registered at start-up). Each page of `rows` must be new to the table; the same rows again
// add nothing, and any other rows on a page the table has, or rows past the last page, throw
// std::invalid_argument naming the page.
void registerPageWidgets(std::span<const WidgetRow> rows);

// Rows of the table.
namespace page_rows {

constexpr WidgetRow row(int page, WidgetKind kind, int id, std::string_view text, float x, float y, float width,
                        float scale, int justify = 0, int value = 0) {
  WidgetRow r;
  r.page = page;
  r.kind = kind;
  r.id = id;
  r.text = text;
  r.x = x;
  r.y = y;
  r.width = width;
  r.scale = scale;
  r.justify = justify;
  r.value = value;
  return r;
}
constexpr WidgetRow button(int page, int id, std::string_view text, float x, float y, float width, float scale) {
  return row(page, WidgetKind::Button, id, text, x, y, width, scale);
}
// justify: 0 left, 1 centre, 2 right.
constexpr WidgetRow textBox(int page, int id, std::string_view text, float x, float y, float width, float scale,
                            int justify) {
  return row(page, WidgetKind::TextBox, id, text, x, y, width, scale, justify);
}

// The level HUD pages' shared widgets: the "?", Back to Map and Try Again, the clock.
constexpr WidgetRow help(int page, int id) { return button(page, id, "?", 30, 60, 10, 0.5f); }
constexpr WidgetRow backToMap(int page) {
  return button(page, GADGET_BACK_TO_MAP, "Back to Map", 250, 400, 100, 0.75f);
}
constexpr WidgetRow tryAgain(int page) { return button(page, GADGET_RETRY, "Try Again", 430, 400, 100, 0.75f); }
constexpr WidgetRow clock(int page) { return textBox(page, GADGET_TIMER_TEXT, "", 735, 580, 100, 0.75f, 2); }

}  // namespace page_rows

}  // namespace ui
