/*
 * Edits the current layer's options (name, tileset, first collidable and visible index, size, main
 * flag, parallax offset and scroll factor) along with its terrains and its auto-tile flag. fill
 * copies the current layer into the controls, and Apply Changes gathers them into one
 * documentEdits::LayerOptions after a size check and confirmation. Terrain add, edit and remove
 * and the auto-tile check each go straight to their own documentEdits call, with no Apply. The two
 * suggestion labels recompute a parallax size from the main layer on every update-UI event.
 * terrainsShown_ records which layer the terrain list shows, so that refilling the same layer
 * keeps the chosen row.
 */
#include "properties/LayerOptionsPage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "document/Document.h"
#include "document/LargeChange.h"
#include "history/DocumentEdits.h"
#include "properties/PageLayout.h"
#include "properties/TerrainDialog.h"
#include "properties/TilesetDropTarget.h"
#include "ui/Prompter.h"

using namespace pageLayout;

namespace {

// The main layer: the first layer of the list with isMain.
Layer* mainLayer(const YarbMap& map)
{
    // Returns the first layer with isMain, so any later layers with isMain are ignored. Returns
    // null when no layer has the flag.
    for (const auto& layer : map.layerList.layers)
        if (layer->isMain) return layer.get();
    return nullptr;
}

// The texts of a terrain's row, in column order.
std::vector<wxString> terrainRow(const Terrain& terrain)
{
    // The order must match the columns made in buildTerrainBox. Any edge other than
    // TerrainEdge::empty shows as "filled".
    return {terrain.name, layoutName(terrain.layout), wxString::Format("%u", terrain.firstTile),
            terrain.edge == TerrainEdge::empty ? _("empty") : _("filled")};
}

}  // namespace

LayerOptionsPage::LayerOptionsPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    // build creates every control that the Bind calls below use, so it must come first.
    build();
    lyrOptApplyButton->Bind(wxEVT_BUTTON, &LayerOptionsPage::OnLyrOptApplyChanges, this);
    // Both labels share one handler, which tells them apart by the event object.
    lyrOptWidthSuggestion->Bind(wxEVT_UPDATE_UI, &LayerOptionsPage::OnLyrOptSuggestionUpdateUI, this);
    lyrOptHeightSuggestion->Bind(wxEVT_UPDATE_UI, &LayerOptionsPage::OnLyrOptSuggestionUpdateUI, this);
    lyrOptTerrainAddButton->Bind(wxEVT_BUTTON, &LayerOptionsPage::OnTerrainAdd, this);
    lyrOptTerrainEditButton->Bind(wxEVT_BUTTON, &LayerOptionsPage::OnTerrainEdit, this);
    // Activating a row opens the same editor as the Edit button. The Bind works because
    // wxListEvent derives from wxCommandEvent.
    lyrOptTerrainList->Bind(wxEVT_LIST_ITEM_ACTIVATED, &LayerOptionsPage::OnTerrainEdit, this);
    lyrOptTerrainRemoveButton->Bind(wxEVT_BUTTON, &LayerOptionsPage::OnTerrainRemove, this);
    lyrOptAutoTileCheck->Bind(wxEVT_CHECKBOX, &LayerOptionsPage::OnLetGameAutoTile, this);
    // The window takes ownership of the drop target, which is given the tileset picker to act on.
    SetDropTarget(new TilesetDropTarget(*lyrOptTilesetPicker));
}

void LayerOptionsPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    buildSpecificBox(sizer);
    buildParallaxBox(sizer);

    lyrOptApplyButton = new wxButton(this, wxID_ANY, _("Apply Changes"));
    sizer->Add(lyrOptApplyButton, 0, wxALIGN_RIGHT | wxALL, 5);
    // The terrain box sits below Apply Changes because its controls act immediately and are not
    // part of what Apply sends.
    buildTerrainBox(sizer);

    layerOptionsHelp = helpLabel(
        this, _("In this tab you can:\n* Change specific layer properties.\n  - Name: The layer name.\n"
                "  - Tileset: The image to use for the tiles on this layer.\n"
                "  - First collidable index: Defines the subset of tiles to collide with.\n"
                "  - First visible index: Defines the subset of tiles to be drawn.\n  - Etc.\n"
                "* Configure parallaxing.\n  - Offset pixels for the layer (layer initial position)\n"
                "  - Scroll factor to move relative to the sprite being followed.\n\n"
                "NOTE: Take care when naming layers as names will be used for\ncode generation and file creation.\n"
                "Spaces are automatically removed, so don't worry about them.\n\n"
                "The suggested width/height for parallaxing depends on the Main Layer."));
    sizer->Add(layerOptionsHelp, 0, wxALL, 5);
    finish(sizer);
}

