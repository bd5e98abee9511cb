/*
 * Parses XML with libxml2 and flattens the tree into text that can be compared as a string.
 * xmlShape owns the parsed document and frees it once the walk is over. The walk goes along
 * siblings in a loop and down to children by recursion, appending to one shared string.
 */
#include "XmlShape.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>

namespace pinbox::test {

namespace {

std::string text(const xmlChar* text) {
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text));
}

std::string name(const xmlNs* ns, const xmlChar* name) {
    // The prefix is dropped in favour of the namespace address: with xmlns:a="urn:x", a:b gives
    // {urn:x}b.
    return ns == nullptr ? text(name) : "{" + text(ns->href) + "}" + text(name);
}

void Shape(std::string& out, xmlNodePtr node, const std::string& indent) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE) {
            std::map<std::string, std::string> attributes;
            for (xmlAttrPtr attribute = node->properties; attribute != nullptr;
                 attribute = attribute->next) {
                // libxml2 returns an allocated copy here, so it must be released with xmlFree
                // after text() has copied it.
                xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
                attributes[name(attribute->ns, attribute->name)] = text(value);
                xmlFree(value);
            }
            out += indent + "<" + name(node->ns, node->name);
            // Inside this loop `name` is the map's key and hides the function.
            for (const auto& [name, value] : attributes) {
                out += " " + name + "=\"" + value + "\"";
            }
            out += ">\n";
            Shape(out, node->children, indent + "  ");
        } else if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) &&
                   !xmlIsBlankNode(node)) {
            out += indent + "text " + text(node->content) + "\n";
        } else if (node->type == XML_COMMENT_NODE) {
            out += indent + "comment " + text(node->content) + "\n";
        }
    }
}

} // namespace

std::string xmlShape(std::string_view xml) {
    // Parse errors are kept off stderr, so a null document is their only sign.
    xmlDocPtr doc = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        return {};
    }
    std::string out;
    Shape(out, xmlDocGetRootElement(doc), "");
    xmlFreeDoc(doc);
    return out;
}

} // namespace pinbox::test
