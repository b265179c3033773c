/*
 * Both HaxeFlixel entry points log that the export is unavailable: the class export returns false
 * and the state code is returned empty.
 */
#include "export/HaxeExport.h"

#include <wx/intl.h>
#include <wx/log.h>

bool exportHaxeClasses(YarbMap&, OutputBatch*)
{
    wxLogError(_("The HaxeFlixel export is not available yet."));
    return false;
}

std::wstring generateHaxeStateCode(const YarbMap&)
{
    wxLogError(_("The HaxeFlixel export is not available yet."));
    return {};
}
