#pragma once
#include <wx/dnd.h>

class EditorFrame;

// Map files dropped on the editor window: the first one the program can open is loaded, once the
// drop is over, after the question about unsaved changes.
class MapDropTarget : public wxFileDropTarget {
public:
    explicit MapDropTarget(EditorFrame& frame) : frame_(frame) {}

    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

private:
    EditorFrame& frame_;
};
