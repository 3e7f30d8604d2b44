#pragma once

#include <memory>
#include <string>

// The XML library stays behind this interface: its node handles are only named here.
namespace pugi {
struct xml_node_struct;
struct xml_attribute_struct;
class xml_document;
}  // namespace pugi

namespace platform {

// A node of a loaded XML document: an element, an attribute or another kind of node (text, comment,
// processing instruction). Empty when a selection found nothing.
class XmlNode {
public:
    XmlNode() = default;
    // A node, or an attribute with the element that holds it.
    explicit XmlNode(pugi::xml_node_struct* node, pugi::xml_attribute_struct* attribute = nullptr)
        : m_node(node), m_attribute(attribute) {}

    explicit operator bool() const { return m_attribute || m_node; }
    bool IsElement() const;
    bool IsAttribute() const { return m_attribute != nullptr; }

    // First node in document order that the location (an XPath expression) selects, asked of this node.
    // A location that is not a node selection raises an exception.
    XmlNode SelectSingleNode(const std::string& location) const;
    // An element's text is all the text below it joined in document order; an attribute's is its value.
    std::string Text() const;
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;

private:
    pugi::xml_node_struct* m_node = nullptr;
    pugi::xml_attribute_struct* m_attribute = nullptr;
};

class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // False when the file cannot be read (only a regular file is opened: a named pipe could keep the
    // reader waiting for good) or is not well-formed; the document is then empty.
    // White-space-only text is not kept; comments and processing instructions are. Raises
    // std::bad_alloc when memory runs out.
    bool Load(const std::string& path);
    // A location starting with the root element's name is asked of the document.
    XmlNode SelectSingleNode(const std::string& location) const;

private:
    std::unique_ptr<pugi::xml_document> m_document;
};

}  // namespace platform
