#include "platform/harness.h"

#include <fstream>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/image_codec.h"
#include "platform/input.h"

namespace platform {

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  setHeadless(true);
  useVirtualClock(true);
  setFrameCapture(true);
  setPresentHook([this] { onPresent(); });
}

Harness::~Harness() {
  setPresentHook(nullptr);
  setFrameCapture(false);
  useVirtualClock(false);
}

bool Harness::writeShot(const std::string& name) {
  if (options_.shotsDir.empty()) return false;
  Pixmap frame = captureFrame();
  if (frame.empty()) return false;
  std::vector<std::uint8_t> png = encodePng(frame);
  std::string path = options_.shotsDir + "/" + name + ".png";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out || png.empty()) return false;
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) return false;
  shots_.push_back(path);
  return true;
}

void Harness::apply(const ScriptAction& a) {
  using Kind = ScriptAction::Kind;
  switch (a.kind) {
    case Kind::Move: injectMouseMove(a.x, a.y); break;
    case Kind::Down: injectMouseButton(static_cast<MouseButton>(a.button), true); break;
    case Kind::Up: injectMouseButton(static_cast<MouseButton>(a.button), false); break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      if (auto key = keyFromName(a.text)) injectKey(*key, a.kind == Kind::KeyDown);
      break;
    case Kind::Text: injectText(a.text); break;
    case Kind::FocusLost: injectWindowEvent(WindowEventKind::FocusLost); break;
    case Kind::FocusGained: injectWindowEvent(WindowEventKind::FocusGained); break;
    case Kind::PointerEnter: injectWindowEvent(WindowEventKind::PointerEnter); break;
    case Kind::PointerLeave: injectWindowEvent(WindowEventKind::PointerLeave); break;
    case Kind::Close: injectWindowEvent(WindowEventKind::CloseRequest); break;
    case Kind::Shot: writeShot(a.text); break;
  }
}

void Harness::onPresent() {
  ++frame_;
  bool injected = false;
  while (next_ < options_.script.size() && options_.script[next_].frame <= frame_) {
    const ScriptAction& a = options_.script[next_++];
    apply(a);
    injected = injected || a.kind != ScriptAction::Kind::Shot;
  }
  if (options_.onFrame) {
    options_.onFrame(frame_);
    injected = true;
  }
  // Deliver this frame's input now, so the logic steps after this frame see it.
  if (injected) pollSystem();
  if (options_.maxFrames > 0 && frame_ >= options_.maxFrames) {
    writeShot("last");
    throw HarnessStop();
  }
}

std::string firstUnknownKey(const std::vector<ScriptAction>& script) {
  for (const ScriptAction& a : script) {
    bool isKey = a.kind == ScriptAction::Kind::KeyDown || a.kind == ScriptAction::Kind::KeyUp;
    if (isKey && !keyFromName(a.text)) return a.text;
  }
  return {};
}

}  // namespace platform
