// The diagnostic stream: log.txt and the frames sent to the debug console.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/dir.h>

#include "diagnostics/DebugOut.h"
#include "persistence/MapFileFixture.h"
#include "persistence/XmlArchive.h"
#include "persistence/YarbMapFile.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A debug console on a free loopback port: accepts connections one after the other and keeps
// every byte it receives.
class Console {
public:
    // Binds to port 0 on the loopback address, so the system picks a free port, which getsockname
    // then reads back into port.
    Console()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen on loopback");
        port = ntohs(addr.sin_port);
        // The thread starts only once the listener is open and port is set.
        thread_ = std::thread([this] { run(); });
    }
    // The thread is stopped and joined before the sockets close, so run never polls a descriptor
    // that was closed under it.
    ~Console()
    {
        stop_ = true;
        thread_.join();
        stopListening();
        if (client_ >= 0) ::close(client_);
    }

    // Waits until `n` bytes in all have arrived (or a second has passed).
    Bytes received(size_t n)
    {
        // Checks every 10 ms, up to 100 times, about a second in all, and stops early once n bytes
        // are there.
        for (int i = 0; i < 100; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (bytes_.size() >= n) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // anything beyond n would show now
        std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }
    int connections() const { return connections_; }

    // Closes the connection with an immediate reset, as a console that quits does.
    void reset()
    {
        // The lock keeps run from using client_ while it is being closed.
        std::lock_guard<std::mutex> lock(mutex_);
        if (client_ < 0) return;
        // SO_LINGER with a zero timeout makes close send a reset instead of an orderly end, so the
        // sink's next write to the connection fails.
        const linger hard{1, 0};
        ::setsockopt(client_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(client_);
        client_ = -1;
    }
    void stopListening()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Once the listener is closed, new connections to the port are refused, which the
        // reconnection test relies on.
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }

    unsigned short port = 0;

private:
    void run()
    {
        // poll waits at most 10 ms, so a set stop_ is seen within that time.
        while (!stop_) {
            pollfd fds[2];
            int n = 0;
            {
                // The descriptors are read under the lock, since reset and stopListening may
                // change them from the test thread.
                std::lock_guard<std::mutex> lock(mutex_);
                if (listener_ >= 0) fds[n++] = {listener_, POLLIN, 0};
                if (client_ >= 0) fds[n++] = {client_, POLLIN, 0};
            }
            if (::poll(fds, static_cast<nfds_t>(n), 10) <= 0) continue;
            // A descriptor that reset or stopListening closed between the poll and this lock no
            // longer equals listener_ or client_, so its event is skipped.
            std::lock_guard<std::mutex> lock(mutex_);
            for (int i = 0; i < n; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
                if (fds[i].fd == listener_) {
                    // A new connection replaces the old one; connections_ counts every accept.
                    if (client_ >= 0) ::close(client_);
                    client_ = ::accept(listener_, nullptr, nullptr);
                    ++connections_;
                } else if (fds[i].fd == client_) {
                    unsigned char buf[4096];
                    const ssize_t got = ::recv(client_, buf, sizeof buf, 0);
                    // Bytes from every connection go into one buffer in arrival order.
                    if (got > 0) bytes_.insert(bytes_.end(), buf, buf + got);
                }
            }
        }
    }

    int listener_ = -1;
    int client_ = -1;
    std::atomic<int> connections_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    Bytes bytes_;
    std::thread thread_;
};

void append(Bytes& b, std::initializer_list<unsigned> bytes)
{
    for (unsigned v : bytes) b.push_back(static_cast<unsigned char>(v));
}
// Writes v as four bytes, most significant first: 9 gives 0, 0, 0, 9.
void append32(Bytes& b, uint32_t v)
{
    append(b, {v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF});
}

// A four-byte length of 2, then the two bytes 5 and level.
Bytes levelFrame(uint8_t level)
{
    Bytes b;
    append(b, {0, 0, 0, 2, 5, level});
    return b;
}

// A text frame of the given UTF-16 code units.
Bytes textFrame(const std::u16string& units)
{
    Bytes b;
    // The length counts a zero tag byte, the four-byte unit count and four bytes per unit: one
    // unit gives 9, as for "." below.
    append32(b, static_cast<uint32_t>(5 + 4 * units.size()));
    append(b, {0});
    append32(b, static_cast<uint32_t>(units.size()));
    for (char16_t u : units) append32(b, u);
    return b;
}
// Each byte becomes one code unit, so this suits ASCII text only.
Bytes textFrame(const std::string& ascii)
{
    return textFrame(std::u16string(ascii.begin(), ascii.end()));
}

