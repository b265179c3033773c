#include "properties/PropertiesFrameGui.h"

#include <wx/sizer.h>

PropertiesFrameGui::PropertiesFrameGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    notebook = new wxNotebook(this, wxID_ANY);
    auto page = [this](int pageId, const wxString& title) {
        auto* panel = new wxPanel(notebook, pageId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
        notebook->AddPage(panel, title);
        return panel;
    };
    pageScreen = page(ID_PAGE_SCREEN, _("Screen"));
    pageMap = page(ID_PAGE_MAP, _("Map"));
    pageLayers = page(ID_PAGE_LAYERS, _("Layers"));
    pageLayerOptions = page(ID_PAGE_LAYER_OPTIONS, _("Layer options"));
    pageLayerModifications = page(wxID_ANY, _("Layer modifications"));
    pageLayerVisibility = page(wxID_ANY, _("Layer visibility"));
    pageImportExport = page(ID_PAGE_IMPORT_EXPORT, _("Import/Export"));
    pageSprites = page(ID_PAGE_SPRITES, _("Sprites"));
    pageCustom = page(ID_PAGE_CUSTOM, _("Custom stuff"));
    sizer->Add(notebook, 1, wxEXPAND, 0);
    SetSizer(sizer);
    Layout();

    Bind(wxEVT_CLOSE_WINDOW, &PropertiesFrameGui::OnClose, this);
    notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &PropertiesFrameGui::OnPageChanged, this);
}
