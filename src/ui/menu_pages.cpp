/*
 * Holds the widget table for every page and turns it into widgets. The table starts as a
 * compile-time array whose size and ascending page order are checked when compiling. A
 * function-local vector is copied from it on first use, and registerPageWidgets() inserts level
 * HUD rows into that vector in page order. tGUI::buildMenuPages() walks the finished table once
 * and hands each row to the GUI's collection for its kind. Registration must happen before the
 * build, because the build runs only once.
 */
#include "ui/menu_pages.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "services/globals.h"
#include "ui/gui.h"

namespace ui {
namespace {

using K = WidgetKind;

using page_rows::button;
using page_rows::help;
using page_rows::row;
using page_rows::textBox;

// Headers default to a width of 560 and scale 1, so most table rows give only page, id, text and
// position.
constexpr WidgetRow header(int page, int id, std::string_view text, float x, float y, float width = 560,
                           float scale = 1) {
  return row(page, K::Header, id, text, x, y, width, scale);
}
constexpr WidgetRow textButton(int page, int id, std::string_view text, float x, float y, float width, float scale) {
  return row(page, K::TextButton, id, text, x, y, width, scale);
}
constexpr WidgetRow textOnly(int page, int id, std::string_view text, float x, float y, float width, float scale,
                             int justify) {
  return row(page, K::TextOnly, id, text, x, y, width, scale, justify);
}
// Check boxes take no width. The justify field carries the side of the text, and value carries the
// starting state.
constexpr WidgetRow checkBox(int page, int id, std::string_view text, float x, float y, int state, int textPos,
                             float scale) {
  return row(page, K::CheckBox, id, text, x, y, 0, scale, textPos, state);
}
// Every volume slider spans 0 (the row default) to 10, starts at 5, is 250 wide at scale 0.6, and
// names the text box that shows its value.
constexpr WidgetRow volumeSlider(int page, int id, std::string_view text, float x, float y, int linked) {
  WidgetRow r = row(page, K::Slider, id, text, x, y, 250, 0.6f, 0, 5);
  r.high = 10;
  r.linked = linked;
  return r;
}
// Logos carry no text; previews carry the image file and are always drawn at half scale.
constexpr WidgetRow logo(int page, int id, float x, float y, float scale) {
  return row(page, K::Logo, id, {}, x, y, 0, scale);
}
constexpr WidgetRow preview(int page, int id, std::string_view file, float x, float y) {
  WidgetRow r = row(page, K::Wallpaper, id, {}, x, y, 0, 0.5f);
  r.file = file;
  return r;
}

constexpr int L = 0, C = 1, R = 2;  // justification

// The line under a choice that says what it is: body-text size (capitals of about 11 pixels).
constexpr float kSubtitle = 0.9f;

// Slot k (0 to 5) becomes button 104 + k at y 180 + 45k, so slot 2 sits at y 270. An index past 5
// reads beyond the names.
constexpr WidgetRow playerButton(int k) {
  constexpr std::string_view names[] = {"Player 1", "Player 2", "Player 3", "Player 4", "Player 5", "Player 6"};
  return button(105, 104 + k, names[k], 340, 180 + 45.0f * k, 220, 0.75f);
}
// Each delete button sits at x 445, 10 pixels above its player button (170 + 45k against 180 +
// 45k), and uses id 110 + k.
constexpr WidgetRow deleteButton(int k) { return button(105, 110 + k, "#", 445, 170 + 45.0f * k, 2, 0.5f); }
// Credit lines all go on page 110 at subtitle size with no width.
constexpr WidgetRow credit(int id, std::string_view text, float x, float y, int justify) {
  return textOnly(110, id, text, x, y, 0, kSubtitle, justify);
}

// The rows of a page stay in the order given, and that order is the order the widgets are added.
// The pages must ascend, as checked below.
constexpr std::array kTable = {
    // 1: the world map's side panel, inventory and spell shop.
    button(1, 23, "Map", 720, 455, 120, 0.6f),
    button(1, 21, "Spell Shop", 720, 490, 120, 0.6f),
    button(1, 22, "Inventory", 720, 525, 120, 0.6f),
    button(1, 19, "Options", 720, 565, 80, 0.6f),
    // Buy and Sell stand under the picked potion's panel (it reaches down to y 280).
    button(1, 24, "Buy for 9999", 377, 305, 140, 0.7f),
    button(1, 25, "Sell for 9999", 377, 345, 140, 0.6f),
    textBox(1, 26, "", 377, 140, 175, 0.6f, C),
    textBox(1, 27, "Items for Sale", 170, 80, 300, 0.6f, C),
    textBox(1, 28, "", 377, 400, 100, 0.8f, R),
    textBox(1, 29, "", 400, 420, 300, 0.75f, C),
    // 2-10 and 12: the level HUDs, which each level kind registers.
    // 11: cut-scene verbs; 206 (the verb sentence) is hidden once added.
    // The satchel's caption fits the side panel (x 680 to 800) with both ends.
    textBox(11, 201, "Inventory", 737, 115, 110, 0.6f, C),
    button(11, 202, "Look at", 707, 40, 50, 0.6f),
    button(11, 203, "Attack", 768, 40, 50, 0.6f),
    button(11, 204, "Use", 707, 75, 50, 0.6f),
    button(11, 205, "Give", 768, 75, 50, 0.6f),
    help(11, 207),
    textOnly(11, 206, "", 340, 580, 620, 1, C),
    // 15: adventure mode.
    header(15, 690, "Select Adventure Mode", 340, 60),
    button(15, 691, "Timed Mode", 340, 200, 200, 1),
    textOnly(15, 693, "Regular game mode with time limits", 340, 240, 200, kSubtitle, C),
    button(15, 692, "Relaxed Mode", 340, 300, 200, 1),
    textOnly(15, 694, "Play without time limits", 340, 340, 200, kSubtitle, C),
    button(15, 695, "Cancel", 340, 420, 60, 1),
    // 20: the intro; 21: the end sequence.
    button(20, 701, "Skip", 740, 550, 75, 0.8f),
    checkBox(20, 702, "Always show this at startup", 770, 585, 0, 0, kSubtitle * 0.4f / 0.6f),
    button(21, 705, "Skip", 740, 570, 75, 0.8f),
    // 100: title.
    header(100, 560, "Welcome back, Player.", 340, 155),
    textButton(100, 561, "(If this isn't you, click here!)", 340, 225, 170, 0.8f),
    button(100, 562, "Play", 340, 300, 200, 1),
    button(100, 564, "Game Options", 340, 360, 200, 0.8f),
    button(100, 566, "Credits", 340, 410, 200, 0.8f),
    button(100, 567, "Bonus Extras", 340, 460, 200, 0.8f),
    button(100, 569, "Exit Game", 340, 530, 200, 0.8f),
    logo(100, 565, 340, 80, 0.75f),
    // 101: quit.
    header(101, 570, "Really leave Quillhaven?", 340, 60),
    button(101, 571, "Yes", 240, 300, 60, 1),
    button(101, 572, "No", 440, 300, 60, 1),
    // 102: options.
    header(102, 580, "Game Options", 340, 60),
    button(102, 589, "OK", 340, 450, 200, 1),
    checkBox(102, 583, "Title sequence at startup", 445, 330, 0, 0, 0.6f),
    checkBox(102, 584, "Fullscreen", 445, 375, 0, 0, 0.6f),
    volumeSlider(102, 641, "Effects Volume", 280, 220, 642),
    textBox(102, 642, "", 500, 220, 20, 0.8f, C),
    volumeSlider(102, 643, "Music Volume", 280, 280, 644),
    textBox(102, 644, "", 500, 280, 20, 0.8f, C),
    // 104: new player.
    header(104, 590, "Create a New Player", 340, 60),
    textOnly(104, 591, "Type your name:", 340, 230, 280, 1, C),
    textBox(104, 592, "", 340, 270, 280, 1, C),
    textOnly(104, 593, "", 340, 310, 280, 1, C),
    button(104, 594, "OK", 340, 380, 200, 1),
    button(104, 595, "Cancel", 340, 440, 200, 1),
    // 105: choose player. The delete buttons come after the player buttons, so they lie on top.
    header(105, 600, "Choose a Player", 340, 60),
    button(105, 601, "<", 200, 245, 2, 0.85f),
    button(105, 602, ">", 200, 335, 2, 0.85f),
    button(105, 603, "Create New Player", 340, 470, 160, 1),
    playerButton(0),
    playerButton(1),
    playerButton(2),
    playerButton(3),
    playerButton(4),
    playerButton(5),
    deleteButton(0),
    deleteButton(1),
    deleteButton(2),
    deleteButton(3),
    deleteButton(4),
    deleteButton(5),
    // 106: delete player.
    header(106, 620, "Confirm Delete Player", 340, 60),
    textOnly(106, 621, "", 340, 200, 0, 1, C),
    textOnly(106, 622, "", 340, 230, 0, 0.75f, C),
    button(106, 623, "Yes", 240, 300, 60, 1),
    button(106, 624, "No", 440, 300, 60, 1),
    // 107: play adventure.
    header(107, 630, "Play Adventure Game", 340, 60),
    button(107, 632, "Continue Saved Game", 340, 240, 200, 1),
    button(107, 633, "Start From the Beginning", 340, 300, 240, 0.75f),
    textOnly(107, 631, "", 340, 330, 100, 0.75f, C),
    button(107, 634, "Cancel", 340, 420, 60, 1),
    // 109: restart adventure.
    header(109, 680, "Really start a new adventure?", 340, 60),
    textOnly(109, 681, "", 340, 360, 100, 0.75f, C),
    button(109, 682, "Yes", 240, 300, 60, 1),
    button(109, 683, "No", 440, 300, 60, 1),
    // 110: credits. The two 757 boxes get their texts when the pages are built.
    header(110, 740, "Credits", 340, 60),
    credit(741, "Design & Programming", 170, 150, L),
    credit(743, "Graphics", 170, 180, L),
    credit(745, "Sound", 170, 210, L),
    credit(747, "Music", 170, 240, L),
    credit(749, "Quality Assurance", 170, 270, L),
    credit(742, "Tamsin Greaves", 530, 150, R),
    credit(744, "Odo Vantreece", 530, 180, R),
    credit(746, "Perrin Lusk", 530, 210, R),
    credit(748, "Ysolde Marrow", 530, 240, R),
    credit(750, "Corwen Hatch", 530, 270, R),
    credit(751, "Idony Fairweather", 530, 290, R),
    credit(752, "Bram Tulliver", 530, 310, R),
    credit(753, "Maudie Quennell", 530, 330, R),
    credit(754, "Elric Stowe", 530, 350, R),
    credit(755, "Nell Ashgrove", 530, 370, R),
    credit(756, "Piers Wendle", 530, 390, R),
    // The small print at the size of the subtitles: the notice in three lines at the left, the
    // version lines at the right, all above the frame's bottom edge.
    textOnly(110, 757, "", 775, 558, 0, kSubtitle, R),
    textOnly(110, 757, "", 775, 576, 0, kSubtitle, R),
    textOnly(110, 758, "Quillhaven: Glimmerlore is free software under the GNU GPL, version 3 or later.", 25, 540, 0,
             kSubtitle, L),
    textOnly(110, 759, "This software uses the OpenAL library.", 25, 558, 0, kSubtitle, L),
    textOnly(110, 759, "OpenAL is used under the terms of the GNU LGPL.", 25, 576, 0, kSubtitle, L),
    button(110, 760, "OK", 340, 500, 60, 1),
    // 111: pause.
    header(111, 670, "Game Paused", 400, 60),
    volumeSlider(111, 646, "Effects Volume", 340, 220, 647),
    textBox(111, 647, "", 560, 220, 20, 0.8f, C),
    volumeSlider(111, 648, "Music Volume", 340, 280, 649),
    textBox(111, 649, "", 560, 280, 20, 0.8f, C),
    button(111, 650, "Exit Game", 300, 420, 150, 0.8f),
    button(111, 651, "Continue", 500, 420, 150, 0.8f),
    // 120: game mode.
    header(120, 720, "Select Game Mode", 340, 60),
    button(120, 723, "Adventure", 340, 200, 280, 1),
    textOnly(120, 724, "Journey to save the land of Vellmark from the forces of evil", 340, 240, 100, kSubtitle, C),
    button(120, 721, "Time Trial", 340, 300, 280, 1),
    textOnly(120, 722, "Play against the clock to improve your ranking", 340, 340, 100, kSubtitle, C),
    button(120, 725, "Cancel", 340, 420, 60, 1),
    // 121: the trophy room's panel.
    textBox(121, 730, "", 700, 65, 180, 0.8f, C),
    textBox(121, 731, "Award", 700, 355, 140, 0.8f, C),
    textBox(121, 732, "", 300, 60, 350, 0.7f, C),
    button(121, 733, "Play", 700, 280, 190, 0.8f),
    button(121, 734, "Back", 700, 560, 190, 0.8f),
    // 125: extras.
    header(125, 770, "Extras & Desktop Backgrounds", 340, 60),
    preview(125, 771, "paper1.png", 145, 190),
    button(125, 772, "Set as Background", 145, 260, 140, 0.65f),
    preview(125, 773, "paper2.png", 275, 190),
    button(125, 774, "Set as Background", 275, 260, 140, 0.65f),
    preview(125, 775, "paper3.png", 145, 340),
    button(125, 776, "Set as Background", 145, 410, 140, 0.65f),
    preview(125, 777, "paper4.png", 275, 340),
    button(125, 778, "Set as Background", 275, 410, 140, 0.65f),
    button(125, 779, "Replay End Sequence", 500, 340, 200, 0.8f),
    button(125, 780, "Back", 500, 410, 150, 0.8f),
    // 126: the wallpaper message.
    header(126, 781, "Change Desktop Background", 340, 60),
    textOnly(126, 782, "", 340, 240, 0, 0.75f, C),
    button(126, 783, "OK", 340, 420, 60, 1),
};
// Adding or removing a row means changing this count too, or the build stops.
static_assert(kTable.size() == 136, "every widget of the page table, one row each");

// Checked at compile time because registerPageWidgets() finds its insertion point by binary search
// over the page ids, which needs them sorted.
constexpr bool pagesAscend() {
  for (std::size_t i = 1; i < kTable.size(); ++i) {
    if (kTable[i].page < kTable[i - 1].page) return false;
  }
  return true;
}
static_assert(pagesAscend(), "the table adds pages in ascending order");

// The table with the registered rows, pages ascending.
std::vector<WidgetRow>& pageRows() {
  // The copy is made on the first call only. Inserts by registerPageWidgets() land in this same
  // vector, so every later call sees them.
  static std::vector<WidgetRow> rows(kTable.begin(), kTable.end());
  return rows;
}

}  // namespace

void registerPageWidgets(std::span<const WidgetRow> rows) {
  std::vector<WidgetRow>& all = pageRows();
  std::vector<int> pages;
  // Collects each distinct page once, in the order it first appears in the rows.
  for (const WidgetRow& r : rows)
    if (std::find(pages.begin(), pages.end(), r.page) == pages.end()) pages.push_back(r.page);
  for (const int page : pages) {
    // Every page is checked before any insert, so a page outside 0 to 149 throws while the table
    // is still unchanged.
    if (page < 0 || page >= kPageCount) {
      throw std::invalid_argument("page " + std::to_string(page) + " is past the pages there are (0 to " +
                                  std::to_string(kPageCount - 1) + ")");
    }
  }
  for (const int page : pages) {
    const auto onPage = [page](const WidgetRow& r) { return r.page == page; };
    std::vector<WidgetRow> given, known;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(given), onPage);
    std::copy_if(all.begin(), all.end(), std::back_inserter(known), onPage);
    // The comparison covers every field and compares text and file by content, so registering an
    // identical row list for a page a second time is a no-op.
    if (known == given) continue;  // the same rows registered again
    // Any other rows for a page the table already has throw, with the first known and first given
    // texts in the message; given is never empty, since the page came from rows.
    if (!known.empty()) {
      throw std::invalid_argument("page " + std::to_string(page) + " already has its widgets (\"" +
                                  std::string(known.front().text) + "\" among them); \"" +
                                  std::string(given.front().text) + "\" needs a page of its own");
    }
    // Inserts before the first row with a higher page. Registering page 2 when pages 1 and 11
    // exist puts its rows just before the first page-11 row, so pages keep ascending.
    const auto after =
        std::upper_bound(all.begin(), all.end(), page, [](int p, const WidgetRow& other) { return p < other.page; });
    all.insert(after, given.begin(), given.end());
  }
}

