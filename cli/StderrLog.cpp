/*
 * A wxLog target that writes each record as one prefixed line to its stream and counts errors and
 * warnings. The constructor makes it the active target, and the destructor puts back the target it
 * replaced.
 */
#include "cli/StderrLog.h"

#include <cstdio>

StderrLog::StderrLog(std::FILE* stream) : stream_(stream)
{
    previous_ = wxLog::SetActiveTarget(this);
    wxLog::EnableLogging(true);
}

StderrLog::~StderrLog()
{
    wxLog::SetActiveTarget(previous_);
}

void StderrLog::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    const char* prefix;
    // Fatal errors rank below wxLOG_Error and count as errors. Message and status records fall
    // between Warning and Info, so they print as "info: ".
    if (level <= wxLOG_Error) {
        prefix = "error: ";
        ++errors_;
    } else if (level == wxLOG_Warning) {
        prefix = "warning: ";
        ++warnings_;
    } else if (level <= wxLOG_Info) {
        prefix = "info: ";
    } else {
        return;  // debug and trace records are for developers
    }
    std::fputs(prefix, stream_);
    std::fputs(msg.utf8_str(), stream_);
    std::fputc('\n', stream_);
    // Flushing after each line keeps messages in order with other output on the terminal.
    std::fflush(stream_);
}
