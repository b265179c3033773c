#pragma once
#include <wx/dnd.h>

class wxFilePickerCtrl;

// A PNG image dropped on the Layer options page goes into its tileset field; Apply Changes
// still decides whether the layer takes it.
class TilesetDropTarget : public wxFileDropTarget {
public:
    explicit TilesetDropTarget(wxFilePickerCtrl& picker) : picker_(picker) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    wxFilePickerCtrl& picker_;
};
