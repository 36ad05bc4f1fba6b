#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/run_object.h"
#include "help/help_highlight.h"
#include "platform/image.h"
#include "ui/parchment_text.h"
#include "ui/text_cutter.h"

namespace audio {
class tAudio;
}
namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
class tlEffect;
}  // namespace particles
namespace ui {
class tScreenFader;
}

namespace help {

inline constexpr int HELP_RELAXED_OFFSET = 90000;  // relaxed adventure play's variant of an event
inline constexpr int HELP_BUTTON_BASE = 2000;      // a screen's "?" button: 2000 + n, forced
inline constexpr int HELP_NOMOVES_FIRST = 900;     // 900..902
inline constexpr int HELP_SCENE_INTRO = 1001;
inline constexpr int HELP_SCENE_HINT = 2017;

// One message of the help file; the same instance is queued each time its id fires.
class tHelpText {
 public:
  int id = 0;
  std::string rawText;  // as in the file, before wrapping
  std::vector<ui::tTextLine> text;
  int casualOnly = 0;
  int Width = 0;
  int Height = 0;
  int shownAt = 0;
  int expiryTime = 0;  // in frameTimer ticks
  int faerie_mood = 0;
  std::uint8_t hasExpired = 0;
  float alpha = 0;
  std::uint8_t fadeDir = 0;  // 0 steady, 1 fading in, 2 fading out
};

// The bubble's layout: the text's left edge, the base line of the last line, the line pitch before
// scaling and the text scale. The hints are short notes, smaller than the parchment prose of
// ui/parchment_text.h in the same ink: capitals 8 pixels tall on a 15 pixel pitch.
inline constexpr float HELP_X = 85;
inline constexpr float HELP_Y = 580;
inline constexpr float HELP_SCALE = 0.25f;
inline constexpr float HELP_LINE_SPACING = 60;
// The bubble's opacity, a share of its message's: what lies behind it shows through, on every screen.
inline constexpr float HELP_BUBBLE_ALPHA = 0.8f;

// The nine-slice bubble around (x, y, w, h) with its tail: each piece a frame of the bubble picture
// stretched over a rectangle. The left edge is left out when h is below the border size.
std::vector<tFramePiece> bubblePieces(float x, float y, float w, float h);

struct tHelpRect {
  float x = 0, y = 0, w = 0, h = 0;
};

// Where a screen has the faerie stand: her feet (drawn at scale 0.5 with the bottom-centre handle),
// the bubble's left edge and the base line of its last text line, and the width its messages wrap
// at. The default is the bottom-left corner of the screen.
struct tHelpStance {
  float avatarX = 55, avatarY = 600;
  float bubbleX = HELP_X, bubbleBase = HELP_Y;
  int wrapWidth = 500;
  float textScale = HELP_SCALE;
};

// The part of the faerie's frame that her picture covers for a stance.
tHelpRect faerieBox(const tHelpStance& stance);
// The bubble of a message of `lines` lines, `width` wide, border and tail included.
tHelpRect bubbleBox(const tHelpStance& stance, std::size_t lines, int width);
// The most lines a message takes at a stance's wrap width and text scale.
using tLineCount = std::function<std::size_t(const tHelpStance&)>;
// What a screen's faerie keeps clear of: what the player reads or clicks beside the board, which
// neither she nor her bubble may cover; and the board, which she may not cover but her translucent
// bubble may lie over where no place keeps it off the board.
struct tKeepClear {
  std::vector<tHelpRect> readable;
  std::vector<tHelpRect> board;
};
// Where she stands for a screen's `keep` (the tallest bubble from `mostLines`; two lines when none
// is given): in the bottom-left corner of the screen, her bubble beside her above the bottom edge,
// where both stay clear of everything. Otherwise, where the side panel right of a board that reaches
// her corner's bubble has room, she stands right of the board with her bubble in the side panel
// above her. Otherwise she stands in her corner, her bubble over the board's cells; only where she
// would cover something there does she stand lower, her head in sight, her bubble in the bottom
// strip beside her.
tHelpStance stanceClearOf(const tKeepClear& keep, const tLineCount& mostLines = {});

// The faerie's hints: one message per help event id from "help/helpevents.bin", shown once per
// player (unless forced) in a bubble beside the faerie, with the highlight boxes of the event.
class tHelpSystem {
 public:
  tHelpSystem();
  ~tHelpSystem();
  tHelpSystem(const tHelpSystem&) = delete;
  tHelpSystem& operator=(const tHelpSystem&) = delete;

