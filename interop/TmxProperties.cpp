/*
 * Moves Tiled properties between pugixml nodes and the program's wide strings, and reads numbers
 * strictly. readTmxProperties and tmxPropertyText read a value in either of its forms.
 * TmxPropertyWriter keys values by name in a sorted map, so a repeated name keeps its last value
 * and writeTo emits the names in order.
 */
#include "interop/TmxProperties.h"

#include <charconv>
#include <cstring>
#include <limits>

#include <wx/string.h>

std::wstring fromUtf8(const char* text)
{
    return wxString::FromUTF8(text).ToStdWstring();
}

std::string toUtf8(const std::wstring& text)
{
    return wxString(text).utf8_string();
}

TmxPropertyMap readTmxProperties(const pugi::xml_node& owner)
{
    TmxPropertyMap out;
    // Several properties blocks are merged; a name seen twice keeps its last value.
    for (pugi::xml_node props : owner.children("properties"))
        for (pugi::xml_node p : props.children("property")) out[p.attribute("name").value()] = tmxPropertyText(p);
    return out;
}

std::wstring tmxPropertyText(const pugi::xml_node& property)
{
    // A value with line breaks is written as the element's text instead of an attribute.
    const pugi::xml_attribute value = property.attribute("value");
    // The attribute wins when both are present; child_value gives the element's first text child.
    return fromUtf8(value ? value.value() : property.child_value());
}

void TmxPropertyWriter::add(const std::string& name, const std::wstring& value)
{
    values_[name] = Value{nullptr, toUtf8(value)};
}

void TmxPropertyWriter::addInt(const std::string& name, int64_t value)
{
    // Values outside 32 bits are written as untyped text, which parseTmxInteger still reads back:
    // 5000000000 stays the string "5000000000".
    const bool fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    values_[name] = Value{fits ? "int" : nullptr, std::to_string(value)};
}

void TmxPropertyWriter::addBool(const std::string& name, bool value)
{
    values_[name] = Value{"bool", value ? "true" : "false"};
}

void TmxPropertyWriter::addFile(const std::string& name, const std::wstring& relativePath)
{
    values_[name] = Value{"file", toUtf8(relativePath)};
}

void TmxPropertyWriter::writeTo(pugi::xml_node owner) const
{
    if (values_.empty()) return;
    // Prepended so the properties element comes before any children the owner already has.
    pugi::xml_node props = owner.prepend_child("properties");
    for (const auto& [name, v] : values_) {
        pugi::xml_node p = props.append_child("property");
        p.append_attribute("name").set_value(name.c_str());
        if (v.type) p.append_attribute("type").set_value(v.type);
        // Like Tiled, text with line breaks goes in the element. A carriage return would not
        // survive there (XML reads CR LF as LF), so such text stays in an escaped attribute.
        if (v.text.find('\n') != std::string::npos && v.text.find('\r') == std::string::npos)
            p.append_child(pugi::node_pcdata).set_value(v.text.c_str());
        else
            p.append_attribute("value").set_value(v.text.c_str());
    }
}

std::optional<int64_t> parseTmxInteger(const std::string& text)
{
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars takes no '+', so one is skipped first, and the whole rest must be the number:
    // "+12" gives 12, while "12 ", "" and out-of-range text give nothing.
    if (b != e && *b == '+') ++b;
    int64_t v = 0;
    const auto r = std::from_chars(b, e, v);
    if (b == e || r.ec != std::errc() || r.ptr != e) return std::nullopt;
    return v;
}

std::optional<int64_t> parseTmxInteger(const std::wstring& text)
{
    return parseTmxInteger(toUtf8(text));
}

std::optional<double> parseTmxReal(const std::string& text)
{
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e && *b == '+') ++b;
    double v = 0;
    const auto r = std::from_chars(b, e, v);
    // v == v rejects NaN, and the 1e300 bounds reject infinities and near-infinite values that
    // from_chars accepts as text.
    if (b == e || r.ec != std::errc() || r.ptr != e || !(v == v) || v > 1e300 || v < -1e300) return std::nullopt;
    return v;
}
