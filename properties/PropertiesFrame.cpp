#include "properties/PropertiesFrame.h"

#include "app/MyApplication.h"
#include "editor/EditorFrame.h"
#include "model/EditingState.h"
#include "palette/PaletteFrame.h"
#include "resources/Resources.h"

PropertiesFrame::PropertiesFrame(wxWindow* parent) : PropertiesFrameGui(parent)
{
    SetIcons(appIcons());
    notebook->SetSelection(0);
}

PropertiesFrame::~PropertiesFrame()
{
    if (wxTheApp && wxGetApp().propertiesFrame == this) wxGetApp().propertiesFrame = nullptr;
}

void PropertiesFrame::refreshPage(int pageId)
{
    switch (pageId) {
    case ID_PAGE_SCREEN:
    case ID_PAGE_MAP:
    case ID_PAGE_LAYERS:
    case ID_PAGE_LAYER_OPTIONS:
    case ID_PAGE_IMPORT_EXPORT:
    case ID_PAGE_SPRITES:
    case ID_PAGE_CUSTOM:
    default:
        break;
    }
}

void PropertiesFrame::refreshAll()
{
    for (int pageId : {ID_PAGE_SCREEN, ID_PAGE_MAP, ID_PAGE_LAYERS, ID_PAGE_LAYER_OPTIONS, ID_PAGE_IMPORT_EXPORT})
        refreshPage(pageId);
    refreshCurrentLayer();
    refreshLayers();
}

void PropertiesFrame::refreshLayers()
{
    refreshPage(ID_PAGE_LAYERS);
    if (editingState().document) editingState().document->layerList.updateBounds();
    if (EditorFrame* editor = wxGetApp().editorFrame) editor->updateAndRepaint();
}

void PropertiesFrame::refreshCurrentLayer()
{
    if (PaletteFrame* palette = wxGetApp().paletteFrame) palette->updateAndRepaint();
    if (EditorFrame* editor = wxGetApp().editorFrame) editor->updateAndRepaint();
}

void PropertiesFrame::OnClose(wxCloseEvent& event)
{
    // The close box only hides the window; it goes when the editor window closes.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
    if (EditorFrame* editor = wxGetApp().editorFrame) editor->menuItemProperties->Check(false);
}

void PropertiesFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    if (wxWindow* page = notebook->GetPage(event.GetSelection())) refreshPage(page->GetId());
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    event.Skip();
}
