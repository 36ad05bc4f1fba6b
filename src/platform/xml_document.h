#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// An element of a parsed XML document: its name, its attributes in document order, the text directly
// inside it (text and CDATA children joined), and its element children in document order. Comments,
// processing instructions and entity references are dropped.
struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;
  std::vector<XmlElement> children;

  // The attribute's value, or nullptr when it is absent. Names compare exactly.
  const std::string* attribute(std::string_view attributeName) const;
};

// Parses a whole document from memory and returns its root element, or nothing when the bytes are not
// well-formed XML (the parser's message goes to *error). Parsing never touches the network, never
// loads a DTD and never expands entities, so a document cannot make the reader fetch or read anything.
std::optional<XmlElement> parseXmlDocument(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<XmlElement> parseXmlDocument(std::string_view text, std::string* error = nullptr);

}  // namespace platform
