#pragma once
// Shared between the image and drawing code of src/platform only.
#include <memory>

#include "platform/display.h"
#include "platform/image.h"

struct SDL_Window;

namespace platform::detail {

// Destroys the frame's textures if they belong to the display that is open now; stale ones were
// freed with their renderer.
void releaseFrameTextures(Image::Frame& frame);

// Whether pictures are drawn on the game's own canvas (which reads their blend-ready forms).
bool drawsOnOwnCanvas();
// Carries out the own canvas's recorded draws, which read their frames' pixels and forms when
// carried out: called before a drawn frame's pixels or forms change or go. Does nothing off the
// thread that recorded them.
void flushOwnCanvas();
// The own canvas's blend-ready forms of `pixels` for draws with `blend`. Touches nothing shared, so
// it may run on any thread.
std::shared_ptr<SoftFrame> softForms(const Pixmap& pixels, BlendMode blend);
// Gives the frame the forms softForms made from its pixels as they are now. A frame without pixels
// that adopts forms is drawn from them alone.
void adoptSoftForms(Image::Frame& frame, std::shared_ptr<SoftFrame> forms);
// Whether the forms can be drawn without the pixels they were made from (they hold a form of their
// own, and a frame of them is drawn with the blend they were made for).
bool formsServeAlone(const SoftFrame& forms);
// Whether the frame can be drawn with `blend`: it has its pixels, or its forms hold that blend's.
bool drawableWith(Image::Frame& frame, BlendMode blend);

// A window asked for full screen that kept its windowed size because no window manager acts on the
// request is laid over the whole screen (X11 only; elsewhere nothing happens).
void fillScreenWithoutWindowManager(SDL_Window* window);

}  // namespace platform::detail
