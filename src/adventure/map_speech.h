#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ui/text_cutter.h"

namespace adventure {

class tSpeechBubble;

// A keeper's words on the world map: the text wrapped to 550 units at scale 0.35 in a bubble whose
// bottom line sits at y 560, growing upwards.
class tMapSpeech {
 public:
  std::vector<ui::tTextLine> lines;  // none while silent
  std::string text;
  int Width = 0;  // widest line

  // "" falls silent; false then, true when words start.
  bool set(const std::string& words);
  void Draw(float alpha) const;

 private:
  mutable std::shared_ptr<tSpeechBubble> bubble_;
};

}  // namespace adventure
