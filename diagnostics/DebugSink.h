#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include <SFML/Network/TcpSocket.hpp>

namespace sf {
class Packet;
}

class LogFile;

namespace diagnostics {

// Where the diagnostic stream goes. By default nowhere: each program says where (the editor to
// its log file and, when turned on, the debug console; yarb-export with --verbose to standard
// error).
struct DebugDestinations {
    std::string logPath;             // a log file (see LogFile); empty for none
    unsigned short consolePort = 0;  // a debug console on 127.0.0.1; 0 for none
    std::FILE* echo = nullptr;       // a stream that gets each entry as a line "debug: ..."
};

// The diagnostic stream's destinations while they are in use: the log file (opened at the first
// diagnostic of a run, appended to, CR LF line ends), the echo stream, and the debug console.
// One connection attempt (2 s at most) is made at the first write; when it fails, no further
// attempt is made in the run. A connection that breaks is tried again once at the next write.
class DebugSink {
public:
    static constexpr unsigned short defaultPort = 49153;

    // The sink of the process, created on first use and destroyed at exit.
    static DebugSink& instance();
    // Ends the current sink (if any); the next write creates a new one with these destinations.
    static void configure(const DebugDestinations& destinations);
    static const DebugDestinations& destinations();

    explicit DebugSink(const DebugDestinations& destinations);
    ~DebugSink();
    DebugSink(const DebugSink&) = delete;
    DebugSink& operator=(const DebugSink&) = delete;

    // Appends text to the log file ("\n" written as CR LF) and to the echo stream.
    void writeText(const std::wstring& text);
    // Sends the packet as one frame when a console is connected, then clears it.
    void send(sf::Packet& packet);

private:
    unsigned short port_;
    std::unique_ptr<LogFile> file_;
    std::FILE* echo_;
    std::string echoLine_;
    sf::TcpSocket socket_;
    bool connected_ = false;
    bool gaveUp_ = false;
};

}  // namespace diagnostics
