#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace particles {
class tlParticleManager;
class tlEffectsLibrary;
}  // namespace particles

namespace adventure {

class tDialog;
class tSpeechBubble;

// What the map's keepers say: the text word-wrapped into a speech bubble whose lines grow upwards
// from y 560, drawn in the dialogue's text style.
class tMapSpeech {
 public:
  static constexpr int kBottomLine = 560;
  static constexpr int kLineHeight = 24;
  static constexpr int kWrapWidth = 550;

  std::shared_ptr<tSpeechBubble> speechBubble;
  std::shared_ptr<tDialog> currentParagraph;  // none when silent

  tMapSpeech();
  // "" silences; any other text is wrapped and shown. True when speech started.
  bool set(const std::string& text);
  int lineCount() const;
  int topLine() const { return kBottomLine - (lineCount() - 1) * kLineHeight; }
  void Draw(float alpha) const;
};

// The map's sparkles: effects of "fx/gamemap.fx" played in a particle manager of 100 particles.
class tMapSparkles {
 public:
  std::shared_ptr<particles::tlParticleManager> particleManager;
  std::shared_ptr<particles::tlEffectsLibrary> library;

  static tMapSparkles Init();
  // A copy of the named effect at (x, y) with its size-x multiplier; nothing when it is missing.
  bool add(std::string_view effect, int x, int y, float sizeX) const;
  void killAll() const;
  bool running() const;
  void Update() const;
  void Draw(float alpha) const;
};

// A label beside the pointer (the map's and the shop's hover labels, the scene's verb sentence):
// additive white text at `scale` on a dark plate, gently wobbling, right-aligned left of the
// pointer past x `threshold`, else left-aligned right of it. Nothing while the pointer is outside
// the window.
void drawPointerLabel(const std::string& text, float scale, float threshold, float alpha);

}  // namespace adventure
