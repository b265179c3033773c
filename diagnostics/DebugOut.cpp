#include "diagnostics/DebugOut.h"

#include "diagnostics/DebugSink.h"

namespace diagnostics {

DebugOut debugOut;

DebugOut& DebugOut::operator<<(Level level)
{
    DebugSink& sink = DebugSink::instance();
    *static_cast<sf::Packet*>(this) << sf::Uint8(5) << sf::Uint8(level.value);
    sink.send(*this);
    return *this;
}

DebugOut& DebugOut::operator<<(const std::wstring& text)
{
    DebugSink& sink = DebugSink::instance();
    // The console reads UTF-16 code units, each sent as 4 bytes.
    std::u16string units;
    units.reserve(text.size());
    for (wchar_t wc : text) {
        const uint32_t c = static_cast<uint32_t>(wc);
        if (c > 0xFFFF && c <= 0x10FFFF) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c > 0xFFFF ? 0xFFFD : c);
        }
    }
    sf::Packet& packet = *this;
    packet << sf::Uint8(0) << sf::Uint32(units.size());
    for (char16_t u : units) packet << sf::Uint32(u);
    sink.writeText(text);
    sink.send(*this);
    return *this;
}

DebugOut& DebugOut::operator<<(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return *this << wide;
}

DebugOut& DebugOut::operator<<(EndEntry)
{
    DebugSink::instance().writeText(L"\n");
    *this << std::wstring(L"\n");
    DebugSink::instance().send(*this);
    return *this;
}

}  // namespace diagnostics
