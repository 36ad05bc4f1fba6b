/*
 * Parses XML from memory with libxml2 and copies the tree into plain XmlElement values, so callers
 * never hold libxml2 pointers. parseXmlDocument creates a parser context and reads the bytes with
 * network access off and the parser's own error output silenced. It then checks well-formedness
 * and hands the root to convert, which recurses through element children. The context and the
 * document are both freed by unique_ptr deleters on every return path, after convert has copied
 * what it needs.
 */
#include "platform/xml_document.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <memory>

namespace platform {

namespace {
std::string toText(const xmlChar* s) {
  return s != nullptr ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// Recursion depth follows the element nesting of the document. Each attribute value is rebuilt by
// joining its text children, because libxml2 keeps an attribute's value as a list of nodes.
XmlElement convert(const xmlNode* node) {
  XmlElement element;
  element.name = toText(node->name);
  for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
    std::string value;
    for (const xmlNode* v = a->children; v != nullptr; v = v->next) {
      if (v->type == XML_TEXT_NODE && v->content != nullptr) value += toText(v->content);
    }
    element.attributes.emplace_back(toText(a->name), std::move(value));
  }
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) element.children.push_back(convert(child));
    else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content != nullptr)
      element.text += toText(child->content);
  }
  return element;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct CtxtFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
}  // namespace

// A linear scan in document order, so with repeated names the first match wins.
const std::string* XmlElement::attribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes) {
    if (key == attributeName) return &value;
  }
  return nullptr;
}

std::optional<XmlElement> parseXmlDocument(std::span<const std::uint8_t> bytes, std::string* error) {
  // The read call takes the length as an int, so anything above INT_MAX is refused before the
  // cast.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    if (error != nullptr) *error = "document too large";
    return std::nullopt;
  }
  std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) {
    if (error != nullptr) *error = "out of memory";
    return std::nullopt;
  }
  // No XML_PARSE_NOENT (entities stay unexpanded), no XML_PARSE_DTDLOAD, and no network.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(ctxt.get(), reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<int>(bytes.size()), "document.xml", nullptr,
                                                         options));
  // A returned tree alone is not success: the context's wellFormed flag must also be set.
  if (!doc || ctxt->wellFormed == 0) {
    if (error != nullptr) {
      const xmlError* e = xmlCtxtGetLastError(ctxt.get());
      *error = e != nullptr && e->message != nullptr ? std::string(e->message) : std::string("not well-formed XML");
      while (!error->empty() && (error->back() == '\n' || error->back() == '\r')) error->pop_back();
      if (e != nullptr) *error += " (line " + std::to_string(e->line) + ")";
    }
    return std::nullopt;
  }
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr) {
    if (error != nullptr) *error = "no root element";
    return std::nullopt;
  }
  return convert(root);
}

std::optional<XmlElement> parseXmlDocument(std::string_view text, std::string* error) {
  // The text's bytes are viewed in place, not copied; they only need to live for this call.
  return parseXmlDocument(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error);
}

}  // namespace platform
