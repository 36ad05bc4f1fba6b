/*
 * Runs the game's own code deterministically: the constructor switches the platform to a headless
 * display, muted music, a virtual clock started at zero and frame capture, and hooks every
 * presented frame. On each present, onPresent counts the frame, applies every script action due by
 * then, calls onFrame, and polls so the injected input reaches the next logic step. At maxFrames
 * it writes a last shot and throws HarnessStop to unwind the game.
 */
#include "platform/harness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/events.h"
#include "platform/image_codec.h"
#include "platform/input.h"
#include "platform/music.h"
#include "platform/fatal.h"

namespace platform {

// wasMusicSilent_ is read before the constructor body mutes music, so the destructor restores the
// caller's own setting.
Harness::Harness(HarnessOptions options) : options_(std::move(options)), wasMusicSilent_(musicSilent()) {
  // The game may change the working folder; shots go where the caller meant.
  if (!options_.shotsDir.empty()) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(options_.shotsDir, error);
    // If absolute() fails, the relative path is kept and resolves against whatever folder is
    // current when a shot is written.
    if (!error) options_.shotsDir = absolute.string();
  }
  setHeadless(true);
  setMusicSilent(true);
  useVirtualClock(true);
  setVirtualClock(0);
  setFrameCapture(true);
  setPresentHook([this] { onPresent(); });
}

Harness::~Harness() {
  // Cleared first, because the hook captures this and must not fire once the harness is going
  // away.
  setPresentHook(nullptr);
  setFrameCapture(false);
  useVirtualClock(false);
  setMusicSilent(wasMusicSilent_);
}

bool Harness::writeShot(const std::string& name) {
  if (options_.shotsDir.empty()) return false;
  const std::string path = options_.shotsDir + "/" + name + ".png";
  Pixmap frame = captureFrame();
  // An empty frame means nothing was presented yet; it gives no PNG and the message names that
  // reason.
  std::vector<std::uint8_t> png = frame.empty() ? std::vector<std::uint8_t>{} : encodePng(frame);
  bool written = false;
  if (!png.empty()) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The flushed stream's state covers both a failed open and a failed write.
    written = static_cast<bool>(out.flush());
  }
  if (!written) {
    platform::printError("harness: the shot %s could not be written%s.", path.c_str(),
                         frame.empty() ? " (no frame was presented)" : "");
    return false;
  }
  // Only files actually written are recorded.
  shots_.push_back(path);
  return true;
}

void Harness::apply(const ScriptAction& a) {
  using Kind = ScriptAction::Kind;
  switch (a.kind) {
    case Kind::Move:
      injectMouseMove(a.x, a.y);
      break;
    case Kind::Down:
      injectMouseButton(static_cast<MouseButton>(a.button), true);
      break;
    case Kind::Up:
      injectMouseButton(static_cast<MouseButton>(a.button), false);
      break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      // Unknown key names are dropped here; firstUnknownKey lets a caller refuse them before the
      // run.
      if (auto key = keyFromName(a.text)) injectKey(*key, a.kind == Kind::KeyDown);
      break;
    case Kind::Text:
      injectText(a.text);
      break;
    case Kind::FocusLost:
      injectWindowEvent(WindowEventKind::FocusLost);
      break;
    case Kind::FocusGained:
      injectWindowEvent(WindowEventKind::FocusGained);
      break;
    case Kind::PointerEnter:
      injectWindowEvent(WindowEventKind::PointerEnter);
      break;
    case Kind::PointerLeave:
      injectWindowEvent(WindowEventKind::PointerLeave);
      break;
    case Kind::Close:
      injectWindowEvent(WindowEventKind::CloseRequest);
      break;
    case Kind::Shot:
      writeShot(a.text);
      break;
  }
}

void Harness::onPresent() {
  ++frame_;
  bool injected = false;
  // The script is sorted by frame, so the loop stops at the first later action.
  while (next_ < options_.script.size() && options_.script[next_].frame <= frame_) {
    const ScriptAction& a = options_.script[next_++];
    apply(a);
    // A shot injects nothing, so a frame holding only shots skips the poll.
    injected = injected || a.kind != ScriptAction::Kind::Shot;
  }
  if (options_.onFrame) {
    options_.onFrame(frame_);
    // The callback may have injected input that cannot be seen from here, so a poll always follows
    // it.
    injected = true;
  }
  // Deliver this frame's input now, so the logic steps after this frame see it.
  if (injected) pollSystem();
  // With maxFrames 100, the 100th present writes last.png (when a shots folder is set) and throws.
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
