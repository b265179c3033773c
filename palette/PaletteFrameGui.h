#pragma once
#include <wx/frame.h>

// Layout of the palette window: builds the controls and connects every event to a virtual
// handler whose base version lets the event go on.
class PaletteFrameGui : public wxFrame {
public:
    PaletteFrameGui(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = _("Palette"),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(448, 154),
                    long style = wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT |
                                 wxTAB_TRAVERSAL);

protected:
    virtual void OnClose(wxCloseEvent& event) { event.Skip(); }
};
