#pragma once
#include <wx/font.h>
#include <wx/string.h>

class wxFlexGridSizer;
class wxGrid;
class wxSpinCtrl;
class wxStaticBoxSizer;
class wxStaticText;
class wxWindow;

// The pieces the pages of the properties window are laid out with.
namespace pageLayout {

wxSpinCtrl* spin(wxWindow* parent, int min, int max, int initial);
wxStaticText* label(wxWindow* parent, const wxString& text);
// The orange " Hover for help " label whose tool tip is the page's help text.
wxStaticText* helpLabel(wxWindow* parent, const wxString& help);
wxFont courierFont();
wxString imageWildcard();
// A group of controls in a box with a title.
wxStaticBoxSizer* group(wxWindow* parent, int orient, const wxString& title);
// Two columns, captions and controls; the controls take the width.
wxFlexGridSizer* formSizer(int columns = 2);
void addRow(wxFlexGridSizer* grid, wxWindow* parent, const wxString& caption, wxWindow* control);
// A two-column grid of names and values, edited in place.
wxGrid* valueGrid(wxWindow* parent, const wxString& nameLabel, const wxString& valueLabel);

}  // namespace pageLayout
