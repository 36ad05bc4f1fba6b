/*
 * Turns an effect archive (a zip holding DATA.XML and the shape pictures) into a library of
 * shapes, effects and emitters, and wraps that load for the game's start-up services and its
 * screens. loadEffectsLibrary reads DATA.XML and loads every shape under SHAPES first, so that
 * emitters can find their images by index. It then hands each EFFECT at the root or inside a
 * FOLDER to a Reader, which walks effects and their PARTICLE emitters recursively and keeps the
 * first out-of-range value in a problem string it shares with the caller. All numbers come from
 * effectInt and effectFloat, which read absent or malformed text as 0. loadForGame finds the
 * archive through effectArchiveFolder or beside the executable, and turns a failure into a fatal
 * error or a notice.
 */
#include "particles/effect_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "platform/fatal.h"
#include "platform/image_codec.h"
#include "platform/text.h"
#include "platform/zip_archive.h"

namespace particles {

// Skips leading whitespace, takes one sign, then '$' for hex or '%' for binary, and reads digits
// until the first one the base does not allow. For example, "-7x" gives -7, "$1F" gives 31, "%102"
// stops at the 2 and gives 2, and "abc" gives 0.
int effectInt(const std::string* text) {
  if (text == nullptr) return 0;
  const char* s = text->c_str();
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  int base = 10;
  if (*s == '$') {
    base = 16;
    ++s;
  } else if (*s == '%') {
    base = 2;
    ++s;
  }
  long long value = 0;
  for (;; ++s) {
    int digit;
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*s)));
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else break;
    if (digit >= base) break;
    // Once the value reaches 2^40, further digits are ignored, so the long long cannot overflow
    // however long the digit run is; the clamps below then pin the result to the int range.
    if (value < (1LL << 40)) value = value * base + digit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// Accepts only text that begins, after an optional sign, with a digit or with '.' followed by a
// digit, so "$1F", "abc" and "inf" all read as 0. strtod then reads the number, exponent included:
// "2.5e1" gives 25.
float effectFloat(const std::string* text) {
  if (text == nullptr) return 0;
  const char* s = text->c_str();
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
  // Only a plain decimal number is read (no hex floats, no "inf"/"nan").
  const char* p = s;
  if (*p == '+' || *p == '-') ++p;
  if (!(std::isdigit(static_cast<unsigned char>(*p)) || (*p == '.' && std::isdigit(static_cast<unsigned char>(p[1])))))
    return 0;
  double v = std::strtod(s, nullptr);
  // A magnitude above 3.0e38 would not fit in a float, so it reads as 0, as does "1e999", which
  // strtod returns as infinite.
  if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return 0;
  return static_cast<float>(v);
}

// Returns the first shape whose largeindex matches, so when indices repeat the earliest shape in
// the list wins; when nothing matches, it returns nullptr.
std::shared_ptr<TAnimImage> GetShapeByIndex(const std::vector<std::shared_ptr<TAnimImage>>& shapes, int index) {
  for (const auto& shape : shapes) {
    if (shape->largeindex == index) return shape;
  }
  return nullptr;
}

std::shared_ptr<TAnimImage> GetShapeByName(const std::vector<std::shared_ptr<TAnimImage>>& shapes,
                                           std::string_view name) {
  for (const auto& shape : shapes) {
    if (platform::sameTextIgnoringCase(shape->name, name)) return shape;
  }
  return nullptr;
}

int ShapeExists(const std::vector<std::shared_ptr<TAnimImage>>& shapes, std::string_view name) {
  return GetShapeByName(shapes, name) != nullptr;
}

int EffectNameExists(const std::vector<std::shared_ptr<tlEffect>>& effects, std::string_view name) {
  return std::any_of(effects.begin(), effects.end(),
                     [&](const auto& e) { return e && platform::sameTextIgnoringCase(e->name, name); });
}

int EmitterNameExists(const std::vector<std::shared_ptr<tlEmitter>>& emitters, std::string_view name) {
  return std::any_of(emitters.begin(), emitters.end(),
                     [&](const auto& e) { return e && platform::sameTextIgnoringCase(e->name, name); });
}

// Smears the highest set bit of n - 1 into every lower bit, then adds 1. For example, 257 becomes
// 256, which fills to 511 and then gives 512. For 0, the decrement wraps to all ones and the final
// add wraps back to 0.
unsigned NextPowerOfTwo(unsigned n) {
  --n;
  n |= n >> 1;
  n |= n >> 2;
  n |= n >> 4;
  n |= n >> 8;
  n |= n >> 16;
  return n + 1;
}

