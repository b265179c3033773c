/*
 * Runs loadMap on a worker thread into a fresh document, while the caller's thread keeps working.
 * A Collector keeps the worker's log messages, and finish() replays them on the caller's thread.
 * finish() polls every 20 ms and passes the worker's share to the caller's Progress, which can set
 * stop_ to end the read. The destructor sets stop_ and joins the thread only while it is still
 * joinable.
 */
#include "app/BackgroundMapRead.h"

#include <chrono>
#include <utility>

#include "model/YarbMap.h"
#include "persistence/YarbMapFile.h"

void BackgroundMapRead::Collector::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    messages_.push_back({level, msg, info});
}

// thread_ is declared last, so every other member exists before the thread starts running read().
BackgroundMapRead::BackgroundMapRead(const std::wstring& path) : path_(path), thread_([this] { read(); }) {}

BackgroundMapRead::~BackgroundMapRead()
{
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void BackgroundMapRead::read()
{
    Collector collector(messages_);
    // The worker's wxLog calls go to collector until the target is reset below, before collector
    // is destroyed.
    wxLog::SetThreadActiveTarget(&collector);
    auto document = std::make_unique<YarbMap>();
    const bool loaded = loadMap(*document, path_, [this](double share) {
        share_ = share;
        return !stop_;
    });
    wxLog::SetThreadActiveTarget(nullptr);
    if (!loaded) document.reset();  // a failed read changes nothing
    std::lock_guard<std::mutex> lock(mutex_);
    document_ = std::move(document);
    finished_ = true;
    done_.notify_all();
}

std::unique_ptr<YarbMap> BackgroundMapRead::finish(Prompter::Progress& progress)
{
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // Each 20 ms timeout unlocks the mutex while progress is updated, so the worker can take
        // it to publish its result.
        while (!done_.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished_; })) {
            lock.unlock();
            if (!progress.update(share_)) stop_ = true;
            lock.lock();
        }
    }
    thread_.join();
    // messages_ is read without the lock because the join above guarantees the worker has stopped
    // writing it.
    for (const Message& m : messages_) wxLog::OnLog(m.level, m.text, m.info);
    messages_.clear();
    return std::move(document_);
}
