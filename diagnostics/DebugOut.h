#pragma once
#include <cstdint>
#include <string>

#include <SFML/Network/Packet.hpp>

namespace diagnostics {

// Starts an entry of the diagnostic stream; the program always writes level 2.
struct Level {
    uint8_t value;
};

// Ends an entry of the diagnostic stream.
struct EndEntry {};
inline constexpr EndEntry endEntry{};

// The developer diagnostics: each write composes its frame in this packet, appends the text to
// the log file and the echo stream, and sends the frame to the debug console (see DebugSink).
// Writes chain:
//   diagnostics::debugOut << diagnostics::Level{2} << "Error opening " << path << "." << diagnostics::endEntry;
class DebugOut : public sf::Packet {
public:
    DebugOut& operator<<(Level level);
    DebugOut& operator<<(const std::wstring& text);
    DebugOut& operator<<(const wchar_t* text) { return *this << std::wstring(text); }
    // Narrow text is widened one character per byte.
    DebugOut& operator<<(const std::string& text);
    DebugOut& operator<<(const char* text) { return *this << std::string(text); }
    DebugOut& operator<<(EndEntry);
};

extern DebugOut debugOut;

}  // namespace diagnostics