namespace {

using platform::XmlElement;
using Shapes = std::vector<std::shared_ptr<TAnimImage>>;

using platform::fileNamePart;

// An absent attribute arrives as nullptr and reads as 0, or as an empty string from readText.
int readInt(const XmlElement& e, const char* name) { return effectInt(e.attribute(name)); }
float readFloat(const XmlElement& e, const char* name) { return effectFloat(e.attribute(name)); }
std::string readText(const XmlElement& e, const char* name) {
  const std::string* s = e.attribute(name);
  return s != nullptr ? *s : std::string();
}

// Adds one (FRAME, VALUE) node to the graph. When curves is set, each CURVE child passes its left
// and right control points to that same node; when it is clear, CURVE children are ignored.
void readNode(Graph& graph, const XmlElement& e, bool curves) {
  tlAttributeNode& node = graph.add(readFloat(e, "FRAME"), readFloat(e, "VALUE"));
  if (!curves) return;
  for (const XmlElement& c : e.children) {
    if (c.name != "CURVE") continue;
    node.SetCurvePoints(readFloat(c, "LEFT_CURVE_POINT_X"), readFloat(c, "LEFT_CURVE_POINT_Y"),
                        readFloat(c, "RIGHT_CURVE_POINT_X"), readFloat(c, "RIGHT_CURVE_POINT_Y"));
  }
}

// Builds the effect and emitter tree for one library. It holds the loaded shape list so that
// SHAPE_INDEX can be resolved, and a reference to the caller's problem string, which fail fills.
// Both must outlive the Reader.
class Reader {
 public:
  Reader(const Shapes& shapes, std::string& problem) : shapes_(shapes), problem_(problem) {}

  // Reads the effect's own attributes and then its children in document order.
  // ANIMATION_PROPERTIES sets the animation fields, PARTICLE adds an emitter, and any child named
  // like an effect graph family adds a curved node to that graph; other children are ignored.
  std::shared_ptr<tlEffect> effect(const XmlElement& e, tlEmitter* parentEmitter, const std::string& prefix) {
    auto fx = std::make_shared<tlEffect>();
    fx->class_ = readInt(e, "TYPE");
    fx->emitatpoints = readInt(e, "EMITATPOINTS");
    fx->mgx = readInt(e, "MAXGX");
    fx->mgy = readInt(e, "MAXGY");
    fx->emissiontype = readInt(e, "EMISSION_TYPE");
    fx->ellipsearc = static_cast<float>(readInt(e, "ELLIPSE_ARC"));
    fx->effectlength = readInt(e, "EFFECT_LENGTH");
    fx->lockaspect = readInt(e, "UNIFORM");
    fx->name = readText(e, "NAME");
    fx->handlecenter = readInt(e, "HANDLE_CENTER");
    fx->handlex = readInt(e, "HANDLE_X");
    fx->handley = readInt(e, "HANDLE_Y");
    fx->traverseedge = readInt(e, "TRAVERSE_EDGE");
    fx->endbehaviour = readInt(e, "END_BEHAVIOUR");
    fx->distancesetbylife = readInt(e, "DISTANCE_SET_BY_LIFE");
    fx->reversespawn = readInt(e, "REVERSE_SPAWN_DIRECTION");
    fx->parentEmitter = parentEmitter;
    // A nested effect extends its parent emitter's path, while a top-level one gets the folder
    // prefix. For example, folder "Sparks", effect "Glow", emitter "Dot" and sub-effect "Pop" give
    // "Sparks/Glow/Dot/Pop".
    fx->path = parentEmitter != nullptr ? parentEmitter->path + "/" + fx->name : prefix + fx->name;
    // fail only records the problem, so the effect is still built and returned; the caller stops
    // once the top-level effect is done.
    if (fx->mgx < 0 || fx->mgy < 0) fail("effect \"" + fx->path + "\" has a negative grid size");

    for (const XmlElement& child : e.children) {
      if (child.name == "ANIMATION_PROPERTIES") {
        fx->frames = readInt(child, "FRAMES");
        fx->animwidth = readInt(child, "WIDTH");
        fx->animheight = readInt(child, "HEIGHT");
        fx->animx = readInt(child, "X");
        fx->animy = readInt(child, "Y");
        fx->seed = readInt(child, "SEED");
        fx->looped = readInt(child, "LOOPED");
        fx->frameoffset = readInt(child, "FRAME_OFFSET");
        fx->zoom = readFloat(child, "ZOOM");
      } else if (child.name == "PARTICLE") {
        fx->addEmitter(emitter(child, *fx));
      } else {
        for (std::size_t i = 0; i < kEffectGraphCount; ++i) {
          if (child.name == kEffectGraphFamilies[i].element) {
            readNode(fx->graphs[i], child, true);
            break;
          }
        }
      }
    }
    // An effect with no STRETCH nodes gets the single node (0, 1), while every other absent graph
    // stays empty.
    Graph& stretch = fx->graph(EffectGraph::Stretch);
    if (stretch.empty()) stretch.add(0, 1.0f);
    return fx;
  }

