#pragma once
#include <wx/scrolwin.h>

class Document;
class EditorSettings;

// A page of the properties window: builds its controls, binds their events, fills itself from
// the document and changes the document through documentEdits. It scrolls vertically when the
// window is smaller than its controls.
class PropertiesPage : public wxScrolledWindow {
public:
    PropertiesPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);

    // Shows the document; a page that shows nothing of it does nothing.
    virtual void fill() {}

protected:
    // The page's controls in `sizer`; the page scrolls over them.
    void finish(wxSizer* sizer);
    // The properties window: the parent of the questions and dialogs the page shows.
    wxWindow* window() { return wxGetTopLevelParent(this); }
    // Shows the collected warnings and asks whether to go on (No is the default).
    bool confirmWarnings(const wxString& warnings);

    Document& document_;
    EditorSettings& settings_;
};
