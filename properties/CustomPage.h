#pragma once
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "properties/PropertiesPage.h"

// "Custom stuff": the map's name-value pairs and the code of its custom function. The code is
// kept when the code box or the value grid loses the keyboard focus.
class CustomPage : public PropertiesPage {
public:
    CustomPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings);
    ~CustomPage() override;

    void fill() override;
    // From now on a loss of focus keeps nothing: the window is going.
    void stopKeepingOnFocusLoss();

    wxGrid* customValuesGrid;
    wxTextCtrl* customCodeText;
    wxStaticText* customHelp;

private:
    void build();
    void storeCustomCode();

    void OnCustomValueChanged(wxGridEvent& event);
    void OnCustomValuesKillFocus(wxFocusEvent& event);
    void OnCustomCodeKillFocus(wxFocusEvent& event);
};
