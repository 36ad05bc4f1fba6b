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
// not fit their picture, an emitter without a shape.
std::shared_ptr<tlEffectsLibrary> loadEffectsLibrary(std::string_view path, int compile,
                                                     EffectLoadError* error = nullptr);

// As loadEffectsLibrary, for the game: a relative path is looked for beside the executable when it is
// not found from the working directory, and any failure ends the program with a message naming the
// archive ("Error loading effects file!" for a missing archive). An empty path gives nothing.
std::shared_ptr<tlEffectsLibrary> LoadEffects(std::string_view path, int compile);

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