// A length of zero with nothing after it, which closes each entry in the tests below.
Bytes emptyFrame()
{
    return Bytes(4, 0);
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

class DebugStreamTest : public MapFileTest {
protected:
    // The log file goes in the test folder and the console's port is given, so the sink writes to
    // both.
    void useConsole(const Console& console)
    {
        diagnostics::DebugSink::configure({toFsPath(dir.file(L"log.txt")), console.port});
    }
};

TEST_F(DebugStreamTest, FailedSaveSendsItsEntryFrameByFrame)
{
    Console console;
    useConsole(console);
    const std::wstring folder = dir.file(L"sub");
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    // A folder cannot be saved over, so the save fails and writes one diagnostic entry.
    EXPECT_FALSE(saveMap(doc(), folder));

    // Each piece of the message arrives as its own text frame, followed by a newline frame and the
    // empty frame; in the log the same entry ends with two CRLF pairs.
    const Bytes expected = join({levelFrame(2), textFrame("vx::serialization::saveXML: Error opening "),
                                 textFrame(toFsPath(folder)), textFrame("."), textFrame("\n"), emptyFrame()});
    EXPECT_EQ(console.received(expected.size()), expected);
    // One connection serves the whole entry.
    EXPECT_EQ(console.connections(), 1);
    // The frames of the byte examples: "." and the level marker.
    EXPECT_EQ(textFrame("."), (Bytes{0, 0, 0, 9, 0, 0, 0, 0, 1, 0, 0, 0, 0x2E}));
    EXPECT_EQ(diagnostics(), "vx::serialization::saveXML: Error opening " + toFsPath(folder) + ".\r\n\r\n");
}

TEST_F(DebugStreamTest, CharactersTravelAsUtf16CodeUnits)
{
    Console console;
    useConsole(console);
    // Wide text travels as UTF-16: the emoji becomes the surrogate pair D83D DE00, so the first
    // text frame holds four units.
    diagnostics::debugOut << diagnostics::Level{2} << L"a\u00e9\U0001F600" << "\xc3\xa9" << diagnostics::endEntry;
    const Bytes expected = join({levelFrame(2), textFrame(u"a\u00e9\U0001F600"),
                                 textFrame(std::u16string{0xC3, 0xA9}),  // narrow text: one character per byte
                                 textFrame("\n"), emptyFrame()});
    // Two units give a length of 5 + 4 × 2 = 13, then each unit in four bytes.
    EXPECT_EQ(textFrame(u"\U0001F600"), join({Bytes{0, 0, 0, 13, 0, 0, 0, 0, 2}, Bytes{0, 0, 0xD8, 0x3D, 0, 0, 0xDE, 0}}));
    EXPECT_EQ(console.received(expected.size()), expected);
    // The log gets the wide text as UTF-8, and the narrow bytes C3 A9 as the two characters U+00C3
    // and U+00A9.
    EXPECT_EQ(diagnostics(), "a\u00e9\U0001F600\u00c3\u00a9\r\n\r\n");
}

TEST_F(DebugStreamTest, WithoutAConsoleEntriesGoOnlyToTheFileAfterOneAttempt)
{
    unsigned short port;
    {
        // Once this console is destroyed, its port was free a moment ago and has no listener now.
        Console closed;  // a port that nothing listens on once this is gone
        port = closed.port;
    }
    diagnostics::DebugSink::configure({toFsPath(dir.file(L"log.txt")), port});
    writeFileBytes(dir.file(L"log.txt"), "from an earlier run\r\n");
    const std::wstring missing = dir.file(L"missing.yarb");
    EXPECT_FALSE(loadMap(doc(), missing));
    // The second failed load makes no new attempt: the line about the failed connection appears
    // once, before the first entry.
    EXPECT_FALSE(loadMap(doc(), missing));
    const std::string entry = "vx::serialization::loadXML: Error opening " + toFsPath(missing) + ".\r\n\r\n";
    // The log of earlier runs stays: entries are appended.
    EXPECT_EQ(diagnostics(), "from an earlier run\r\nCouldn't connect to the debugger server\r\n" + entry + entry);
}

TEST_F(DebugStreamTest, RunWithoutDiagnosticsLeavesTheLogAlone)
{
    // A successful save and load write no entry, so the old log must stay as it was.
    writeFileBytes(dir.file(L"log.txt"), "from an earlier run\r\n");
    ASSERT_TRUE(saveMap(doc(), dir.file(L"fine.yarb")));
    ASSERT_TRUE(loadMap(doc(), dir.file(L"fine.yarb")));
    EXPECT_EQ(diagnostics(), "from an earlier run\r\n");
}

TEST_F(DebugStreamTest, BrokenConnectionIsTriedAgainOnceAtTheNextWrite)
{
    Console console;
    useConsole(console);
    diagnostics::debugOut << diagnostics::Level{2} << "one" << diagnostics::endEntry;
    const Bytes first = join({levelFrame(2), textFrame("one"), textFrame("\n"), emptyFrame()});
    ASSERT_EQ(console.received(first.size()), first);

    // The short sleep lets the reset arrive before the next write.
    console.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The level marker meets the broken connection, which is closed; the next piece connects anew.
    diagnostics::debugOut << diagnostics::Level{2} << "two" << diagnostics::endEntry;
    // The second entry's level frame is missing: it went into the broken connection and was lost.
    const Bytes second = join({first, textFrame("two"), textFrame("\n"), emptyFrame()});
    EXPECT_EQ(console.received(second.size()), second);
    EXPECT_EQ(console.connections(), 2);

    // When the console has gone for good, one more attempt (made by the send after the piece
    // "three" went to the file) fails and none follows.
    console.reset();
    // With the listener closed as well, any new connection is refused.
    console.stopListening();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    diagnostics::debugOut << diagnostics::Level{2} << "three" << diagnostics::endEntry;
    diagnostics::debugOut << diagnostics::Level{2} << "four" << diagnostics::endEntry;
    // Only the attempt after "three" was made and failed; "four" made none, so the count stays at
    // 2.
    EXPECT_EQ(console.connections(), 2);
    // The failure line lands in the file inside the entry it interrupted, right after "three".
    EXPECT_EQ(diagnostics(), "one\r\n\r\ntwo\r\n\r\nthreeCouldn't connect to the debugger server\r\n\r\n\r\nfour\r\n\r\n");
}

// The log of a run is appended to the log of earlier runs, in a folder made for it, readable by
// its user alone; a link in its place is never followed.
TEST_F(DebugStreamTest, LogIsAppendedToAndNeverWrittenThroughALink)
{
    const std::wstring logPath = dir.file(L"state/yarb/log.txt");
    const std::wstring missing = dir.file(L"missing.yarb");
    const std::string entry = "vx::serialization::loadXML: Error opening " + toFsPath(missing) + ".\r\n\r\n";
    for (int run = 0; run < 2; ++run) {
        // Configuring twice stands for two runs; the state/yarb folders that do not exist yet must
        // be made.
        diagnostics::DebugSink::configure({toFsPath(logPath)});
        EXPECT_FALSE(loadMap(doc(), missing));
    }
    EXPECT_EQ(readFileBytes(logPath), entry + entry);
    struct stat st;
    ASSERT_EQ(::stat(toFsPath(logPath).c_str(), &st), 0);
    // Only the owner may read and write the log.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::wstring victim = dir.file(L"victim.txt");
    writeFileBytes(victim, "precious");
    ASSERT_EQ(::unlink(toFsPath(logPath).c_str()), 0);
    // The log is replaced by a symbolic link to victim.txt; after configuring again and writing an
    // entry, the linked file must be unchanged.
    ASSERT_EQ(::symlink(toFsPath(victim).c_str(), toFsPath(logPath).c_str()), 0);
    diagnostics::DebugSink::configure({toFsPath(logPath)});
    EXPECT_FALSE(loadMap(doc(), missing));
    EXPECT_EQ(readFileBytes(victim), "precious");
}

TEST_F(DebugStreamTest, LogPastOneMebibyteMovesToLog1)
{
    // 1 << 20 is 1048576 bytes, one mebibyte.
    const std::string full(1 << 20, 'x');
    writeFileBytes(dir.file(L"log.txt"), full);
    writeFileBytes(dir.file(L"log.1.txt"), "older");
    diagnostics::debugOut << diagnostics::Level{2} << "next" << diagnostics::endEntry;
    // The full log replaces the older log.1.txt, and the new entry starts a fresh log.
    EXPECT_EQ(readFileBytes(dir.file(L"log.1.txt")), full);
    EXPECT_EQ(diagnostics(), "next\r\n\r\n");
}

// Without destinations nothing is written anywhere (the working folder included); an echo
// stream gets one line per entry.
TEST_F(DebugStreamTest, NothingIsWrittenUnlessAskedAndTheEchoGetsOneLinePerEntry)
{
    TempDir cwd;
    // A fresh working folder, so any file the sink wrote there would show in the listing below.
    ScopedCwd here(cwd.path());
    std::FILE* echo = std::tmpfile();
    ASSERT_NE(echo, nullptr);
    // An empty configuration has no destination at all.
    diagnostics::DebugSink::configure({});
    EXPECT_FALSE(loadMap(doc(), L"missing.yarb"));
    // An echo stream only: no log path and port 0.
    diagnostics::DebugSink::configure({std::string(), 0, echo});
    EXPECT_FALSE(loadMap(doc(), L"missing.yarb"));
    // Two pieces of one entry, narrow and wide, join on one echo line.
    diagnostics::debugOut << diagnostics::Level{2} << "two " << L"pieces" << diagnostics::endEntry;
    // The destinations are cleared before the echo file is read back and closed.
    diagnostics::DebugSink::configure({});
    std::rewind(echo);
    char buf[256] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, echo);
    std::fclose(echo);
    // Only the second load's entry and the written entry reach the echo, each prefixed "debug: ",
    // with the relative path as given.
    EXPECT_EQ(std::string(buf, n), "debug: vx::serialization::loadXML: Error opening missing.yarb.\ndebug: two pieces\n");
    wxArrayString files;
    // Hidden files are listed too, so a dot file left in the folder would also fail the test.
    wxDir::GetAllFiles(cwd.path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(files.empty());
}
