#pragma once
#include <cstdio>

#include <wx/log.h>

// Log target of the command-line tools: every user message goes to standard error, one line
// prefix per level ("error: ", "warning: ", "info: "). Counts errors and warnings apart: an error
// always fails the run, a warning only with --strict. Installs itself while alive.
class StderrLog : public wxLog {
public:
    explicit StderrLog(std::FILE* stream = stderr);
    ~StderrLog() override;
    StderrLog(const StderrLog&) = delete;
    StderrLog& operator=(const StderrLog&) = delete;

    int errors() const { return errors_; }
    int warnings() const { return warnings_; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    std::FILE* stream_;
    wxLog* previous_;
    int errors_ = 0;
    int warnings_ = 0;
};
