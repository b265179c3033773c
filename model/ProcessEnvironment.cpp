/*
 * Reads the working directory and sets the C library's character-type locale.
 */
#include "model/ProcessEnvironment.h"

#include <clocale>

#include <wx/filename.h>

std::wstring workingDirectory()
{
    return wxFileName::DirName(wxFileName::GetCwd()).GetFullPath().ToStdWstring();
}

void initTextLocale()
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
}
