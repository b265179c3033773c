#include "properties/PropertiesFrame.h"

#include <algorithm>

#include <wx/settings.h>
#include <wx/sizer.h>

#include "document/Document.h"
#include "model/DocumentChange.h"
#include "properties/CustomPage.h"
#include "properties/ImportExportPage.h"
#include "properties/LayerModificationsPage.h"
#include "properties/LayerOptionsPage.h"
#include "properties/LayerVisibilityPage.h"
#include "properties/LayersPage.h"
#include "properties/MapPage.h"
#include "properties/ScreenPage.h"
#include "properties/SpritesPage.h"
#include "resources/Resources.h"

PropertiesFrame::PropertiesFrame(wxWindow* parent, Document& document, EditorSettings& settings)
    : wxFrame(parent, wxID_ANY, _("Properties"), wxPoint(360, 170), wxSize(393, 466),
              wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT | wxTAB_TRAVERSAL),
      document_(document)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // A notebook's tabs along the top show four of the nine pages at the window's width, and
    // GTK turns tabs down the side on end: a list of the titles instead.
    notebook = new wxListbook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLB_LEFT);
    addPages(settings);
    sizer->Add(notebook, 1, wxEXPAND, 0);
    SetSizer(sizer);
    fitPages();
    Layout();
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        refitPagesLater();
    });
    notebook->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        event.Skip();
        refitPagesLater();
    });
    Bind(wxEVT_CLOSE_WINDOW, &PropertiesFrame::OnClose, this);
    notebook->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, &PropertiesFrame::OnPageChanged, this);

    SetIcons(appIcons());
    notebook->SetSelection(0);
    replaced_ = document_.subscribe([this](const DocumentChange& change) {
        if (change.has(DocumentChange::document)) refreshAll();
    });
}

void PropertiesFrame::addPages(EditorSettings& settings)
{
    Document& d = document_;
    screenPage = new ScreenPage(notebook, ID_PAGE_SCREEN, d, settings);
    notebook->AddPage(screenPage, _("Screen"));
    mapPage = new MapPage(notebook, ID_PAGE_MAP, d, settings);
    notebook->AddPage(mapPage, _("Map"));
    layersPage = new LayersPage(notebook, ID_PAGE_LAYERS, d, settings);
    notebook->AddPage(layersPage, _("Layers"));
    layerOptionsPage = new LayerOptionsPage(notebook, ID_PAGE_LAYER_OPTIONS, d, settings);
    notebook->AddPage(layerOptionsPage, _("Layer options"));
    layerModificationsPage = new LayerModificationsPage(notebook, wxID_ANY, d, settings);
    notebook->AddPage(layerModificationsPage, _("Layer modifications"));
    layerVisibilityPage = new LayerVisibilityPage(notebook, wxID_ANY, d, settings);
    notebook->AddPage(layerVisibilityPage, _("Layer visibility"));
    importExportPage = new ImportExportPage(notebook, ID_PAGE_IMPORT_EXPORT, d, settings, [this] { refreshLayers(); });
    notebook->AddPage(importExportPage, _("Import/Export"));
    spritesPage = new SpritesPage(notebook, ID_PAGE_SPRITES, d, settings);
    notebook->AddPage(spritesPage, _("Sprites"));
    customPage = new CustomPage(notebook, ID_PAGE_CUSTOM, d, settings);
    notebook->AddPage(customPage, _("Custom stuff"));
}

PropertiesFrame::~PropertiesFrame()
{
    customPage->stopKeepingOnFocusLoss();
}

void PropertiesFrame::fitPages()
{
    // Shorter pages would leave too little room to scroll through the others.
    const int shortestPage = 200;
    int width = 0;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        width = std::max(width, notebook->GetPage(i)->GetSizer()->GetMinSize().x);
    // Room for the vertical scroll bar.
    width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, notebook);
    notebook->SetMinSize(notebook->CalcSizeFromPage(wxSize(width, shortestPage)));
}

void PropertiesFrame::refitPagesLater()
{
    // A page's scroll bar comes or goes after the page is laid out, and changes the room left
    // for the controls: laid out again once that has happened, the page does not keep the
    // width it had before.
    if (refitPending_) return;
    refitPending_ = true;
    CallAfter([this] {
        refitPending_ = false;
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            static_cast<wxScrolledWindow*>(notebook->GetPage(i))->FitInside();
    });
}

void PropertiesFrame::documentChanged(const DocumentChange& change)
{
    using C = DocumentChange;
    if (change.has(C::document)) {
        refreshAll();
        return;
    }
    // Pages edited field by field show the window's own changes already; refilling them then
    // would move the caret or rewrite a path being typed. Undo and Redo refill them.
    if (change.has(C::mapSettings) && change.has(C::undoRedo)) {
        screenPage->fill();
        mapPage->fill();
        importExportPage->fill();
    }
    if (change.has(C::spriteTypes | C::selectedSpriteType)) spritesPage->rebuildSpriteTypeList();
    if (change.has(C::custom) && change.has(C::undoRedo)) customPage->fill();
    if (change.has(C::layerList | C::layerSettings | C::sprites | C::mapSettings)) refreshLayers();
    if (change.has(C::layerList | C::layerSettings | C::currentLayer)) {
        layerOptionsPage->fill();
        layersPage->presentCurrentLayer();
    }
}

void PropertiesFrame::refreshAll()
{
    screenPage->fill();
    mapPage->fill();
    layersPage->fill();
    layerOptionsPage->fill();
    importExportPage->fill();
    // The document may have been replaced: the type list and the custom values must not show
    // (nor write back) what belonged to the previous one.
    spritesPage->rebuildSpriteTypeList();
    customPage->fill();
    layersPage->presentCurrentLayer();
    refreshLayers();
}

void PropertiesFrame::refreshLayers()
{
    layersPage->fill();
    document_.map().layerList.updateBounds();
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
}

void PropertiesFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    if (wxWindow* page = notebook->GetPage(event.GetSelection())) static_cast<PropertiesPage*>(page)->fill();
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    event.Skip();
}
