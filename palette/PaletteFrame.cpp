#include "palette/PaletteFrame.h"

#include "app/MyApplication.h"
#include "editor/EditorFrame.h"
#include "resources/Resources.h"

PaletteFrame::PaletteFrame(wxWindow* parent) : PaletteFrameGui(parent)
{
    SetIcons(appIcons());
}

PaletteFrame::~PaletteFrame()
{
    if (wxTheApp && wxGetApp().paletteFrame == this) wxGetApp().paletteFrame = nullptr;
}

void PaletteFrame::updateAndRepaint()
{
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Refresh();
}

void PaletteFrame::OnClose(wxCloseEvent& event)
{
    // The close box only hides the palette; it goes when the editor window closes.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
    if (EditorFrame* editor = wxGetApp().editorFrame) editor->menuItemPalette->Check(false);
}
