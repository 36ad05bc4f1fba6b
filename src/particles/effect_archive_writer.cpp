/*
 * Turns an in-memory effect archive description into XML text and packs it, with the shape
 * pictures, into a zip. writeEffectXml writes shapes, then top-level effects, then folders, in
 * that order. writeEffect and writeEmitter call each other because emitters carry sub-effects.
 * writeEffectArchive stores the XML as DATA.XML, then one PNG for each shape that has pixels.
 */
#include "particles/effect_archive_writer.h"

#include <cstdio>
#include <sstream>

#include "platform/image_codec.h"
#include "platform/text.h"
#include "platform/zip_writer.h"

namespace particles {

namespace {

// Every EFFECT element carries all of these attributes, in this order. A name missing from an
// effect's map is written as 0, and names outside this list are never written.
constexpr const char* kEffectAttributes[] = {"TYPE",
                                             "EMITATPOINTS",
                                             "MAXGX",
                                             "MAXGY",
                                             "EMISSION_TYPE",
                                             "ELLIPSE_ARC",
                                             "EFFECT_LENGTH",
                                             "UNIFORM",
                                             "HANDLE_CENTER",
                                             "HANDLE_X",
                                             "HANDLE_Y",
                                             "TRAVERSE_EDGE",
                                             "END_BEHAVIOUR",
                                             "DISTANCE_SET_BY_LIFE",
                                             "REVERSE_SPAWN_DIRECTION"};
// The same rule applies to emitters: each PARTICLE element carries all of these.
constexpr const char* kEmitterAttributes[] = {"HANDLE_X",
                                              "HANDLE_Y",
                                              "BLENDMODE",
                                              "RELATIVE",
                                              "RANDOM_COLOR",
                                              "LAYER",
                                              "SINGLE_PARTICLE",
                                              "ANIMATE",
                                              "ANIMATE_ONCE",
                                              "FRAME",
                                              "ANIMATION_DIRECTION",
                                              "UNIFORM",
                                              "ANGLE_TYPE",
                                              "ANGLE_OFFSET",
                                              "LOCK_ANGLE",
                                              "ANGLE_RELATIVE",
                                              "USE_EFFECT_EMISSION",
                                              "COLOR_REPEAT",
                                              "ALPHA_REPEAT",
                                              "ONE_SHOT",
                                              "HANDLE_CENTERED",
                                              "RANDOM_START_FRAME"};

// Escapes the four characters that would break a double-quoted XML attribute; apostrophes pass
// through unchanged. Example: a&"b becomes a&amp;&quot;b.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string number(float v) {
  char buffer[32];
  // %.9g keeps nine significant digits, enough for a float to read back as the same value.
  // Example: 0.1f prints as 0.100000001, and 2 prints as 2.
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

int valueOf(const std::map<std::string, int>& attributes, const char* name) {
  auto it = attributes.find(name);
  return it == attributes.end() ? 0 : it->second;
}

// Each node becomes its own self-closing element named after its graph. Example: a graph named X
// with the node (0, 1) becomes <X FRAME="0" VALUE="1"/>. Graphs and nodes keep the given order.
void writeGraphs(std::ostringstream& out, const std::vector<std::pair<std::string, GraphNodes>>& graphs,
                 const std::string& indent) {
  for (const auto& [element, nodes] : graphs) {
    for (const auto& [frame, value] : nodes) {
      out << indent << '<' << element << " FRAME=\"" << number(frame) << "\" VALUE=\"" << number(value) << "\"/>\n";
    }
  }
}

// Declared ahead because emitters nest sub-effects, which makes the two writers recursive.
void writeEffect(std::ostringstream& out, const EffectDescription& effect, const std::string& indent);

void writeEmitter(std::ostringstream& out, const EmitterDescription& emitter, const std::string& indent) {
  out << indent << "<PARTICLE NAME=\"" << escape(emitter.name) << '"';
  for (const char* a : kEmitterAttributes) out << ' ' << a << "=\"" << valueOf(emitter.attributes, a) << '"';
  out << ">\n";
  // The shape index is written only when the description asks for it.
  if (emitter.writeShapeIndex) out << indent << " <SHAPE_INDEX>" << emitter.shapeIndex << "</SHAPE_INDEX>\n";
  for (const auto& [element, value] : emitter.valueElements) {
    // Each named value becomes an element with a single VALUE attribute.
    out << indent << " <" << element << " VALUE=\"" << value << "\"/>\n";
  }
  // Children go one space deeper: graphs first, then sub-effects.
  writeGraphs(out, emitter.graphs, indent + " ");
  for (const auto& sub : emitter.subEffects) writeEffect(out, sub, indent + " ");
  out << indent << "</PARTICLE>\n";
}

void writeEffect(std::ostringstream& out, const EffectDescription& effect, const std::string& indent) {
  out << indent << "<EFFECT NAME=\"" << escape(effect.name) << '"';
  for (const char* a : kEffectAttributes) out << ' ' << a << "=\"" << valueOf(effect.attributes, a) << '"';
  out << ">\n";
  writeGraphs(out, effect.graphs, indent + " ");
  for (const auto& emitter : effect.emitters) writeEmitter(out, emitter, indent + " ");
  out << indent << "</EFFECT>\n";
}

using platform::fileNamePart;

}  // namespace

std::string writeEffectXml(const EffectArchiveDescription& archive) {
  std::ostringstream out;
  // The SHAPES block is written even when there are no shapes.
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EFFECTS>\n <SHAPES>\n";
  for (const auto& s : archive.shapes) {
    out << "  <IMAGE URL=\"" << escape(s.url) << "\" FRAMES=\"" << s.frames << "\" WIDTH=\"" << number(s.width)
        << "\" HEIGHT=\"" << number(s.height) << "\" INDEX=\"" << s.index << "\"/>\n";
  }
  out << " </SHAPES>\n";
  for (const auto& effect : archive.effects) writeEffect(out, effect, " ");
  // Effects in a folder sit one level deeper, inside one FOLDER element per folder, after all
  // top-level effects.
  for (const auto& [folder, effects] : archive.folders) {
    out << " <FOLDER NAME=\"" << escape(folder) << "\">\n";
    for (const auto& effect : effects) writeEffect(out, effect, "  ");
    out << " </FOLDER>\n";
  }
  out << "</EFFECTS>\n";
  return out.str();
}

bool writeEffectArchive(const std::string& path, const EffectArchiveDescription& archive) {
  platform::ZipWriter zip(path);
  bool ok = zip.addEntry("DATA.XML", writeEffectXml(archive));
  for (const auto& s : archive.shapes) {
    // A shape without pixels gets no entry, though its IMAGE element is still in the XML.
    if (s.picture.empty()) continue;
    std::vector<std::uint8_t> png = platform::encodePng(s.picture);
    // Once any step fails, ok stays false, and the && stops later pictures from being added,
    // though each is still encoded. An empty PNG counts as a failure.
    ok = ok && !png.empty() && zip.addEntry(fileNamePart(s.url), std::span<const std::uint8_t>(png));
  }
  // finish is called even after a failure; the result is true only when every entry was added and
  // finish succeeded.
  return zip.finish() && ok;
}

}  // namespace particles
