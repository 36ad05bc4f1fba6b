/*
 * Tests the input layer end to end through injection. Each case pushes SDL events, calls
 * pollSystem and checks the readers, so it runs the same mapping and counting as device input
 * without a window. The event-queue cases also check how window events and posted events reach the
 * game's event queue.
 */
#include "platform/input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/events.h"
#include "platform/viewport.h"

namespace platform {
namespace {

class InputTest : public ::testing::Test {
 protected:
  // Resets to the default viewport, drains events left by earlier tests through pollSystem, and
  // clears every count, queue and pending game event, so each test starts empty.
  void SetUp() override {
    setViewport(Viewport{});
    pollSystem();
    flushKeys();
    flushMouse();
    flushEvents();
  }
  // Restores the default viewport so that a scaled one does not carry over into later tests.
  void TearDown() override { setViewport(Viewport{}); }
};

TEST_F(InputTest, KeyHitsCountPressesAndReadingClearsThem) {
  injectKey(Key::Enter, true);
  injectKey(Key::Enter, false);
  injectKey(Key::Enter, true);
  // Injection only queues SDL events; the state changes inside pollSystem.
  EXPECT_EQ(keyHit(Key::Enter), 0) << "nothing arrives before pollSystem";
  pollSystem();
  EXPECT_TRUE(keyDown(Key::Enter));
  // Two key-downs give two hits; the release between them only clears the held flag.
  EXPECT_EQ(keyHit(Key::Enter), 2);
  EXPECT_EQ(keyHit(Key::Enter), 0);
  EXPECT_EQ(keyHit(Key::Escape), 0);

  injectKey(Key::Escape, true);
  pollSystem();
  flushKeys();
  EXPECT_FALSE(keyDown(Key::Enter));
  EXPECT_EQ(keyHit(Key::Escape), 0);
  EXPECT_EQ(getChar(), 0) << "flushKeys also empties the typed-character queue";
}

TEST_F(InputTest, TypedTextQueuesLatin1CharactersOneAtATime) {
  // Two-byte, three-byte (outside Latin-1: dropped) and more than one SDL text event's worth.
  std::string longText(40, 'x');
  // Expected: é (0xC3 0xA9) becomes 0xE9, € lies outside Latin-1 and is dropped, "\b" and "\r"
  // arrive through key presses as 8 and 13, and the 40 x's cross the 31-byte limit of one text
  // event.
  injectText("Ab\xC3\xA9\xE2\x82\xAC!\b" + longText + "\r");
  pollSystem();
  std::string got;
  for (int c; (c = getChar()) != 0;) got.push_back(static_cast<char>(c));
  EXPECT_EQ(got, "Ab\xE9!\b" + longText + "\r");
  EXPECT_EQ(keyHit(Key::Backspace), 1);
  EXPECT_EQ(keyHit(Key::Enter), 1);
}

TEST_F(InputTest, KeyNamesMapToGameCodes) {
  EXPECT_EQ(keyFromName("Escape"), Key::Escape);
  EXPECT_EQ(keyFromName("Return"), Key::Enter);
  EXPECT_EQ(keyFromName("a"), Key::A);
  EXPECT_EQ(keyFromName("F1"), Key::F1);
  EXPECT_EQ(keyFromName("Space"), Key::Space);
  EXPECT_EQ(keyFromName("no such key"), std::nullopt);
}

TEST_F(InputTest, InjectedPointerKeepsExactVirtualCoordinatesUnderScaling) {
  // With bars of 112, virtual x 100 lands at display x 212.
  setViewport(Viewport{1024, 600, 800, 600});  // scale 1, bars of 112 pixels
  injectMouseMove(100.0f, 250.5f);
  pollSystem();
  EXPECT_FLOAT_EQ(mouseX(), 100.0f);
  EXPECT_FLOAT_EQ(mouseY(), 250.5f);
  EXPECT_FLOAT_EQ(mouseDisplayX(), 212.0f);

  // The height sets the scale, 768 / 600 = 1.28, so the canvas is 1024 wide and leaves bars of 171
  // on each side.
  setViewport(Viewport{1366, 768, 800, 600});  // scale 1.28 with side bars
  injectMouseMove(-5.0f, 333.0f);              // outside the canvas is allowed
  pollSystem();
  // Exact equality holds because injected motion carries the float bits.
  EXPECT_EQ(mouseX(), -5.0f);
  EXPECT_EQ(mouseY(), 333.0f);

  // (683 - 171) / 1.28 = 400 and 384 / 1.28 = 300: the middle of the display is the middle of the
  // canvas.
  moveMousePointer(683, 384);  // the display's middle, no window open
  EXPECT_FLOAT_EQ(mouseDisplayX(), 683.0f);
  EXPECT_NEAR(mouseX(), 400.0f, 1e-3);
  EXPECT_NEAR(mouseY(), 300.0f, 1e-3);
}

TEST_F(InputTest, MouseButtonsCountClicksAndFlushClears) {
  injectMouseButton(MouseButton::Left, true);
  injectMouseButton(MouseButton::Left, false);
  injectMouseButton(MouseButton::Right, true);
  pollSystem();
  // Left was pressed and released within one poll, so it is not held but has one hit.
  EXPECT_FALSE(mouseDown(MouseButton::Left));
  EXPECT_TRUE(mouseDown(MouseButton::Right));
  EXPECT_EQ(mouseHit(MouseButton::Left), 1);
  EXPECT_EQ(mouseHit(MouseButton::Left), 0);
  flushMouse();
  EXPECT_FALSE(mouseDown(MouseButton::Right));
  EXPECT_EQ(mouseHit(MouseButton::Right), 0);
}

TEST_F(InputTest, FocusLossReleasesHeldInput) {
  injectMouseButton(MouseButton::Left, true);
  injectKey(Key::Space, true);
  // The focus loss is handled after the presses in the same poll, so the held flags are cleared
  // but the hits stay.
  injectWindowEvent(WindowEventKind::FocusLost);
  pollSystem();
  EXPECT_FALSE(mouseDown(MouseButton::Left));
  EXPECT_FALSE(keyDown(Key::Space));
  EXPECT_EQ(mouseHit(MouseButton::Left), 1) << "the click itself still counts";
  EXPECT_FALSE(windowHasFocus());
  injectWindowEvent(WindowEventKind::FocusGained);
  pollSystem();
  EXPECT_TRUE(windowHasFocus());
}

TEST_F(InputTest, PointerVisibilityIsRemembered) {
  hidePointer();
  EXPECT_FALSE(pointerShown());
  showPointer();
  EXPECT_TRUE(pointerShown());
}

class EventQueueTest : public InputTest {};

TEST_F(EventQueueTest, WindowEventsBecomeGameEventsTakenOneAtATime) {
  injectWindowEvent(WindowEventKind::FocusLost);
  injectWindowEvent(WindowEventKind::FocusGained);
  injectWindowEvent(WindowEventKind::PointerLeave);
  injectWindowEvent(WindowEventKind::PointerEnter);
  injectWindowEvent(WindowEventKind::CloseRequest);
  pollSystem();
  EXPECT_TRUE(windowHasFocus()) << "gained after lost";
  // FocusGained gives two events, WindowActivate then AppResume, and the close request comes last
  // as AppTerminate.
  const EventId expected[] = {EventId::AppSuspend, EventId::WindowActivate, EventId::AppResume,
                              EventId::MouseLeave, EventId::MouseEnter,     EventId::AppTerminate};
  for (EventId id : expected) {
    EXPECT_EQ(pollEvent(), id);
    EXPECT_EQ(currentEvent(), id) << "the taken event stays current";
  }
  EXPECT_EQ(pollEvent(), EventId::None);
  EXPECT_EQ(currentEvent(), EventId::None);
}

TEST_F(EventQueueTest, EscIsNotATerminateRequestAndCloseIsOnePerPoll) {
  injectKey(Key::Escape, true);
  injectWindowEvent(WindowEventKind::CloseRequest);
  // Both the close request and SDL_QUIT are pushed, yet the poll yields only one AppTerminate.
  SDL_Event quit{};  // closing the last window also brings SDL_QUIT
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  pollSystem();
  EXPECT_EQ(pollEvent(), EventId::AppTerminate);
  EXPECT_EQ(pollEvent(), EventId::None);
  // Escape only counts as a key hit.
  EXPECT_EQ(keyHit(Key::Escape), 1);
}

TEST_F(EventQueueTest, PostedEventsQueueInOrderAndFlushEmpties) {
  postEvent(EventId::WindowActivate);
  postEvent(EventId::AppResume);
  EXPECT_EQ(pendingEventCount(), 2);
  EXPECT_EQ(pollEvent(), EventId::WindowActivate);
  // flushEvents drops the posted event still waiting and also clears the current one.
  flushEvents();
  EXPECT_EQ(currentEvent(), EventId::None);
  EXPECT_EQ(pollEvent(), EventId::None);
}

}  // namespace
}  // namespace platform
