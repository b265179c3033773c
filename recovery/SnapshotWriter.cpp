// The worker thread that writes snapshots.
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "model/YarbMap.h"
#include "recovery/CellBuffer.h"
#include "recovery/Recovery.h"

namespace recovery {

struct SnapshotWriter::Impl {
    Session& session;
    std::function<void(const WriteResult&)> done;
    std::mutex mutex;
    std::condition_variable wake;  // something to write, or the end
    std::condition_variable idle;  // nothing queued, being written or being prepared
    std::shared_ptr<const Capture> waiting;
    std::vector<size_t> prepared;  // cells of the layers to make memory for
    bool preparing = false;
    bool busy = false;  // writing, or making memory
    bool stopping = false;
    std::thread worker;

    Impl(Session& s, std::function<void(const WriteResult&)> d) : session(s), done(std::move(d)) {}

    void run()
    {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return waiting || preparing || stopping; });
            if (waiting) {
                std::shared_ptr<const Capture> capture = std::move(waiting);
                waiting.reset();
                busy = true;
                lock.unlock();
                const WriteResult result = session.write(*capture);
                capture.reset();  // the copy of the document goes as soon as it is written
                if (done) done(result);
                lock.lock();
            } else if (preparing && !stopping) {
                const std::vector<size_t> counts = std::move(prepared);
                preparing = false;
                busy = true;
                lock.unlock();
                prepareCells(counts.data(), counts.size());
                lock.lock();
            } else {
                break;  // stopping with nothing left to write
            }
            busy = false;
            if (!waiting && !preparing) idle.notify_all();
        }
    }
};

SnapshotWriter::SnapshotWriter(Session& session, std::function<void(const WriteResult&)> done)
    : impl_(std::make_unique<Impl>(session, std::move(done)))
{
    impl_->worker = std::thread([impl = impl_.get()] { impl->run(); });
}

SnapshotWriter::~SnapshotWriter()
{
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->worker.join();
}

void SnapshotWriter::submit(std::shared_ptr<const Capture> capture)
{
    if (!capture) return;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->waiting = std::move(capture);  // a capture still waiting is older: it is dropped
    }
    impl_->wake.notify_one();
}

void SnapshotWriter::prepare(const YarbMap& map)
{
    std::vector<size_t> counts;
    for (const auto& layer : map.layerList.layers) counts.push_back(layer->matrix.array.size());
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->prepared = std::move(counts);
        impl_->preparing = true;
    }
    impl_->wake.notify_one();
}

void SnapshotWriter::flush()
{
    std::unique_lock<std::mutex> lock(impl_->mutex);
    impl_->idle.wait(lock, [&] { return !impl_->waiting && !impl_->preparing && !impl_->busy; });
}

}  // namespace recovery
