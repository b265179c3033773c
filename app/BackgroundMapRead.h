#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/log.h>

#include "ui/Prompter.h"

class YarbMap;

// Reads a map file on a thread of its own, so that the program can build its windows meanwhile:
// at start-up the map given to the program is the longest work, and the two cores run both.
// The thread touches nothing but a map of its own. Its messages reach the log only in finish().
class BackgroundMapRead {
public:
    explicit BackgroundMapRead(const std::wstring& path);
    // Stops the read and waits for the thread when finish() was not called.
    ~BackgroundMapRead();
    BackgroundMapRead(const BackgroundMapRead&) = delete;
    BackgroundMapRead& operator=(const BackgroundMapRead&) = delete;

    // Waits for the end of the read, following it with `progress` (which may stop it), and logs
    // the read's messages in their order. The document read, or null when the read failed or
    // was stopped (a stopped read says nothing).
    std::unique_ptr<YarbMap> finish(Prompter::Progress& progress);

private:
    struct Message {
        wxLogLevel level;
        wxString text;
        wxLogRecordInfo info;
    };
    // The thread's log target: keeps its messages for finish().
    class Collector : public wxLog {
    public:
        explicit Collector(std::vector<Message>& messages) : messages_(messages) {}

    protected:
        void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

    private:
        std::vector<Message>& messages_;
    };

    void read();

    const std::wstring path_;
    std::atomic<double> share_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;                // under mutex_
    std::unique_ptr<YarbMap> document_;    // under mutex_ once finished_
    std::vector<Message> messages_;        // the thread's until finished_
    std::thread thread_;
};