// The span views the shared vector; a later registration may reallocate it, so take the span after
// all registration is done.
std::span<const WidgetRow> menuPageTable() { return pageRows(); }

void tGUI::buildMenuPages() {
  // The flag makes the build run once; rows registered after this are never turned into widgets.
  if (built_) return;
  built_ = true;
  for (const WidgetRow& r : menuPageTable()) {
    switch (r.kind) {
      case K::Header:
        header.add(r.page, r.id, r.x, r.y, static_cast<int>(r.width), r.text, r.scale);
        break;
      case K::Button:
      case K::TextButton:
        // Buttons and text buttons share one add call, and the final flag tells the text-only
        // style apart. Text boxes and text-only boxes below work the same way.
        button.add(r.page, r.id, r.x, r.y, r.width, r.text, r.scale, r.kind == K::TextButton);
        break;
      case K::TextBox:
      case K::TextOnly: {
        auto box = textbox.add(r.page, r.id, r.x, r.y, r.width, r.text, r.scale, r.kind == K::TextOnly, r.justify);
        // The name entry box gets the key handler that setInitialStates turns on when the
        // new-player page is shown.
        if (r.id == GADGET_NAME_ENTRY) KEYHANDLER_NEWPLAYER = tGUIKeyHandler::Init(box, "", 12, r.page);
        // The cut scene's verb sentence starts hidden.
        if (r.id == 206) box->visible = 0;
        break;
      }
      case K::CheckBox:
        checkBox.add(r.page, r.id, r.x, r.y, r.text, r.value, r.justify, r.scale);
        break;
      case K::Slider:
        // The slider gets its range and starting value, the side of its text from justify, and the
        // id of the text box that shows its value.
        slider.add(r.page, r.id, r.x, r.y, static_cast<int>(r.width), r.low, r.high, r.value, r.text, r.justify,
                   r.linked, r.scale);
        break;
      case K::Logo:
        logo.add(r.page, r.id, r.x, r.y, r.scale);
        break;
      case K::Wallpaper:
        wallpaper.add(r.page, r.id, r.x, r.y, r.file, r.scale);
        break;
    }
  }
  // The credits' two version lines (both gadget 757).
  const std::string versions[] = {"Software version: " + std::string(app::versionString()),
                                  "Renderer: " + app::globals().graphicsDriverName};
  int k = 0;
  // The first two credits text boxes with id 757, in list order, get the software version and then
  // the renderer. Any further 757 box keeps its text.
  for (auto& t : menupage[PAGE_CREDITS].list.textboxes) {
    if (t->gadgetID == 757 && k < 2) t->text = versions[k++];
  }
}

}  // namespace ui