void LayerOptionsPage::buildSpecificBox(wxSizer* sizer)
{
    auto* specificBox = group(this, wxVERTICAL, _("Specific"));
    wxWindow* sb = specificBox->GetStaticBox();
    auto* form = formSizer();
    // Each size suggestion sits under its spin control.
    auto sized = [&](const wxString& caption, wxSpinCtrl* control, wxStaticText* suggestion) {
        addRow(form, sb, caption, control);
        // The empty spacer takes the caption's place in the form, so the suggestion lines up under
        // its spin control.
        form->AddSpacer(0);
        form->Add(suggestion, 0, wxALIGN_CENTER_VERTICAL);
    };
    lyrOptNameText = new wxTextCtrl(sb, wxID_ANY, wxEmptyString);
    addRow(form, sb, _("Name"), lyrOptNameText);
    lyrOptTilesetPicker = new wxFilePickerCtrl(sb, wxID_ANY, wxEmptyString, _("Select an image"), imageWildcard(),
                                               wxDefaultPosition, wxDefaultSize,
                                               wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    addRow(form, sb, _("Tileset"), lyrOptTilesetPicker);
    lyrOptFirstCollidableSpin = spin(sb, 0, 1000, 1);
    addRow(form, sb, _("First collidable tile index"), lyrOptFirstCollidableSpin);
    lyrOptFirstVisibleSpin = spin(sb, 0, 1000, 0);
    addRow(form, sb, _("First visible tile index"), lyrOptFirstVisibleSpin);
    // The lower bound of 1 means width and height cannot be set to zero from this page; the same
    // holds for height below.
    lyrOptWidthSpin = spin(sb, 1, 10000, 40);
    lyrOptWidthSuggestion = label(sb, _("(Sug. __ for parallaxing)"));
    sized(_("Width"), lyrOptWidthSpin, lyrOptWidthSuggestion);
    lyrOptHeightSpin = spin(sb, 1, 10000, 20);
    lyrOptHeightSuggestion = label(sb, _("(Sug. __ for parallaxing)"));
    sized(_("Height"), lyrOptHeightSpin, lyrOptHeightSuggestion);
    specificBox->Add(form, 0, wxEXPAND | wxALL, 5);
    lyrOptMainCheck = new wxCheckBox(sb, wxID_ANY, _("Main layer"));
    specificBox->Add(lyrOptMainCheck, 0, wxALL, 5);
    sizer->Add(specificBox, 0, wxEXPAND | wxALL, 5);
}

void LayerOptionsPage::buildParallaxBox(wxSizer* sizer)
{
    auto* parallaxBox = group(this, wxVERTICAL, _("Parallaxing (\"2.5D / Pseudo-3D\")"));
    wxWindow* pb = parallaxBox->GetStaticBox();
    // Three columns: the caption, then X, then Y.
    auto* pairs = new wxFlexGridSizer(3, 4, 6);
    lyrOptOffsetXSpin = spin(pb, -10000, 10000, 0);
    lyrOptOffsetYSpin = spin(pb, -10000, 10000, 0);
    pairs->Add(label(pb, _("Offset (px)")), 0, wxALIGN_CENTER_VERTICAL);
    pairs->Add(lyrOptOffsetXSpin, 0, wxEXPAND);
    pairs->Add(lyrOptOffsetYSpin, 0, wxEXPAND);
    lyrOptScrollXSpin = spin(pb, 0, 1000, 100);
    lyrOptScrollYSpin = spin(pb, 0, 1000, 100);
    pairs->Add(label(pb, _("Scroll factor (%)")), 0, wxALIGN_CENTER_VERTICAL);
    pairs->Add(lyrOptScrollXSpin, 0, wxEXPAND);
    pairs->Add(lyrOptScrollYSpin, 0, wxEXPAND);
    parallaxBox->Add(pairs, 0, wxALL, 5);
    lyrOptScrollNote = label(pb, _("    0%: Don't move (farthest)\n100%: Follow player\n200%: Faster than player (nearer)"));
    parallaxBox->Add(lyrOptScrollNote, 0, wxALL, 5);
    sizer->Add(parallaxBox, 0, wxEXPAND | wxALL, 5);
}

void LayerOptionsPage::buildTerrainBox(wxSizer* sizer)
{
    auto* box = group(this, wxVERTICAL, _("Terrains"));
    wxWindow* tb = box->GetStaticBox();
    // Narrow at least: the page is not to grow wider than the other groups.
    lyrOptTerrainList = new wxListCtrl(tb, wxID_ANY, wxDefaultPosition, wxSize(200, 90), wxLC_REPORT | wxLC_SINGLE_SEL);
    const wxString columns[] = {_("Name"), _("Layout"), _("First tile"), _("Map edge")};
    const int widths[] = {100, 110, 65, 75};
    // The count of 4 must match both arrays and the texts that terrainRow returns.
    for (int i = 0; i < 4; ++i) lyrOptTerrainList->AppendColumn(columns[i], wxLIST_FORMAT_LEFT, widths[i]);
    box->Add(lyrOptTerrainList, 0, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    lyrOptTerrainAddButton = new wxButton(tb, wxID_ANY, _("Add"));
    lyrOptTerrainEditButton = new wxButton(tb, wxID_ANY, _("Edit"));
    lyrOptTerrainRemoveButton = new wxButton(tb, wxID_ANY, _("Remove"));
    for (wxButton* b : {lyrOptTerrainAddButton, lyrOptTerrainEditButton, lyrOptTerrainRemoveButton})
        buttons->Add(b, 0, wxLEFT, 5);
    box->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 5);
    lyrOptAutoTileCheck = new wxCheckBox(tb, wxID_ANY, _("Let the game auto-tile"));
    box->Add(lyrOptAutoTileCheck, 0, wxALL, 5);
    sizer->Add(box, 0, wxEXPAND | wxALL, 5);
}

void LayerOptionsPage::fillTerrains(const Layer* layer)
{
    // The row chosen stays chosen (the last one when rows went away) while the layer is the same.
    const long chosen =
        layer == terrainsShown_ ? lyrOptTerrainList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) : -1;
    terrainsShown_ = layer;
    // Rows are rebuilt from scratch each time. The auto-tile check is cleared when there is no
    // layer.
    lyrOptTerrainList->DeleteAllItems();
    lyrOptAutoTileCheck->SetValue(layer && layer->letGameAutoTile);
    if (!layer) return;
    long index = 0;
    for (const Terrain& terrain : layer->terrains) {
        const std::vector<wxString> texts = terrainRow(terrain);
        // Rows follow the order of layer->terrains, which is why a row number can serve as a
        // terrain index in edit and remove.
        const long row = lyrOptTerrainList->InsertItem(index++, texts[0]);
        for (size_t c = 1; c < texts.size(); ++c) lyrOptTerrainList->SetItem(row, static_cast<int>(c), texts[c]);
    }
    // For example, if row 3 was chosen and the same layer now has 2 terrains, index is 2 and row 1
    // is chosen. For a different layer, chosen is -1 and nothing is selected.
    if (chosen >= 0 && index > 0)
        lyrOptTerrainList->SetItemState(std::min(chosen, index - 1), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void LayerOptionsPage::fill()
{
    const Layer* layer = document_.currentLayer();
    // The name text, the parallax spins and Apply Changes are not in this list, so they stay
    // enabled when there is no layer.
    for (wxWindow* w : std::initializer_list<wxWindow*>{lyrOptTilesetPicker, lyrOptFirstCollidableSpin,
                                                        lyrOptFirstVisibleSpin, lyrOptWidthSpin, lyrOptHeightSpin,
                                                        lyrOptMainCheck, lyrOptTerrainList, lyrOptTerrainAddButton,
                                                        lyrOptTerrainEditButton, lyrOptTerrainRemoveButton,
                                                        lyrOptAutoTileCheck})
        w->Enable(layer != nullptr);
    // This is called before the early return so that, with no layer, the list is emptied and
    // terrainsShown_ becomes null.
    fillTerrains(layer);
    if (!layer) return;
    // ChangeValue does not send a text-change event, unlike SetValue.
    lyrOptNameText->ChangeValue(layer->name);
    // A tileset with no tiles shows an empty picker instead of its stored path.
    lyrOptTilesetPicker->SetPath(layer->tileset.tileCount >= 1 ? wxString(layer->tileset.path.path) : wxString());
    lyrOptFirstCollidableSpin->SetValue(static_cast<int>(layer->firstCollidable));
    lyrOptFirstVisibleSpin->SetValue(static_cast<int>(layer->firstVisible));
    lyrOptWidthSpin->SetValue(static_cast<int>(layer->matrix.width));
    lyrOptHeightSpin->SetValue(static_cast<int>(layer->matrix.height));
    lyrOptScrollXSpin->SetValue(layer->scrollFactorX);
    lyrOptScrollYSpin->SetValue(layer->scrollFactorY);
    lyrOptOffsetXSpin->SetValue(layer->pxOffsetX);
    lyrOptOffsetYSpin->SetValue(layer->pxOffsetY);
    lyrOptMainCheck->SetValue(layer->isMain);
}

std::optional<int> LayerOptionsPage::parallaxSuggestion(bool horizontal) const
{
    const Layer* current = document_.currentLayer();
    const Layer* main = mainLayer(document_.map());
    // No suggestion is given when the current or main layer is missing, when the current layer is
    // the main one, or when either tileset has no tiles.
    if (!current || !main || main == current || current->tileset.tileCount < 1 || main->tileset.tileCount < 1)
        return std::nullopt;
    const MapSettings& map = document_.map().map;
    const float ts = static_cast<float>(current->tileset.tileSize);
    const uint32_t screen = horizontal ? map.screenPxWidth : map.screenPxHeight;
    // s is the screen size in the current layer's tiles, rounded up; for example, 320 px with 16
    // px tiles gives 20. A scroll factor of 0 suggests exactly that.
    const int s = static_cast<int>(std::ceil(static_cast<float>(screen) / ts));
    const int32_t factor = horizontal ? current->scrollFactorX : current->scrollFactorY;
    if (factor == 0) return s;
    const uint32_t mainPx = (horizontal ? main->matrix.width : main->matrix.height) * main->tileset.tileSize;
    // The main layer's pixel extent is scaled by the factor and expressed in current tiles. For
    // example, 100 main tiles of 16 px is 1600 px; at 50% that is 800 px, or 50 tiles of 16 px, so
    // the result is max(20, 50 + 10) = 60.
    const float v = std::ceil(static_cast<float>(mainPx) * (static_cast<float>(factor) / 100.0f) / ts);
    // The max keeps the suggestion at least one screen. s / 2 is integer division, so s = 21 adds
    // 10.
    return std::max(s, static_cast<int>(v) + s / 2);
}

wxString LayerOptionsPage::sizeWarnings(int width, int height, int oldWidth, int oldHeight)
{
    wxString warnings;
    // A size above 300 warns, and any shrink warns about cropping. For example, 40 to 30 wide
    // gives one cropping warning, while growing to 300 or less gives none.
    if (width > 300) warnings += wxString::Format(_("* Width of %d tiles seems too much.\n"), width);
    if (height > 300) warnings += wxString::Format(_("* Height of %d tiles seems too much.\n"), height);
    if (width < oldWidth)
        warnings += wxString::Format(_("* Width of %d tiles is less than the actual of %d tiles. This cropping could "
                                       "cause loss of data.\n"),
                                     width, oldWidth);
    if (height < oldHeight)
        warnings += wxString::Format(_("* Height of %d tiles is less than the actual of %d tiles. This cropping could "
                                       "cause loss of data.\n"),
                                     height, oldHeight);
    return warnings;
}

void LayerOptionsPage::OnLyrOptApplyChanges(wxCommandEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    const wxString name = lyrOptNameText->GetValue();
    // An empty name stops everything before the size checks run.
    if (name.empty()) {
        wxLogWarning(_("Layer name can not be empty.\n"));
        return;
    }
    const int width = lyrOptWidthSpin->GetValue();
    const int height = lyrOptHeightSpin->GetValue();
    const int oldWidth = static_cast<int>(layer->matrix.width);
    const int oldHeight = static_cast<int>(layer->matrix.height);
    // Refused before anything is asked.
    if ((width != oldWidth || height != oldHeight) &&
        !documentEdits::layerSizeFits(document_.editTarget(), layer, layer->name, width, height))
        return;
    // The warnings are built only after layerSizeFits has accepted a changed size.
    const wxString warnings = sizeWarnings(width, height, oldWidth, oldHeight);
    if (!warnings.empty() && !confirmWarnings(warnings)) return;

    documentEdits::LayerOptions options;
    options.name = name.ToStdWstring();
    // The picker's path is sent on every apply, even when it was not changed.
    options.tilesetPath = lyrOptTilesetPicker->GetPath().ToStdWstring();
    options.baseFolder = document_.baseDirectory();
    options.firstCollidable = static_cast<uint32_t>(lyrOptFirstCollidableSpin->GetValue());
    options.firstVisible = static_cast<uint32_t>(lyrOptFirstVisibleSpin->GetValue());
    options.width = width;
    options.height = height;
    options.makeMain = lyrOptMainCheck->GetValue();
    options.scrollFactorX = lyrOptScrollXSpin->GetValue();
    options.scrollFactorY = lyrOptScrollYSpin->GetValue();
    options.pxOffsetX = lyrOptOffsetXSpin->GetValue();
    options.pxOffsetY = lyrOptOffsetYSpin->GetValue();
    // Only a size change is announced as a large change; the other options go straight to
    // applyLayerOptions.
    if (width != oldWidth || height != oldHeight) beforeLargeChange();
    documentEdits::applyLayerOptions(document_.editTarget(), layer, options);
    // A name another layer has got a number: the page shows the name the layer got.
    if (lyrOptNameText->GetValue() != layer->name) lyrOptNameText->ChangeValue(layer->name);
}

void LayerOptionsPage::OnLyrOptSuggestionUpdateUI(wxUpdateUIEvent& event)
{
    // The cast relies on this handler being bound only to the two suggestion labels.
    auto* text = static_cast<wxStaticText*>(event.GetEventObject());
    const std::optional<int> value = parallaxSuggestion(text == lyrOptWidthSuggestion);
    // Without a suggestion the label becomes empty, which hides the text.
    const wxString label = value ? wxString::Format(_("(Sug. %d for Plx.)"), *value) : wxString();
    // Update-UI events arrive often, so an unchanged label returns before SetLabel and Layout run
    // again.
    if (text->GetLabel() == label) return;
    // The page is laid out again so that a longer text gets its room.
    text->SetLabel(label);
    Layout();
}

long LayerOptionsPage::chosenTerrain()
{
    // Returns -1 after logging a warning when there is no layer or no chosen row, and callers
    // simply return on a negative value. The list allows a single selection only, so the first
    // selected row is the only one.
    if (!document_.currentLayer()) {
        wxLogWarning(_("No layer selected!"));
        return -1;
    }
    const long row = lyrOptTerrainList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (row < 0) wxLogWarning(_("No terrain selected!"));
    return row;
}

void LayerOptionsPage::OnTerrainAdd(wxCommandEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    Terrain terrain;
    terrain.firstTile = 1;  // tile 0 is the empty one, as in the game
    // The layer's tile count is passed to the dialog, and the result is read back through
    // dialog.terrain().
    TerrainDialog dialog(window(), _("Add terrain"), terrain, layer->tileset.tileCount);
    if (installedPrompter().showModal(dialog) != wxID_OK) return;
    // When addTerrain refuses the terrain, the list is left as it was and nothing new is selected.
    if (!documentEdits::addTerrain(document_.editTarget(), layer, dialog.terrain())) return;
    // The new row is the chosen one, kept when the page is filled again.
    fillTerrains(layer);
    const long last = lyrOptTerrainList->GetItemCount() - 1;
    // This selects the last row, which is where fillTerrains puts the last terrain in the layer's
    // list.
    lyrOptTerrainList->SetItemState(last, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void LayerOptionsPage::OnTerrainEdit(wxCommandEvent& event)
{
    event.Skip();
    const long row = chosenTerrain();
    if (row < 0) return;
    Layer* layer = document_.currentLayer();
    // chosenTerrain has already checked that layer is non-null, and the row number indexes
    // layer->terrains directly because of the order in which fillTerrains inserts rows.
    TerrainDialog dialog(window(), _("Edit terrain"), layer->terrains[static_cast<size_t>(row)],
                         layer->tileset.tileCount);
    if (installedPrompter().showModal(dialog) != wxID_OK) return;
    // This is reached only on OK; a cancelled dialog leaves the terrain as it was.
    documentEdits::editTerrain(document_.editTarget(), layer, static_cast<uint32_t>(row), dialog.terrain());
}

void LayerOptionsPage::OnTerrainRemove(wxCommandEvent& event)
{
    event.Skip();
    const long row = chosenTerrain();
    if (row < 0) return;
    // Its cells keep their tiles; Undo brings the terrain back with them.
    documentEdits::removeTerrain(document_.editTarget(), document_.currentLayer(), static_cast<uint32_t>(row));
}

void LayerOptionsPage::OnLetGameAutoTile(wxCommandEvent& event)
{
    event.Skip();
    // The check state goes to the document immediately, without Apply Changes.
    documentEdits::setLetGameAutoTile(document_.editTarget(), document_.currentLayer(), event.IsChecked());
}
