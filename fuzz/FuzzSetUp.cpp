/*
 * Shared start-up for file-reading fuzz targets: one-time toolkit and locale set-up and a private
 * temporary folder, plus a helper that rewrites the input file for each run.
 */
#include "FuzzSetUp.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include "diagnostics/DebugSink.h"
#include "model/ProcessEnvironment.h"

std::wstring startReadingFiles(const char* folderTemplate, const char* fileName)
{
    initTextLocale();
    wxInitialize();
    initTextLocale();
    wxLog::EnableLogging(false);
    diagnostics::DebugSink::configure({});

    // The copy keeps the terminating NUL because mkdtemp rewrites the XXXXXX in place; failure
    // aborts, since the target cannot run without its folder.
    std::vector<char> folder(folderTemplate, folderTemplate + std::char_traits<char>::length(folderTemplate) + 1);
    if (!mkdtemp(folder.data())) std::abort();
    return wxString::FromUTF8(std::string(folder.data()) + "/" + fileName).ToStdWstring();
}

void writeInput(const std::wstring& path, const uint8_t* data, size_t size)
{
    FILE* f = std::fopen(wxString(path).utf8_string().c_str(), "wb");
    if (!f) std::abort();
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
}