  float x = HELP_X;  // the bubble's left edge and last base line: the stance's
  float y = HELP_Y;
  float lineSpacing = HELP_LINE_SPACING;
  std::map<std::string, std::shared_ptr<tHelpText>> help;
  float scale = 0;
  std::vector<std::shared_ptr<tHelpText>> currentHelp;
  std::shared_ptr<ui::tScreenFader> fader;
  platform::ImagePtr imgBubble;
  platform::ImagePtr imgAvatar;
  int avatarFrame = 0;
  float avatarAlpha = 0;
  std::unique_ptr<tHelpHighlight> highlight;
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;
  std::shared_ptr<particles::tlEffect> avatarGlow;
  std::shared_ptr<audio::tAudio> sound;

  // A ready instance: the help file, the pictures, the highlight boxes and the help sound bank.
  static std::unique_ptr<tHelpSystem> Init();
  // The glow's particle manager and effects; once the display is open.
  void initParticles();
  // Binds a screen: its fader; the faerie back to the default stance; events show again.
  void setFader(std::shared_ptr<ui::tScreenFader> screenFader);
  // The screen's stance for the faerie; messages are wrapped again when its width differs.
  void setStance(const tHelpStance& where);
  const tHelpStance& stance() const { return stance_; }
  int fireEvent(int id, int force);
  // Fades every queued message out.
  void clearEvents();
  // At a level's end, where no hint about play is due any more: the queued messages fade out as
  // clearEvents does, and an event fired from then on shows nothing and is not recorded as shown,
  // until resumePlay or the next setFader. The notices told to the player stay and still show.
  void endPlay();
  // Play goes on after endPlay (a retry): events show again.
  void resumePlay();
  // Each step, a waiting notice (app::tellPlayer) is taken and shown as a message for kNoticeTicks,
  // its header and text together: screens that run the help system tell the player there.
  void Update();
  static constexpr int kNoticeTicks = 100;
  void Draw();

  void drawAvatar() const;
  // Draws the bubble around (bx, by, w, h) and records it as drawn.
  void drawBubble(float bx, float by, float w, float h, float alpha) const;
  // What the bubble frames for a message of `lines` lines, `width` wide: its text, from half a line
  // above the first line to the last base line.
  tHelpRect bubbleFrame(std::size_t lines, int width) const;
  // The bubble the tallest and the widest of the messages need where the bubble is drawn, border
  // and tail included.
  tHelpRect neededBubble() const;
  void loadGraphics();
  // Reads assetPrefix + "help/helpevents.bin"; a missing file leaves no messages.
  void loadHelp();
  // Adds the messages of the help file's lines: empty lines and lines of fewer than five fields
  // are skipped; a later line with the same id replaces the earlier one.
  void addHelpLines(const std::vector<std::string>& lines);
  int findHeight(const std::vector<ui::tTextLine>& lines, float textScale) const;
  static int findMaxWidth(const std::vector<ui::tTextLine>& lines, float textScale);

  // The most lines any message takes at `where`'s wrap width and text scale.
  std::size_t mostLines(const tHelpStance& where) const;
  // stanceClearOf with this system's messages.
  tHelpStance stanceClearOf(const tKeepClear& keep) const;

  // Whether the message of an id is a time-trial message (false for an id without message).
  bool isCasualOnly(const std::string& key) const;

 private:
  void wrapMessages(tHelpText& message) const;
  void tellWaitingNotice();
  tHelpStance stance_;
  bool playEnded_ = false;
};

// The help system of the run, made and owned by start-up.
inline app::RunObject<tHelpSystem> helpSystem{"The help system"};

// Fires event `id` on helpSystem; force 1 shows it even when seen before.
void fireHelp(int id, int force = 0);

// Makes a help system for its owner to install as helpSystem, and connects the candle's warning and
// the player's record to the installed one.
std::unique_ptr<tHelpSystem> createHelpSystem();
// Undoes those connections (before the owner releases the help system).
void disconnectHelpSystem();

}  // namespace help
