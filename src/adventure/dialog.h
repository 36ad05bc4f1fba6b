#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "ui/parchment_text.h"
#include "ui/text_cutter.h"

namespace ui {
class tScreenFader;
}

namespace adventure {

class tcutScene;

// The resizable speech bubble: 11 cells of 64 x 64 around an inner box, with a tail on the top
// edge (left end, or right end when flipped).
class tSpeechBubble {
 public:
  platform::ImagePtr img;
  int Width = 0;  // widest line of the phrase shown

  tSpeechBubble();
  void Draw(int x, int y, int w, int h, float scale, float alpha, bool flipped) const;
};

// One phrase of a scene's dialogue: a spoken line (speaker "1" or "2") or a command (the speaker
// is the command word, the text its argument). The queue of the running scene is class-level state,
// reset by Init.
class tDialog {
 public:
  std::string characterID;
  std::vector<ui::tTextLine> text;
  std::string rawText;  // the text as written (a command's argument)
  std::uint8_t showMouseClickIcon = 0;

  static std::deque<std::shared_ptr<tDialog>> phraseQueue;
  static std::deque<std::shared_ptr<tDialog>> postDialogueQueue;
  static std::shared_ptr<tDialog> currentPhrase;
  static std::uint8_t dialogueFinished;
  static std::uint8_t sceneCanEnd;
  static constexpr float dialogueTextScale = ui::kParchmentTextScale;
  static std::shared_ptr<ui::tScreenFader> dialogueFader;
  static std::shared_ptr<tSpeechBubble> dialogueBubble;

  static void Init();
  static void addPhrase(const std::string& speaker, const std::string& phraseText, std::uint8_t clickIcon);
  static void storePostDialogPhrase(const std::string& speaker, const std::string& phraseText, std::uint8_t clickIcon);
  static void queueStoredPhrases();
  // Spoken lines left in the queue are dropped; commands stay, so the "?" button never loses an
  // item the scene still has to give.
  static void dropSpokenPhrases();
  // Advances the dialogue on this step's click; commands at the head of the queue run at once.
  static void Update(tcutScene& scene, bool click);
  static void showNextParagraph(tcutScene& scene);
  // Runs the phrase as a command; false when it is a spoken line. Arguments that would name no
  // view or slot (anything but 1 and 2) change nothing.
  bool doAction(tcutScene& scene) const;
  static void Draw(const tcutScene& scene);
  // The bubble of a line by `speaker` (its character slot, -1 for none) opens at the right edge:
  // when the speaker stands right of the other character, or, with one character or both slots at
  // one x, when it is not the character facing the camera.
  static bool bubbleOnRight(const tcutScene& scene, int speaker);
  static int findLongestLine(const tDialog& phrase);

 private:
  static std::shared_ptr<tDialog> make(const std::string& speaker, const std::string& phraseText,
                                       std::uint8_t clickIcon);
};

}  // namespace adventure
