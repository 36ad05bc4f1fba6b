#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "particles/effects_library.h"
#include "platform/xml_document.h"

namespace particles {

enum class EffectLoadFailure {
  None,
  Unreadable,  // the archive or its "DATA.XML" cannot be read
  Invalid,     // not XML, the wrong root, a shape that cannot be loaded, or a value out of range
};

struct EffectLoadError {
  EffectLoadFailure failure = EffectLoadFailure::None;
  std::string message;  // names the archive and the reason
};

// Reads an effect archive (a zip holding "DATA.XML" and the shape pictures, entry names matched
// regardless of case) into a library, compiling every graph when `compile` is non-zero. Nothing, with
// the reason in *error, when the archive is missing or damaged. Values that would break play later are
// refused here: a layer outside 0-8, a shape of no frames or of a frame size below 1, frames that do
// not fit their picture. An emitter whose SHAPE_INDEX is absent or matches no shape is kept without
// an image: its particles live (and carry their sub-effects) but draw nothing.
std::shared_ptr<tlEffectsLibrary> loadEffectsLibrary(std::string_view path, int compile,
                                                     EffectLoadError* error = nullptr);

// As loadEffectsLibrary, for the services made at start-up (the pointer, the help system), before any
// play: an archive that cannot be read ends the program with a message naming it ("Error loading
// effects file!"); any other fault is a notice (the standard error stream and a message box) and
// gives nothing, so the service runs without effects. An empty path gives nothing. A relative path
// is looked for beside the executable when it is not found from the working directory.
std::shared_ptr<tlEffectsLibrary> LoadEffects(std::string_view path, int compile);

// For the screens opened during play, which check their archives with effectArchiveProblem when they
// open and refuse to open (back where the player came from) when one cannot be read: compiled as
// LoadEffects, but nothing here ends the program; an archive that cannot be read after all, or any
// other fault, gives nothing and the screen plays without its effects.
std::shared_ptr<tlEffectsLibrary> loadScreenEffects(std::string_view path);

// "" when the archive and its "DATA.XML" can be read; otherwise the message naming the archive.
std::string effectArchiveProblem(std::string_view path);

// Where "fx/" archives are read from instead ("" for the game's own folder); for tests.
void setEffectArchiveFolder(std::string folder);

std::shared_ptr<TAnimImage> GetShapeByIndex(const std::vector<std::shared_ptr<TAnimImage>>& shapes, int index);
// Shapes, effects and emitters by name, ignoring case.
std::shared_ptr<TAnimImage> GetShapeByName(const std::vector<std::shared_ptr<TAnimImage>>& shapes,
                                           std::string_view name);
int ShapeExists(const std::vector<std::shared_ptr<TAnimImage>>& shapes, std::string_view name);
int EffectNameExists(const std::vector<std::shared_ptr<tlEffect>>& effects, std::string_view name);
int EmitterNameExists(const std::vector<std::shared_ptr<tlEmitter>>& emitters, std::string_view name);
// The smallest power of two not below n (0 gives 0).
unsigned NextPowerOfTwo(unsigned n);

// The number readers of the effect format: absent or malformed text reads as 0.
int effectInt(const std::string* text);
float effectFloat(const std::string* text);

}  // namespace particles
