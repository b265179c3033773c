#include "palette/PaletteFrameGui.h"

PaletteFrameGui::PaletteFrameGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    Bind(wxEVT_CLOSE_WINDOW, &PaletteFrameGui::OnClose, this);
}
