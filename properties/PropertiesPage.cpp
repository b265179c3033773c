#include "properties/PropertiesPage.h"

#include <wx/sizer.h>

#include "ui/Prompter.h"

PropertiesPage::PropertiesPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    // Pages scroll vertically only: the window is as wide as the widest page (fitPages).
    : wxScrolledWindow(book, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxVSCROLL),
      document_(document),
      settings_(settings)
{
    SetScrollRate(0, 5);
}

void PropertiesPage::finish(wxSizer* sizer)
{
    SetSizer(sizer);
    FitInside();
}

bool PropertiesPage::confirmWarnings(const wxString& warnings)
{
    return installedPrompter().askYesNo(window(), warnings + _("\nAre you sure you want to apply the changes?"),
                                          false);
}
