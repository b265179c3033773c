/*
 * Lists the map's layers, one row each in list order, and turns the buttons under the list into
 * layer edits made through documentEdits on the document's edit target. Each row carries a pointer
 * to its Layer as item data. fill rebuilds all rows from the layer list, while presentCurrentLayer
 * only restyles them. Selecting a row makes its layer current and announces the change; the other
 * commands act on the current layer and are disabled while there is none.
 */
#include "properties/LayersPage.h"

#include <wx/log.h>
#include <wx/sizer.h>

#include "document/Document.h"
#include "document/LargeChange.h"
#include "history/DocumentEdits.h"
#include "model/DocumentChange.h"
#include "properties/PageLayout.h"
#include "ui/Prompter.h"

using namespace pageLayout;

namespace {

// Two characters, main flag then hidden flag: a main layer that is shown gives "M-", and a hidden
// ordinary layer gives "-H".
wxString attributeText(const Layer& layer)
{
    wxString text;
    text << (layer.isMain ? "M" : "-") << (layer.hidden ? "H" : "-");
    return text;
}

// The row font for the list: 8 point, bold only for the current layer's row.
wxFont rowFont(bool bold)
{
    wxFontInfo info(8);
    info.Family(wxFONTFAMILY_DEFAULT).Bold(bold);
    return wxFont(info);
}

// Reads back the Layer pointer that fill stored as the row's item data; it only means something
// while the rows still match the layer list.
Layer* rowLayer(const wxListCtrl& list, long row)
{
    return reinterpret_cast<Layer*>(list.GetItemData(row));
}

}  // namespace

LayersPage::LayersPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    build();
    bindEvents();
    // The columns are added after build creates the list; the second is sized to its header text.
    layerList->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, 120);
    layerList->InsertColumn(1, _("Attr."), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
}

void LayersPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* listBox = group(this, wxVERTICAL, _("Layer list"));
    wxWindow* lb = listBox->GetStaticBox();
    // A fixed width: the list's own best width follows its last column, which fills the list.
    layerList = new wxListCtrl(lb, wxID_ANY, wxDefaultPosition, wxSize(180, 180), wxLC_REPORT | wxLC_SINGLE_SEL);
    listBox->Add(layerList, 1, wxEXPAND | wxALL, 5);
    // Three columns with 4-pixel gaps: the seven buttons fill two full rows and put one button on
    // the third.
    auto* buttons = new wxGridSizer(3, 4, 4);
    auto button = [lb](const wxString& text) {
        return new wxButton(lb, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    };
    lyrHideToggle = new wxToggleButton(lb, wxID_ANY, _("Hide"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    lyrHideRestButton = button(_("Hide rest"));
    lyrShowAllButton = button(_("Show all"));
    lyrAddButton = button(_("Add"));
    lyrRemoveButton = button(_("Remove"));
    lyrUpButton = button(_("Up"));
    lyrDownButton = button(_("Down"));
    for (wxWindow* w : std::initializer_list<wxWindow*>{lyrHideToggle, lyrHideRestButton, lyrShowAllButton,
                                                        lyrAddButton, lyrRemoveButton, lyrUpButton, lyrDownButton})
        buttons->Add(w, 0, wxEXPAND);
    listBox->Add(buttons, 0, wxEXPAND | wxALL, 5);
    sizer->Add(listBox, 1, wxEXPAND | wxALL, 5);

    layersHelp = helpLabel(this, _("In this tab you can add, remove and reorder layers.\n"
                                   "The top layer is the nearest to you and the bottom layer is the farthest away "
                                   "from you.\n\n\"Attrib.\" column reference:\nH: Hidden\nM: Main layer\n"));
    sizer->Add(layersHelp, 0, wxALL, 5);
    finish(sizer);
}

void LayersPage::bindEvents()
{
    layerList->Bind(wxEVT_LIST_ITEM_SELECTED, &LayersPage::OnLyrSelected, this);
    lyrHideToggle->Bind(wxEVT_TOGGLEBUTTON, &LayersPage::OnLyrToggleHide, this);
    lyrHideRestButton->Bind(wxEVT_BUTTON, &LayersPage::OnLyrHideRest, this);
    lyrShowAllButton->Bind(wxEVT_BUTTON, &LayersPage::OnLyrShowAll, this);
    lyrShowAllButton->Bind(wxEVT_UPDATE_UI, &LayersPage::OnLyrShowAllUpdateUI, this);
    lyrAddButton->Bind(wxEVT_BUTTON, &LayersPage::OnLyrAdd, this);
    lyrRemoveButton->Bind(wxEVT_BUTTON, &LayersPage::OnLyrRemove, this);
    lyrUpButton->Bind(wxEVT_BUTTON, &LayersPage::OnLyrMoveUp, this);
    lyrDownButton->Bind(wxEVT_BUTTON, &LayersPage::OnLyrMoveDown, this);
    for (wxWindow* w : std::initializer_list<wxWindow*>{lyrHideToggle, lyrHideRestButton, lyrRemoveButton,
                                                        lyrUpButton, lyrDownButton})
        w->Bind(wxEVT_UPDATE_UI, &LayersPage::OnLyrCommandUpdateUI, this);
}

void LayersPage::fill()
{
    const Layer* current = document_.currentLayer();
    // Freezing stops the list redrawing once per inserted row; Thaw below repaints it once.
    layerList->Freeze();
    layerList->DeleteAllItems();
    long row = 0;
    for (const auto& layer : document_.map().layerList.layers) {
        layerList->InsertItem(row, layer->name);
        layerList->SetItem(row, 1, attributeText(*layer));
        // The pointer stored here is what rowLayer and the selection handler read back.
        layerList->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(layer.get()));
        const bool isCurrent = layer.get() == current;
        if (isCurrent) {
            // Selecting the row from here is no user choice: no handler may see it.
            wxEventBlocker blocker(layerList, wxEVT_LIST_ITEM_SELECTED);
            layerList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        }
        layerList->SetItemFont(row, rowFont(isCurrent));
        ++row;
    }
    layerList->Thaw();
    // With no current layer, the toggle keeps whatever state it had.
    if (current) lyrHideToggle->SetValue(current->hidden);
}

void LayersPage::presentCurrentLayer()
{
    const Layer* current = document_.currentLayer();
    if (current) lyrHideToggle->SetValue(current->hidden);
    // Fonts only: the selected row itself is not moved here.
    for (long row = 0; row < layerList->GetItemCount(); ++row)
        layerList->SetItemFont(row, rowFont(rowLayer(*layerList, row) == current));
}

Layer* LayersPage::currentOrWarn()
{
    Layer* layer = document_.currentLayer();
    if (!layer) wxLogWarning(_("No layer selected!"));
    return layer;
}

void LayersPage::OnLyrSelected(wxListEvent& event)
{
    // Skipped first, so other handlers of the selection still run whichever way this one returns.
    event.Skip();
    Layer* layer = rowLayer(*layerList, event.GetIndex());
    LayerList& list = document_.map().layerList;
    // A row always names a layer of the list it was filled from; never trust a stale one.
    if (list.find(layer) == list.layers.end()) return;
    // The order matters: the layer becomes current before the fonts are redrawn and before
    // listeners are told, so anything reacting to the notice sees the new current layer.
    document_.setCurrentLayer(layer);
    lyrHideToggle->SetValue(layer->hidden);
    presentCurrentLayer();
    document_.map().changes.notify(DocumentChange::currentLayer, layer);
}

void LayersPage::OnLyrToggleHide(wxCommandEvent& event)
{
    event.Skip();
    // The toggle's new state is the wanted hidden flag: pressing it hides a shown layer, and
    // pressing it again shows that layer.
    if (Layer* layer = currentOrWarn()) documentEdits::setLayerHidden(document_.editTarget(), layer, lyrHideToggle->GetValue());
}

void LayersPage::OnLyrHideRest(wxCommandEvent& event)
{
    event.Skip();
    if (Layer* current = currentOrWarn()) documentEdits::hideOtherLayers(document_.editTarget(), current);
}

void LayersPage::OnLyrShowAll(wxCommandEvent& event)
{
    event.Skip();
    documentEdits::showAllLayers(document_.editTarget());
}

void LayersPage::OnLyrShowAllUpdateUI(wxUpdateUIEvent& event)
{
    // Enabled whenever the map has any layer, hidden or not.
    event.Enable(!document_.map().layerList.layers.empty());
}

void LayersPage::OnLyrAdd(wxCommandEvent& event)
{
    event.Skip();
    YarbMap& doc = document_.map();
    // Adding a layer needs the base tileset from the Map page; with none set, a warning is shown
    // and nothing is added.
    if (doc.map.baseTileset.empty()) {
        wxLogWarning(_("You need to set the base tileset path on\nthe Map tab before trying to add a layer, sorry!"));
        return;
    }
    documentEdits::addLayer(document_.editTarget());  // it becomes the current layer
}

void LayersPage::OnLyrRemove(wxCommandEvent& event)
{
    event.Skip();
    if (!currentOrWarn()) return;
    // Declining the question leaves the map untouched and skips beforeLargeChange.
    if (!installedPrompter().askYesNo(nullptr,
                                        _("You're about to remove a whole layer.\n"
                                          "All sprites in this layer will be removed as well.\nConfirm removal?"),
                                        true))
        return;
    // The step keeps the layer, so Undo puts it back and the steps before it still find it.
    beforeLargeChange();
    documentEdits::removeLayer(document_.editTarget(), document_.currentLayer());
}

void LayersPage::OnLyrMoveUp(wxCommandEvent& event)
{
    event.Skip();
    if (Layer* layer = currentOrWarn()) documentEdits::moveLayer(document_.editTarget(), layer, true);
}

void LayersPage::OnLyrMoveDown(wxCommandEvent& event)
{
    event.Skip();
    if (Layer* layer = currentOrWarn()) documentEdits::moveLayer(document_.editTarget(), layer, false);
}

void LayersPage::OnLyrCommandUpdateUI(wxUpdateUIEvent& event)
{
    // Disabled without a current layer, which keeps these buttons from reaching the warning in
    // currentOrWarn.
    event.Enable(document_.currentLayer() != nullptr);
}
