/*
 * Runs a cut scene's dialogue through static state shared by every tDialog, so only one dialogue
 * runs at a time. Phrases wait in phraseQueue; post-dialogue phrases wait in postDialogueQueue
 * until queueStoredPhrases appends them. Each step, Update is given whether the player clicked: it
 * dismisses or advances the shown phrase. showNextParagraph pops phrases, runs the command ones
 * through doAction, and stops at the first one that is to be spoken. Draw puts that phrase in a
 * speech bubble beside its speaker; Init must run first so the queues and bubble are fresh.
 */
#include "adventure/dialog.h"

#include <algorithm>

#include "adventure/cut_scene.h"
#include "adventure/inventory.h"
#include "adventure/verb_sentences.h"
#include "services/globals.h"
#include "help/help_system.h"
#include "level/weather.h"
#include "platform/display.h"
#include "platform/text.h"
#include "ui/background_image.h"
#include "ui/bitmap_font.h"
#include "ui/fader.h"

namespace adventure {

std::deque<std::shared_ptr<tDialog>> tDialog::phraseQueue;
std::deque<std::shared_ptr<tDialog>> tDialog::postDialogueQueue;
std::shared_ptr<tDialog> tDialog::currentPhrase;
// Set to 1 by Update once the queue runs dry with nothing shown; only Init clears it.
std::uint8_t tDialog::dialogueFinished = 0;
std::uint8_t tDialog::sceneCanEnd = 0;
std::shared_ptr<ui::tScreenFader> tDialog::dialogueFader;
std::shared_ptr<tSpeechBubble> tDialog::dialogueBubble;

namespace {

// Width handed to chopText, at dialogueTextScale, when a phrase is wrapped.
constexpr int kWrapWidth = 550;
constexpr int kLineHeight = ui::kParchmentLinePitch;

// A view or slot number of a command (1 or 2) as a slot index, or -1.
int slotOf(const std::string& argument) {
  // "1" gives 0 and "2" gives 1; "0", "3" or text give -1, which every caller ignores.
  const int n = platform::stringToInt(argument);
  return n == 1 || n == 2 ? n - 1 : -1;
}

std::shared_ptr<ui::tBackgroundImage> backgroundFrom(const std::shared_ptr<platform::Pixmap>& pixmap) {
  return pixmap ? ui::tBackgroundImage::loadBKGFromExistingPixmap(*pixmap, platform::ImageFlags::Default) : nullptr;
}

// Turns rain, fog and snow to the camera of the view.
void aimWeather(level::tWeather& weather, int view) {
  // View 0 gets rain at 95 and fog wind 180; view 1 mirrors these with 85 and 0. Snow takes the
  // fog's wind only when both exist, and each effect is re-randomised with its new settings.
  if (weather.rain) weather.rain->rainAngle = view == 0 ? 95 : 85;
  if (weather.fog) weather.fog->globalWindDirection = view == 0 ? 180 : 0;
  if (weather.snow && weather.fog) {
    weather.snow->windDirection = weather.fog->globalWindDirection;
    weather.snow->windSpeed = weather.fog->globalWindSpeed;
  }
  if (weather.fog) weather.fog->randomise();
  if (weather.snow) weather.snow->randomise();
  if (weather.rain) weather.rain->randomise();
}

}  // namespace

// The strip supplies frames 0 to 10: four corners, the two tail cells, the top edge, the other
// three edges and the centre.
tSpeechBubble::tSpeechBubble()
    : img(platform::loadImageStrip(std::string(app::assetPrefix) + "graphics/speechbubble.png", 64, 64, 0, 11)) {}

// x, y, w and h give the inner text area; corners and tail cells are drawn scaled and outside it,
// through their handles. Edges and centre are stretched to fit between them. flipped moves the
// tail from the left of the top edge to its right.
void tSpeechBubble::Draw(int x, int y, int w, int h, float scale, float alpha, bool flipped) const {
  if (!img) return;
  const platform::DrawStateScope drawState;
  platform::setDrawAlpha(alpha);
  platform::setDrawRotation(0);
  platform::setDrawColor(255, 245, 225);
  platform::setBlendMode(platform::BlendMode::Alpha);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Screen size of one scaled cell, which the edge strips use because they are drawn at scale 1.
  const float c = 64 * scale;
  platform::setDrawScale(scale, scale);
  auto cell = [&](int frame, float hx, float hy, float px, float py) {
    platform::setImageHandle(img, hx, hy);
    platform::drawImage(img, px, py, frame);
  };
  cell(0, 64, 64, fx, fy);
  // The top-right corner is drawn for a flipped bubble too, beside its tail, so its rim stays whole.
  cell(4, 0, 64, fx + fw, fy);
  if (!flipped) {
    cell(1, 0, 64, fx, fy);
  } else {
    cell(2, 64, 64, fx + fw, fy);
  }
  cell(8, 64, 0, fx, fy + fh);
  cell(10, 0, 0, fx + fw, fy + fh);
  platform::setDrawScale(1, 1);
  platform::setImageHandle(img, 0, 0);
  // The top edge skips the cell the tail occupies: it starts after the tail when unflipped and
  // stops before it when flipped.
  platform::drawImageRect(img, flipped ? fx : fx + c, fy - c, fw - c, c, 3);
  platform::drawImageRect(img, fx, fy + fh, fw, c, 9);
  platform::drawImageRect(img, fx - c, fy, c, fh, 5);
  platform::drawImageRect(img, fx + fw, fy, c, fh, 7);
  platform::drawImageRect(img, fx, fy, fw, fh, 6);
}

// Clears both queues and the flags and makes a new bubble; dialogueFader is left as it is.
void tDialog::Init() {
  dialogueBubble = std::make_shared<tSpeechBubble>();
  phraseQueue.clear();
  postDialogueQueue.clear();
  dialogueFinished = 0;
  sceneCanEnd = 0;
  currentPhrase.reset();
}

// Wraps the text once, here; rawText keeps the unwrapped words for doAction's arguments.
std::shared_ptr<tDialog> tDialog::make(const std::string& speaker, const std::string& phraseText,
                                       std::uint8_t clickIcon) {
  auto phrase = std::make_shared<tDialog>();
  phrase->characterID = speaker;
  phrase->rawText = phraseText;
  phrase->text = ui::tTextCutter::chopText(phraseText, kWrapWidth, dialogueTextScale);
  phrase->showMouseClickIcon = clickIcon;
  return phrase;
}

void tDialog::addPhrase(const std::string& speaker, const std::string& phraseText, std::uint8_t clickIcon) {
  phraseQueue.push_back(make(speaker, phraseText, clickIcon));
}

void tDialog::storePostDialogPhrase(const std::string& speaker, const std::string& phraseText, std::uint8_t clickIcon) {
  postDialogueQueue.push_back(make(speaker, phraseText, clickIcon));
}

void tDialog::queueStoredPhrases() {
  // Stored phrases go after whatever is still queued, in their stored order.
  for (auto& phrase : postDialogueQueue) phraseQueue.push_back(std::move(phrase));
  postDialogueQueue.clear();
}

// Drops only phrases whose speaker is exactly "1" or "2", so command phrases and other speakers
// stay queued.
void tDialog::dropSpokenPhrases() {
  std::erase_if(phraseQueue,
                [](const std::shared_ptr<tDialog>& p) { return p->characterID == "1" || p->characterID == "2"; });
}

// Example with phrases A and B queued and nothing shown: a step without a click shows A at the
// second block. A click then shows B with a speech sound, and a further click finds the queue
// empty, so it marks the dialogue finished and clears the phrase. Once finished, a click only
// dismisses what is shown; phrases queued later are picked up by the second block.
void tDialog::Update(tcutScene& scene, bool click) {
  if (!scene.canProcessDialog) return;
  if (click && dialogueFinished && currentPhrase) {
    if (!phraseQueue.empty() && scene.stringBuilder && scene.stringBuilder->mode != VERB_LOOKAT) {
      scene.playSound("sndSpeech");
    }
    currentPhrase.reset();
  }
  if (!currentPhrase && !phraseQueue.empty()) {
    help::helpSystem().clearEvents();
    showNextParagraph(scene);
  }
  if ((click || !currentPhrase) && !dialogueFinished) {
    if (phraseQueue.empty()) {
      dialogueFinished = 1;
      currentPhrase.reset();
      scene.refreshCollisionLayer();
    } else {
      showNextParagraph(scene);
      scene.playSound("sndSpeech");
    }
  }
}

void tDialog::showNextParagraph(tcutScene& scene) {
  while (!phraseQueue.empty()) {
    currentPhrase = phraseQueue.front();
    phraseQueue.pop_front();
    // doAction resets currentPhrase, which after the pop is the only owner; this copy keeps the
    // phrase alive while its own member runs.
    const std::shared_ptr<tDialog> phrase = currentPhrase;
    if (!phrase->doAction(scene)) break;
  }
  // If every popped phrase was a command, currentPhrase is empty here and the bubble keeps its old
  // width.
  if (currentPhrase && dialogueBubble) dialogueBubble->Width = findLongestLine(*currentPhrase);
}

// The command comes from characterID, matched in any case, and its argument from rawText. A
// handled command clears currentPhrase and returns true. Anything unrecognised returns false and
// is shown as speech.
bool tDialog::doAction(tcutScene& scene) const {
  const std::string command = platform::upperText(characterID);
  const std::string word = platform::upperText(rawText);
  if (command == "ADDITEM") {
    const int id = platform::stringToInt(rawText);
    if (inventory && inventory->addItem(id, 0) && scene.stringBuilder) scene.stringBuilder->doItemParticle(id);
  } else if (command == "REMOVEITEM") {
    const int id = platform::stringToInt(rawText);
    // An id of -1 removes the item the player just used.
    if (inventory) inventory->removeItem(id == -1 ? scene.usedItem : id);
  } else if (command == "SCENE") {
    // SCENE with any word but END counts as a phrase to show.
    if (word != "END") return false;
  } else if (command == "INVENTORY") {
    if (word == "ENABLE") {
      if (inventory) inventory->enable();
      if (scene.stringBuilder) scene.stringBuilder->setMode(VERB_LOOKAT);
      // Schedules the help button's highlight 300 timer ticks ahead.
      scene.highlightHelpButtonAt = app::frameTimer().ticks() + 300;
    } else if (word == "DISABLE") {
      if (inventory) inventory->disable();
      if (scene.stringBuilder) scene.stringBuilder->setMode(VERB_NONE);
    }
  } else if (command == "SETCHAR") {
    const int n = slotOf(rawText);
    // Weather is re-aimed only when the view actually changes.
    if (n >= 0 && n != scene.charFacing) {
      scene.charFacing = static_cast<std::uint8_t>(n);
      if (scene.weather) aimWeather(*scene.weather, n);
    }
  } else if (command == "PLAYSOUND") {
    scene.playIncidental(rawText);
  } else if (command == "SHOWALTBACKGROUND" || command == "SHOWNORMALBACKGROUND") {
    const int n = slotOf(rawText);
    const auto& pixmaps = command == "SHOWALTBACKGROUND" ? scene.altBackground : scene.background;
    // An unknown slot or a missing pixmap leaves that view's background unchanged.
    if (n >= 0 && pixmaps[n]) scene.bkgImageToDraw[n] = backgroundFrom(pixmaps[n]);
  } else if (command == "SHOWCACHEDBACKGROUND") {
    // Cache names are lower case; the found background replaces the current view's one.
    const auto found = scene.backgroundCache.find(platform::lowerText(rawText));
    if (found != scene.backgroundCache.end() && found->second) {
      scene.bkgImageToDraw[scene.charFacing] = backgroundFrom(found->second);
    }
  } else if (command == "FADECHAR") {
    const int n = slotOf(rawText);
    if (n >= 0) {
      // Only the target is set, on both views' characters of that slot; alpha itself is not
      // changed here.
      for (const auto& c : {scene.charsFront[n], scene.charsBack[n]}) {
        if (c) c->targetAlpha = 0;
      }
    }
  } else if (command == "AUTOSTART") {
    if (scene.stringBuilder) scene.stringBuilder->checkCommand(scene, true);
  } else if (command == "WEATHER") {
    if (scene.weather) {
      // Any word but ON turns the weather off.
      if (word == "ON") scene.weather->weatherOn();
      else scene.weather->weatherOff();
    }
  } else {
    return false;
  }
  currentPhrase.reset();
  return true;
}

// Widths are truncated to whole numbers; a phrase with no lines gives 0.
int tDialog::findLongestLine(const tDialog& phrase) {
  int longest = 0;
  for (const ui::tTextLine& line : phrase.text) {
    if (line.Width > static_cast<float>(longest)) longest = platform::truncateToInt(line.Width);
  }
  return longest;
}

// With both characters present at different x, the bubble goes to the side the speaker stands on.
// Otherwise it is on the right unless the speaker faces the camera; speaker -1 is never facing.
// Example: charFacing 1, speaker 1, positions 200 and 500 give here 200 and there 500, so the
// bubble goes left.
bool tDialog::bubbleOnRight(const tcutScene& scene, int speaker) {
  // The facing character stands on the first slot's x, the other on the second's.
  const bool facing = speaker == scene.charFacing;
  const int here = scene.characterXPos[facing ? 0 : 1], there = scene.characterXPos[facing ? 1 : 0];
  if (scene.charExists[0] && scene.charExists[1] && here != there) return here > there;
  return !facing;
}

void tDialog::Draw(const tcutScene& scene) {
  if (!currentPhrase) return;
  const float faderAlpha = dialogueFader ? dialogueFader->alpha : 1.0f;
  const platform::DrawStateScope drawState;
  platform::setDrawRotation(0);
  int y0 = 510;
  int tx = 50;
  bool flipped = false;
  const bool noCharacters = !scene.charExists[0] && !scene.charExists[1];
  if (noCharacters) {
    y0 = 550;
    if (scene.avatar) {
      platform::setBlendMode(platform::BlendMode::Alpha);
      platform::setDrawColor(255, 255, 255);
      platform::setDrawScale(0.6f, 0.6f);
      platform::setDrawAlpha(faderAlpha);
      platform::drawImage(scene.avatar, 150, 600);
    }
  }
  const int lines = std::max<int>(1, static_cast<int>(currentPhrase->text.size()));
  // Text grows upward from y0, the last line's top: three lines start two line pitches above it.
  const int top = y0 - (lines - 1) * kLineHeight;
  const float space = static_cast<float>(ui::gothFont.spaceSize);
  // The bubble begins one scaled space left of the text's x of 50, and is at least 100 wide.
  int bx = platform::truncateToInt(50 - space * dialogueTextScale);
  const int by = top - 12;
  const int bw = std::max(100, platform::truncateToInt(static_cast<float>(dialogueBubble ? dialogueBubble->Width : 0) +
                                                       space * dialogueTextScale * 2));
  // The bubble reaches 12 above the first line and 12 below y0.
  const int bh = y0 + 12 - by;
  if (!noCharacters) {
    // Only an all-digit id names a speaker: "2" gives index 1, and anything else gives -1.
    const int speaker = currentPhrase->characterID.find_first_not_of("0123456789") == std::string::npos &&
                                !currentPhrase->characterID.empty()
                            ? platform::stringToInt(currentPhrase->characterID) - 1
                            : -1;
    if (bubbleOnRight(scene, speaker)) {
      flipped = true;
      // A flipped bubble is right-aligned at x 600, and its text starts half a space inside it.
      bx = 600 - bw;
      tx = bx + ui::gothFont.spaceSize / 2;
    }
  }
  // Opaque, so the characters and props behind it never show through the lines.
  if (dialogueBubble) dialogueBubble->Draw(bx, by, bw, bh, 0.75f, faderAlpha, flipped);
  platform::setBlendMode(platform::BlendMode::Alpha);
  platform::setDrawScale(dialogueTextScale, dialogueTextScale);
  platform::setDrawColor(ui::kParchmentInk.r, ui::kParchmentInk.g, ui::kParchmentInk.b);
  platform::setDrawAlpha(faderAlpha);
  for (std::size_t i = 0; i < currentPhrase->text.size(); ++i) {
    ui::gothFont.text(currentPhrase->text[i].txt, static_cast<float>(tx),
                      static_cast<float>(top + kLineHeight * static_cast<int>(i)), 0);
  }
}

}  // namespace adventure