  // Attributes are read first and child elements second. A child such as <ANGLE_TYPE VALUE="2"/>
  // therefore overwrites the attribute of the same name, and an attribute with no matching element
  // keeps its value.
  std::shared_ptr<tlEmitter> emitter(const XmlElement& e, tlEffect& parent) {
    auto em = std::make_shared<tlEmitter>();
    em->handlex = readInt(e, "HANDLE_X");
    em->handley = readInt(e, "HANDLE_Y");
    em->blendmode = readInt(e, "BLENDMODE");
    em->particlesrelative = readInt(e, "RELATIVE");
    em->randomcolor = readInt(e, "RANDOM_COLOR");
    em->zlayer = readInt(e, "LAYER");
    em->singleparticle = readInt(e, "SINGLE_PARTICLE");
    em->name = readText(e, "NAME");
    em->animate = readInt(e, "ANIMATE");
    em->once = readInt(e, "ANIMATE_ONCE");
    em->frame = readInt(e, "FRAME");
    em->animationdirection = readInt(e, "ANIMATION_DIRECTION");
    em->uniform = readInt(e, "UNIFORM");
    em->angletype = readInt(e, "ANGLE_TYPE");
    em->angleoffset = readInt(e, "ANGLE_OFFSET");
    em->lockedangle = readInt(e, "LOCK_ANGLE");
    em->anglerelative = readInt(e, "ANGLE_RELATIVE");
    em->useeffectemission = readInt(e, "USE_EFFECT_EMISSION");
    em->colorrepeat = readInt(e, "COLOR_REPEAT");
    em->alpharepeat = readInt(e, "ALPHA_REPEAT");
    em->oneshot = readInt(e, "ONE_SHOT");
    em->handlecenter = readInt(e, "HANDLE_CENTERED");
    em->randomstartframe = readInt(e, "RANDOM_START_FRAME");
    // A missing or zero ANIMATION_DIRECTION becomes 1.
    if (em->animationdirection == 0) em->animationdirection = 1;
    em->parentEffect = &parent;
    em->path = parent.path + "/" + em->name;

    for (const XmlElement& child : e.children) {
      const std::string& n = child.name;
      if (n == "SHAPE_INDEX") {
        // The index is the element's text, not an attribute. When no shape carries that index,
        // setimage receives nullptr and the emitter is kept without an image.
        em->setimage(GetShapeByIndex(shapes_, effectInt(&child.text)));
      } else if (n == "ANGLE_TYPE") em->angletype = readInt(child, "VALUE");
      else if (n == "ANGLE_OFFSET") em->angleoffset = readInt(child, "VALUE");
      else if (n == "LOCK_ANGLE") em->lockedangle = readInt(child, "VALUE");
      else if (n == "ANGLE_RELATIVE") em->anglerelative = readInt(child, "VALUE");
      else if (n == "USE_EFFECT_EMISSION") em->useeffectemission = readInt(child, "VALUE");
      else if (n == "COLOR_REPEAT") em->colorrepeat = readInt(child, "VALUE");
      else if (n == "ALPHA_REPEAT") em->alpharepeat = readInt(child, "VALUE");
      else if (n == "ONE_SHOT") em->oneshot = readInt(child, "VALUE");
      else if (n == "HANDLE_CENTERED") em->handlecenter = readInt(child, "VALUE");
      else if (n == "EFFECT") em->addeffect(effect(child, em.get(), ""));
      else {
        // Curves are read only for families that declare them; an element that matches no family
        // is skipped.
        for (std::size_t i = 0; i < kEmitterGraphCount; ++i) {
          if (n == kEmitterGraphFamilies[i].element) {
            readNode(em->graphs[i], child, kEmitterGraphFamilies[i].curves);
            break;
          }
        }
      }
    }
    // A splatter radius beyond the family's range reaches past any screen, and one near the float limit
    // would overflow the spawn offset: such values are held at the range's bounds.
    const GraphFamily& splatter = kEmitterGraphFamilies[static_cast<std::size_t>(EmitterGraph::Splatter)];
    // The clamp runs after all children are read, so it covers every node of SPLATTER, however
    // many elements supplied them.
    for (tlAttributeNode& node : em->graph(EmitterGraph::Splatter).nodes) {
      node.value = std::clamp(node.value, splatter.low, splatter.high);
    }
    // Only layers 0 to 8 are accepted; any other value is recorded as the problem, with the
    // emitter's path and its layer.
    if (em->zlayer < 0 || em->zlayer > 8) {
      fail("emitter \"" + em->path + "\" has layer " + std::to_string(em->zlayer) + " (layers are 0-8)");
    }
    return em;
  }

