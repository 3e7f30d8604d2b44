/*
 * Loads XML through pugixml and hands out XmlNode values, which are bare pointers into the tree
 * that XmlDocument owns. Load parses first, then walks the tree for faults the parser accepts, and
 * either failure leaves the document empty. Selections from the document or from a node run an
 * XPath query and wrap its first hit. A node may therefore be used only until its document is
 * loaded again or destroyed.
 */
#include "platform/XmlDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <new>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace platform {

namespace {

// Comments and processing instructions are nodes of the document like any other. Parsing as a
// fragment keeps text beside the root element, so that IsWellFormed can refuse it.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_fragment;

// A CDATA section is a node of its own: an element holding x and then a CDATA section y has two
// text nodes, and Text joins them to xy.
bool IsText(const pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Visits every node below `top` in document order.
template <class Visit>
void ForEachDescendant(const pugi::xml_node top, Visit visit)
{
    pugi::xml_node node = top.first_child();
    while (node) {
        visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs to the nearest node with a next sibling, but stops at `top` so that the walk
        // never leaves its subtree. With children a (holding b) and c, the order is a, b, c.
        while (node != top && !node.next_sibling())
            node = node.parent();
        node = node == top ? pugi::xml_node() : node.next_sibling();
    }
}

bool HasDistinctAttributes(const pugi::xml_node element)
{
    std::vector<std::string_view> names;
    for (const pugi::xml_attribute attribute : element.attributes())
        names.emplace_back(attribute.name());
    // Sorting puts equal names side by side for adjacent_find: b, a, b becomes a, b, b.
    std::sort(names.begin(), names.end());
    return std::adjacent_find(names.begin(), names.end()) == names.end();
}

// What the parser lets through but a well-formed document may not hold: other than one root
// element, text beside the root, or an attribute given twice.
bool IsWellFormed(const pugi::xml_document& document)
{
    int elements = 0;
    for (const pugi::xml_node node : document.children()) {
        if (node.type() == pugi::node_element)
            ++elements;
        if (IsText(node))
            return false;
    }
    // Parsing as a fragment also accepts a file without an element, so zero is refused here as
    // well as two.
    if (elements != 1)
        return false;
    bool distinct = true;
    ForEachDescendant(document, [&distinct](const pugi::xml_node node) {
        if (node.type() == pugi::node_element && !HasDistinctAttributes(node))
            distinct = false;
    });
    return distinct;
}

pugi::xpath_node Select(const pugi::xpath_node& context, const std::string& location)
{
    const pugi::xpath_query query(location.c_str());
    return query.evaluate_node(context);
}

XmlNode FromXpath(const pugi::xpath_node& found)
{
    // For an attribute node() is empty and parent() is the element that holds it. Finding nothing
    // gives null handles, thus an empty XmlNode.
    if (found.attribute())
        return XmlNode(found.parent().internal_object(), found.attribute().internal_object());
    return XmlNode(found.node().internal_object());
}

}  // namespace

bool XmlNode::IsElement() const
{
    return !m_attribute && pugi::xml_node(m_node).type() == pugi::node_element;
}

XmlNode XmlNode::SelectSingleNode(const std::string& location) const
{
    if (!*this)
        return {};
    const pugi::xml_node node(m_node);
    // The attribute goes in with its element, so that a location such as .. can step up from it.
    const pugi::xpath_node context = m_attribute ? pugi::xpath_node(pugi::xml_attribute(m_attribute), node)
                                                 : pugi::xpath_node(node);
    return FromXpath(Select(context, location));
}

std::string XmlNode::Text() const
{
    if (m_attribute)
        return pugi::xml_attribute(m_attribute).value();
    const pugi::xml_node node(m_node);
    if (IsText(node) || node.type() == pugi::node_comment || node.type() == pugi::node_pi)
        return node.value();
    std::string text;
    ForEachDescendant(node, [&text](const pugi::xml_node below) {
        if (IsText(below))
            text += below.value();
    });
    return text;
}

XmlNode XmlNode::FirstChild() const
{
    // An attribute's m_node is its element, whose children would otherwise be returned as the
    // attribute's own.
    if (m_attribute)
        return {};
    return XmlNode(pugi::xml_node(m_node).first_child().internal_object());
}

XmlNode XmlNode::NextSibling() const
{
    if (m_attribute)
        return {};
    return XmlNode(pugi::xml_node(m_node).next_sibling().internal_object());
}

XmlDocument::XmlDocument() : m_document(std::make_unique<pugi::xml_document>())
{
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load(const std::string& path)
{
    if (!IsRegularFile(path)) {
        // Drops the tree an earlier Load may have left.
        m_document->reset();
        return false;
    }
    const pugi::xml_parse_result result = m_document->load_file(path.c_str(), kParseOptions);
    if (result.status == pugi::status_out_of_memory)
        throw std::bad_alloc();
    if (!result || !IsWellFormed(*m_document)) {
        m_document->reset();
        return false;
    }
    return true;
}

XmlNode XmlDocument::SelectSingleNode(const std::string& location) const
{
    return FromXpath(Select(pugi::xpath_node(*m_document), location));
}

}  // namespace platform
