#pragma once

#include <memory>
#include <string>

#include <pugixml.hpp>

namespace platform {

// A node of a loaded XML document: an element, an attribute or another kind of node (text, comment,
// processing instruction). Empty when a selection found nothing.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(pugi::xml_node node) : m_node(node) {}
    XmlNode(pugi::xml_node owner, pugi::xml_attribute attribute) : m_node(owner), m_attribute(attribute) {}

    explicit operator bool() const { return m_attribute || m_node; }
    bool IsElement() const;
    bool IsAttribute() const { return static_cast<bool>(m_attribute); }

    // First node in document order that the location (an XPath expression) selects, asked of this node.
    // A location that is not a node selection raises pugi::xpath_exception.
    XmlNode SelectSingleNode(const std::string& location) const;
    // An element's text is all the text below it joined in document order; an attribute's is its value.
    std::string Text() const;
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;

private:
    pugi::xml_node m_node;
    pugi::xml_attribute m_attribute;
};

class XmlDocument {
public:
    // False when the file cannot be read or is not well-formed; the document is then empty.
    // White-space-only text is not kept; comments and processing instructions are. Raises
    // std::bad_alloc when memory runs out.
    bool Load(const std::string& path);
    // A location starting with the root element's name is asked of the document.
    XmlNode SelectSingleNode(const std::string& location) const;

private:
    pugi::xml_document m_document;
};

}  // namespace platform