 private:
  // Keeps only the first problem, so the message names the first bad value in document order.
  void fail(const std::string& why) {
    if (problem_.empty()) problem_ = why;
  }
  const Shapes& shapes_;
  std::string& problem_;
};

// Fills *error when one is given and always returns nullptr, so each failure path can end in a
// single return.
std::shared_ptr<tlEffectsLibrary> failWith(EffectLoadError* error, EffectLoadFailure kind, std::string message) {
  if (error != nullptr) {
    error->failure = kind;
    error->message = std::move(message);
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<tlEffectsLibrary> loadEffectsLibrary(std::string_view path, int compile, EffectLoadError* error) {
  const std::string archive(path);
  if (archive.empty()) return failWith(error, EffectLoadFailure::Unreadable, "no effect archive named");
  auto data = platform::readArchiveEntry(archive, "DATA.XML");
  if (!data) {
    return failWith(error, EffectLoadFailure::Unreadable,
                    "Error loading effects file! \"" + archive + "\" or its DATA.XML cannot be read");
  }
  std::string why;
  auto root = platform::parseXmlDocument(*data, &why);
  if (!root)
    return failWith(error, EffectLoadFailure::Invalid, "Not a valid effects library: \"" + archive + "\": " + why);
  if (root->name != "EFFECTS") {
    return failWith(error, EffectLoadFailure::Invalid,
                    "Not a valid effects file: \"" + archive + "\" (root is not EFFECTS)");
  }

  auto library = std::make_shared<tlEffectsLibrary>();
  std::string shapeProblems;
  // SHAPES groups are read before any effect. Every child of a group is taken as a shape, whatever
  // its element name.
  for (const XmlElement& group : root->children) {
    if (group.name != "SHAPES") continue;
    // The checks run in order, and the first that fails names the reason. For example, width 16
    // with height 0.5 fails "a frame size below 1", and width 0 skips the size check, so the whole
    // picture becomes one frame. The picture entry is the file-name part of URL, and a failed read
    // reports "damaged" or "missing" depending on whether the entry exists.
    for (const XmlElement& s : group.children) {
      const std::string url = readText(s, "URL");
      const std::string file = fileNamePart(url);
      const int frames = readInt(s, "FRAMES");
      const float width = readFloat(s, "WIDTH");
      const float height = readFloat(s, "HEIGHT");
      std::string reason;
      std::shared_ptr<TAnimImage> sheet;
      if (frames < 1) reason = "no frames";
      else if (frames > kMaxSheetFrames) reason = "too many frames (at most " + std::to_string(kMaxSheetFrames) + ")";
      else if (width < 0 || (width != 0 && (width < 1 || height < 1))) reason = "a frame size below 1";
      else if (auto bytes = platform::readArchiveEntry(archive, file); !bytes)
        reason = platform::archiveHasEntry(archive, file) ? "damaged" : "missing";
      else if (auto picture = platform::decodePicture(*bytes); !picture) reason = "not a picture";
      else if (!(sheet = LoadSprite(picture->pixels, width, height, frames))) reason = "frames do not fit the picture";
      // A bad shape does not stop the loop, so the message lists every bad shape, joined by "; ",
      // before the load is refused.
      if (!reason.empty()) {
        shapeProblems += (shapeProblems.empty() ? "" : "; ") + file + " (" + reason + ")";
        continue;
      }
      // INDEX is what GetShapeByIndex matches against SHAPE_INDEX, and name is the file-name part
      // that GetShapeByName compares without regard to case.
      sheet->largeindex = readInt(s, "INDEX");
      sheet->url = url;
      sheet->name = file;
      library->shapelist.push_back(std::move(sheet));
    }
  }
  if (!shapeProblems.empty()) {
    return failWith(error, EffectLoadFailure::Invalid,
                    "Problems loading the shapes for the effects library \"" + archive + "\": " + shapeProblems);
  }

  std::string problem;
  Reader reader(library->shapelist, problem);
  // Each top-level effect is compiled when asked, added to the library, and then passed to its own
  // AddEffect.
  auto add = [&](const XmlElement& e, const std::string& prefix) {
    auto fx = reader.effect(e, nullptr, prefix);
    if (compile) fx->compile_all();
    library->AddEffect(fx);
    fx->AddEffect(*fx);
  };
  for (const XmlElement& child : root->children) {
    if (child.name == "EFFECT") {
      add(child, "");
    } else if (child.name == "FOLDER") {
      // Only EFFECT children of a FOLDER are read, and each gets the folder's NAME plus "/" as its
      // path prefix.
      const std::string prefix = readText(child, "NAME") + "/";
      for (const XmlElement& e : child.children) {
        if (e.name == "EFFECT") add(e, prefix);
      }
    }
    // Reading stops after the first top-level child that recorded a problem. The effects already
    // added are then cleared below, so a refused archive leaves nothing behind.
    if (!problem.empty()) break;
  }
  if (!problem.empty()) {
    library->ClearAll();
    return failWith(error, EffectLoadFailure::Invalid, "Not a valid effects file: \"" + archive + "\": " + problem);
  }
  // The name is the path as it was opened, which for game loads is the located path.
  library->name = archive;
  return library;
}

namespace {

// Set only through setEffectArchiveFolder; while it is empty, "fx/" paths are opened like any
// other path.
std::string effectArchiveFolder;

// Where the game finds an archive: "fx/" paths in the folder set for them; a relative path not
// found from the working directory, beside the executable.
std::string locateArchive(std::string_view path) {
  std::string archive(path);
  // "fx/" must begin the path; those three characters are dropped and the rest is joined to the
  // folder.
  if (!effectArchiveFolder.empty() && archive.rfind("fx/", 0) == 0) {
    return (std::filesystem::path(effectArchiveFolder) / archive.substr(3)).string();
  }
  std::error_code ec;
  // The executable's own path is read from the /proc/self/exe link. When that read fails, or the
  // file is not beside the executable either, the path is returned unchanged.
  if (std::filesystem::path(archive).is_relative() && !std::filesystem::exists(archive, ec)) {
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
      auto beside = exe.parent_path() / archive;
      if (std::filesystem::exists(beside, ec)) archive = beside.string();
    }
  }
  return archive;
}

// The game's message for an archive that cannot be read, naming it as the game names it.
std::string unreadableMessage(std::string_view path) {
  return "Error loading effects file! " + std::string(path) + " or its DATA.XML cannot be read";
}

std::shared_ptr<tlEffectsLibrary> loadForGame(std::string_view path, int compile, bool unreadableIsFatal) {
  if (path.empty()) return nullptr;
  EffectLoadError error;
  const std::string located = locateArchive(path);
  auto library = loadEffectsLibrary(located, compile, &error);
  if (library) return library;
  // Messages name the archive as the game names it.
  if (const std::size_t at = error.message.find(located); at != std::string::npos && located != path) {
    // loadEffectsLibrary named the located path, so the first occurrence of it is swapped for the
    // path the caller gave.
    error.message.replace(at, located.size(), path);
  }
  // An unreadable archive ends the program when unreadableIsFatal is set; otherwise, like every
  // other fault, it prints a notice and gives nothing. Only faults other than unreadability also
  // show a message box.
  if (error.failure == EffectLoadFailure::Unreadable) {
    if (unreadableIsFatal) platform::fatalError(unreadableMessage(path));
    platform::printError("Quillhaven: Glimmerlore: %s; the screen plays without these effects.",
                         unreadableMessage(path).c_str());
    return nullptr;
  }
  // Not serious: the screen plays without the archive's effects.
  platform::printError("Quillhaven: Glimmerlore: %s; the screen plays without these effects.", error.message.c_str());
  platform::showErrorBox(error.message);
  return nullptr;
}

}  // namespace

void setEffectArchiveFolder(std::string folder) { effectArchiveFolder = std::move(folder); }

// Checks only that DATA.XML can be read, not that it parses, and names the archive as the caller
// does.
std::string effectArchiveProblem(std::string_view path) {
  if (platform::readArchiveEntry(locateArchive(path), "DATA.XML")) return {};
  return unreadableMessage(path);
}

// Start-up services compile as the caller asks, and an unreadable archive is fatal.
std::shared_ptr<tlEffectsLibrary> LoadEffects(std::string_view path, int compile) {
  return loadForGame(path, compile, true);
}

// Screens always compile, and an unreadable archive only gives nothing.
std::shared_ptr<tlEffectsLibrary> loadScreenEffects(std::string_view path) { return loadForGame(path, 1, false); }

}  // namespace particles
