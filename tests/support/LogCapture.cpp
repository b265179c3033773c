/*
 * Makes itself the active wx log target for its lifetime and puts the old target back when
 * destroyed. Status messages go to their own list, user-level records are kept with their level,
 * and lower records are dropped.
 */
#include "support/LogCapture.h"

#include <ostream>

LogCapture::LogCapture()
{
    previous_ = wxLog::SetActiveTarget(this);
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::EnableLogging(true);
}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(previous_);
}

std::vector<std::wstring> LogCapture::texts(wxLogLevel level) const
{
    std::vector<std::wstring> out;
    for (const Record& r : records)
        if (r.level == level) out.push_back(r.text);
    return out;
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    // Checked before the level cut below, because status sits above wxLOG_Message and would
    // otherwise be discarded.
    if (level == wxLOG_Status) {
        statuses.push_back(msg.ToStdWstring());
        return;
    }
    if (level > wxLOG_Message) return;  // debug and trace records are not user messages
    records.push_back({level, msg.ToStdWstring()});
}

void PrintTo(const LogCapture::Record& r, std::ostream* os)
{
    *os << "{level " << r.level << ", \"" << wxString(r.text).utf8_string() << "\"}";
}
