#include "recovery/Recovery.h"

// Placeholder bodies: snapshots are not written yet.
namespace recovery {

class Capture {};

FileStamp stampOf(const std::wstring&) { return {}; }

std::shared_ptr<const Capture> capture(const YarbMap&, const std::wstring&, const FileStamp&, uint64_t)
{
    return std::make_shared<Capture>();
}

std::wstring defaultRoot() { return {}; }

struct Session::Impl {
    std::wstring folder;
};

Session::Session(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Session::~Session() = default;

std::unique_ptr<Session> Session::open(const std::wstring& root, std::wstring&)
{
    return std::unique_ptr<Session>(new Session(std::make_unique<Impl>(Impl{root})));
}

const std::wstring& Session::folder() const { return impl_->folder; }
WriteResult Session::write(const Capture&) { return {}; }
void Session::removeSnapshot() {}
void Session::discardSnapshot() {}

std::vector<Entry> findSnapshots(const std::wstring&, bool, const Session*) { return {}; }
bool restore(const Entry&, YarbMap&, std::wstring& problem)
{
    problem = L"not available";
    return false;
}
void forget(const Entry&) {}
void removeOldSessions(const std::wstring&, int) {}

struct SnapshotWriter::Impl {
    Session& session;
    std::function<void(const WriteResult&)> done;
};

SnapshotWriter::SnapshotWriter(Session& session, std::function<void(const WriteResult&)> done)
    : impl_(std::make_unique<Impl>(Impl{session, std::move(done)}))
{
}
SnapshotWriter::~SnapshotWriter() = default;
void SnapshotWriter::submit(std::shared_ptr<const Capture> capture) { impl_->done(impl_->session.write(*capture)); }
void SnapshotWriter::flush() {}

}  // namespace recovery
