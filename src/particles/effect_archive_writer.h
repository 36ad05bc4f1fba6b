#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/pixmap.h"

// Writing effect archives: the content tool and the tests describe effects with these records and get
// the archive's "DATA.XML" and zip bytes back. Every attribute the loader reads is written, absent ones
// as 0, and the defaults below are the ones that make a visible effect (uniform scaling, centred
// handles, additive blending).
namespace particles {

using GraphNodes = std::vector<std::pair<float, float>>;  // (frame, value) in ascending frame order

struct EffectArchiveShape {
  std::string url;  // the file-name part names the picture entry
  int frames = 1;
  float width = 0;  // frame size; 0 = the whole picture
  float height = 0;
  int index = 0;
  platform::Pixmap picture;  // written as PNG under the file-name part of url (empty: not written)
};

struct EffectDescription;

struct EmitterDescription {
  std::string name;
  std::map<std::string, int> attributes{
      {"BLENDMODE", 4}, {"UNIFORM", 1}, {"HANDLE_CENTERED", 1}, {"ANIMATION_DIRECTION", 1}};
  // Settings also written as child elements (<ANGLE_TYPE VALUE="2"/>), which the loader reads after
  // the attributes.
  std::map<std::string, int> valueElements;
  bool writeShapeIndex = true;
  int shapeIndex = 0;
  std::vector<std::pair<std::string, GraphNodes>> graphs;  // element name -> nodes
  std::vector<EffectDescription> subEffects;

  EmitterDescription& set(const std::string& attribute, int value) {
    attributes[attribute] = value;
    return *this;
  }
  EmitterDescription& graph(const std::string& element, GraphNodes nodes) {
    graphs.emplace_back(element, std::move(nodes));
    return *this;
  }
};

struct EffectDescription {
  std::string name;
  std::map<std::string, int> attributes{{"UNIFORM", 1}, {"ELLIPSE_ARC", 360}, {"HANDLE_CENTER", 1}};
  std::vector<std::pair<std::string, GraphNodes>> graphs;
  std::vector<EmitterDescription> emitters;

  EffectDescription& set(const std::string& attribute, int value) {
    attributes[attribute] = value;
    return *this;
  }
  EffectDescription& graph(const std::string& element, GraphNodes nodes) {
    graphs.emplace_back(element, std::move(nodes));
    return *this;
  }
};

struct EffectArchiveDescription {
  std::vector<EffectArchiveShape> shapes;
  std::vector<EffectDescription> effects;
  std::map<std::string, std::vector<EffectDescription>> folders;
};

std::string writeEffectXml(const EffectArchiveDescription& archive);

// Writes the archive (DATA.XML plus one PNG per shape with a picture) to `path`. False on failure.
bool writeEffectArchive(const std::string& path, const EffectArchiveDescription& archive);

}  // namespace particles
