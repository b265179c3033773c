#pragma once
#include <string>
#include <vector>

#include <wx/log.h>

// Records every wx log message (level and text) while it is alive, instead of showing it.
class LogCapture : public wxLog {
public:
    struct Record {
        wxLogLevel level;
        std::wstring text;
        bool operator==(const Record& o) const { return level == o.level && text == o.text; }
    };

    LogCapture();
    ~LogCapture() override;

    std::vector<Record> records;
    // Status-bar messages (wxLogStatus), kept apart: they report successes.
    std::vector<std::wstring> statuses;

    // Texts of the records of one level, in order.
    std::vector<std::wstring> texts(wxLogLevel level) const;
    std::vector<std::wstring> errors() const { return texts(wxLOG_Error); }
    std::vector<std::wstring> warnings() const { return texts(wxLOG_Warning); }
    std::vector<std::wstring> messages() const { return texts(wxLOG_Message); }
    void clear()
    {
        records.clear();
        statuses.clear();
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* previous_;
};

void PrintTo(const LogCapture::Record& r, std::ostream* os);
