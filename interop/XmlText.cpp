/*
 * Detects characters that XML forbids in Tiled files. maskNulCharacters works on the raw bytes
 * before parsing: it turns each NUL byte and each all-zero character reference into U+0001 in
 * place. forbiddenXmlText then walks the parsed tree without recursion and reports the first
 * element whose attribute names, attribute values or text hold a forbidden byte, naming that
 * element by its path.
 */
#include "interop/XmlText.h"

#include <cstring>

namespace {

bool isForbidden(unsigned char c)
{
    // Tab, line feed and carriage return are the only bytes below 0x20 that pass.
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

bool holdsForbidden(const char* text)
{
    for (; *text; ++text)
        if (isForbidden(static_cast<unsigned char>(*text))) return true;
    return false;
}

std::string elementPath(pugi::xml_node node)
{
    std::string path;
    // Climbs until it reaches a non-element such as the document node, putting each name in front,
    // so a <layer> inside <map> gives "map/layer".
    for (; node && node.type() == pugi::node_element; node = node.parent())
        path = path.empty() ? std::string(node.name()) : std::string(node.name()) + "/" + path;
    return path;
}

std::string describe(const std::string& what, const pugi::xml_node& element)
{
    return what + " of <" + elementPath(element) + "> holds a control character, which XML does not allow";
}

}  // namespace

void maskNulCharacters(std::string& bytes)
{
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            bytes[i] = '\x01';
            continue;
        }
        if (bytes[i] != '&' || i + 2 >= bytes.size() || bytes[i + 1] != '#') continue;
        // &#0; &#x00; ...: digits that are all zeros, then the semicolon.
        size_t j = i + 2;
        if (j < bytes.size() && (bytes[j] == 'x' || bytes[j] == 'X')) ++j;
        const size_t digits = j;
        while (j < bytes.size() && bytes[j] == '0') ++j;
        // Only the last zero changes, so "&#0;" becomes "&#1;" and "&#x00;" becomes "&#x01;" at
        // the same length, while "&#05;" and "&#;" are left alone.
        if (j > digits && j < bytes.size() && bytes[j] == ';') bytes[j - 1] = '1';
    }
}

std::string forbiddenXmlText(const pugi::xml_node& root)
{
    // Iterative, so that deeply nested elements cannot exhaust the stack.
    for (pugi::xml_node node = root; node;) {
        if (node.type() == pugi::node_element) {
            for (pugi::xml_attribute a : node.attributes()) {
                if (holdsForbidden(a.name())) return describe("an attribute name", node);
                if (holdsForbidden(a.value())) return describe(std::string("the attribute ") + a.name(), node);
            }
        } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
                   holdsForbidden(node.value())) {
            return describe("the text", node.parent());
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != root && !node.next_sibling()) node = node.parent();
        if (!node || node == root) break;
        node = node.next_sibling();
    }
    return std::string();
}
