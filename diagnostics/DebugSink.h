#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include <SFML/Network/TcpSocket.hpp>

namespace sf {
class Packet;
}

namespace cd {

// Where the diagnostic stream goes: log.txt in the working directory (created on the first
// diagnostic of a run, CR LF line ends) and a debug console listening on 127.0.0.1.
// One connection attempt (2 s at most) is made at the first write; when it fails, no further
// attempt is made in the run. A connection that breaks is tried again once at the next write.
class DebugSink {
public:
    static constexpr unsigned short defaultPort = 49153;

    // The sink of the process, created on first use and destroyed at exit.
    static DebugSink& instance();
    // Ends the current sink (if any); the next write creates a new one with these settings.
    // Port 0 means no console. For tests and tools.
    static void configure(unsigned short port, const std::string& logPath = "log.txt");

    DebugSink(unsigned short port, const std::string& logPath);
    DebugSink(const DebugSink&) = delete;
    DebugSink& operator=(const DebugSink&) = delete;

    // Appends text to the log file ("\n" written as CR LF) and flushes it.
    void writeText(const std::wstring& text);
    // Sends the packet as one frame when a console is connected, then clears it.
    void send(sf::Packet& packet);

private:
    unsigned short port_;
    std::ofstream file_;
    sf::TcpSocket socket_;
    bool connected_ = false;
    bool gaveUp_ = false;
};

}  // namespace cd
