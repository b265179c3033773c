#include "diagnostics/DebugSink.h"

#include <memory>

#include "diagnostics/LogFile.h"

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/Packet.hpp>

namespace diagnostics {

namespace {

DebugDestinations& settings()
{
    static DebugDestinations s;
    return s;
}

std::unique_ptr<DebugSink>& current()
{
    static std::unique_ptr<DebugSink> sink;
    return sink;
}

void appendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

DebugSink& DebugSink::instance()
{
    std::unique_ptr<DebugSink>& sink = current();
    if (!sink) sink = std::make_unique<DebugSink>(settings());
    return *sink;
}

void DebugSink::configure(const DebugDestinations& destinations)
{
    current().reset();
    settings() = destinations;
}

const DebugDestinations& DebugSink::destinations()
{
    return settings();
}

DebugSink::DebugSink(const DebugDestinations& destinations)
    : port_(destinations.consolePort),
      file_(destinations.logPath.empty() ? nullptr : std::make_unique<LogFile>(destinations.logPath)),
      echo_(destinations.echo)
{
    // When the log cannot be opened, file writes are lost.
    gaveUp_ = port_ == 0;
}

DebugSink::~DebugSink()
{
    // A last line without its end still goes out.
    if (echo_ && !echoLine_.empty()) std::fprintf(echo_, "debug: %s\n", echoLine_.c_str());
}

void DebugSink::writeText(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size() + 8);
    for (wchar_t c : text) {
        if (c == L'\n') bytes += '\r';
        appendUtf8(bytes, static_cast<uint32_t>(c));
    }
    if (file_) file_->append(bytes);
    if (!echo_) return;
    // The stream gets one line per entry: the empty line that ends an entry is left out.
    for (wchar_t c : text) {
        if (c != L'\n') {
            appendUtf8(echoLine_, static_cast<uint32_t>(c));
        } else if (!echoLine_.empty()) {
            std::fprintf(echo_, "debug: %s\n", echoLine_.c_str());
            std::fflush(echo_);
            echoLine_.clear();
        }
    }
}

void DebugSink::send(sf::Packet& packet)
{
    if (!connected_ && !gaveUp_) {
        if (socket_.connect(sf::IpAddress::LocalHost, port_, sf::seconds(2.f)) == sf::Socket::Done) {
            connected_ = true;
        } else {
            writeText(L"Couldn't connect to the debugger server\n");
            gaveUp_ = true;
        }
    }
    if (connected_ && socket_.send(packet) != sf::Socket::Done) {
        socket_.disconnect();
        connected_ = false;
    }
    packet.clear();
}

}  // namespace diagnostics
