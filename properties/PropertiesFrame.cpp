#include "properties/PropertiesFrame.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <wx/eventfilter.h>
#include <wx/grid.h>
#include <wx/log.h>

#include "app/YarbApp.h"
#include "app/Prompter.h"
#include "editor/EditorFrame.h"
#include "history/DocumentEdits.h"
#include "model/DocumentChange.h"
#include "document/Document.h"
#include "document/EditorSettings.h"
#include "properties/TilesetDropTarget.h"
#include "resources/Resources.h"

namespace {

wxString attributeText(const Layer& layer)
{
    wxString text;
    text << (layer.isMain ? "M" : "-") << (layer.hidden ? "H" : "-");
    return text;
}

wxFont rowFont(bool bold)
{
    wxFontInfo info(8);
    info.Family(wxFONTFAMILY_DEFAULT).Bold(bold);
    return wxFont(info);
}

Layer* rowLayer(const wxListCtrl& list, long row)
{
    return reinterpret_cast<Layer*>(list.GetItemData(row));
}

// The main layer: the first layer of the list with isMain.
Layer* mainLayer(const YarbMap& map)
{
    for (const auto& layer : map.layerList.layers)
        if (layer->isMain) return layer.get();
    return nullptr;
}

std::optional<int> suggestion(const Document& document, bool horizontal)
{
    const Layer* current = document.currentLayer();
    const Layer* main = mainLayer(document.map());
    if (!current || !main || main == current || current->tileset.tileCount < 1 || main->tileset.tileCount < 1)
        return std::nullopt;
    const MapSettings& map = document.map().map;
    const float ts = static_cast<float>(current->tileset.tileSize);
    const uint32_t screen = horizontal ? map.screenPxWidth : map.screenPxHeight;
    const int s = static_cast<int>(std::ceil(static_cast<float>(screen) / ts));
    const int32_t factor = horizontal ? current->scrollFactorX : current->scrollFactorY;
    if (factor == 0) return s;
    const uint32_t mainPx = (horizontal ? main->matrix.width : main->matrix.height) * main->tileset.tileSize;
    const float v = std::ceil(static_cast<float>(mainPx) * (static_cast<float>(factor) / 100.0f) / ts);
    return std::max(s, static_cast<int>(v) + s / 2);
}

}  // namespace

PropertiesFrame::PropertiesFrame(wxWindow* parent, Document& document, EditorSettings& settings)
    : PropertiesFrameGui(parent), document_(document), settings_(settings)
{
    SetIcons(appIcons());
    layerList->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, 120);
    layerList->InsertColumn(1, _("Attr."), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE_USEHEADER);
    spriteTypeList->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, 120);
    notebook->SetSelection(0);
    pageLayerOptions->SetDropTarget(new TilesetDropTarget(*lyrOptTilesetPicker));
    replaced_ = document_.subscribe([this](const DocumentChange& change) {
        if (change.has(DocumentChange::document)) refreshAll();
    });
    canvasShown_ = settings_.subscribe([this](const SettingsChange& change) {
        if (change.has(SettingsChange::canvas)) showCanvasSettings();
    });
    showCanvasSettings();
}

void PropertiesFrame::showCanvasSettings()
{
    const CanvasSettings& canvas = settings_.canvas();
    parallaxXSlider->SetValue(canvas.cameraX);
    parallaxYSlider->SetValue(canvas.cameraY);
    // "Follow mouse cursor" tests nothing either: it stays chosen while the test is off.
    if (canvas.parallaxTest)
        parallaxEnableRadio->SetValue(true);
    else if (parallaxEnableRadio->GetValue())
        parallaxDisableRadio->SetValue(true);
    wxRadioButton* const nonCollidable[] = {hideNonCollidableNeverRadio, hideNonCollidableCurrentRadio,
                                            hideNonCollidableAlwaysRadio};
    nonCollidable[std::clamp(canvas.hideNonCollidable, 0, 2)]->SetValue(true);
    wxRadioButton* const layers[] = {hideLayersAboveRadio, hideLayersExceptRadio, hideLayersManualRadio};
    layers[std::clamp(canvas.hideLayers, 0, 2)]->SetValue(true);
    alignToGridCheck->SetValue(canvas.alignToGrid);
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
        for (int page : {ID_PAGE_SCREEN, ID_PAGE_MAP, ID_PAGE_IMPORT_EXPORT}) refreshPage(page);
    }
    if (change.has(C::spriteTypes | C::selectedSpriteType)) rebuildSpriteTypeList();
    if (change.has(C::custom) && change.has(C::undoRedo)) refreshPage(ID_PAGE_CUSTOM);
    if (change.has(C::layerList | C::layerSettings | C::sprites | C::mapSettings)) refreshLayers();
    if (change.has(C::layerList | C::layerSettings | C::currentLayer)) {
        refreshPage(ID_PAGE_LAYER_OPTIONS);
        refreshCurrentLayer();
    }
}

PropertiesFrame::~PropertiesFrame()
{
    // The toolkit takes the focus away from the grid or the code box only once the window is half
    // destroyed: their handlers, virtual methods, must not run then.
    using Handler = void (PropertiesFrameGui::*)(wxFocusEvent&);
    PropertiesFrameGui* self = this;
    customValuesGrid->GetGridWindow()->Unbind(
        wxEVT_KILL_FOCUS, static_cast<Handler>(&PropertiesFrame::OnCustomValuesKillFocus), self);
    customCodeText->Unbind(wxEVT_KILL_FOCUS, static_cast<Handler>(&PropertiesFrame::OnCustomCodeKillFocus), self);
    if (wxTheApp && wxGetApp().propertiesFrame == this) wxGetApp().propertiesFrame = nullptr;
}

void PropertiesFrame::refreshPage(int pageId)
{
    switch (pageId) {
    case ID_PAGE_SCREEN: fillScreenPage(); break;
    case ID_PAGE_MAP: fillMapPage(); break;
    case ID_PAGE_LAYERS: fillLayersPage(); break;
    case ID_PAGE_LAYER_OPTIONS: fillLayerOptionsPage(); break;
    case ID_PAGE_IMPORT_EXPORT: fillImportExportPage(); break;
    case ID_PAGE_SPRITES: fillSpritesPage(); break;
    case ID_PAGE_CUSTOM: fillCustomPage(); break;
    default: break;
    }
}

void PropertiesFrame::refreshAll()
{
    for (int pageId : {ID_PAGE_SCREEN, ID_PAGE_MAP, ID_PAGE_LAYERS, ID_PAGE_LAYER_OPTIONS, ID_PAGE_IMPORT_EXPORT})
        refreshPage(pageId);
    // The document may have been replaced: the type list and the custom values must not show
    // (nor write back) what belonged to the previous one.
    rebuildSpriteTypeList();
    fillCustomPage();
    refreshCurrentLayer();
    refreshLayers();
}

void PropertiesFrame::refreshLayers()
{
    refreshPage(ID_PAGE_LAYERS);
    document_.map().layerList.updateBounds();
}

void PropertiesFrame::refreshCurrentLayer()
{
    presentCurrentLayer();
}

std::optional<int> PropertiesFrame::parallaxSuggestion(bool horizontal) const
{
    return suggestion(document_, horizontal);
}

// ---- filling the pages ----

void PropertiesFrame::fillScreenPage()
{
    const MapSettings& map = document_.map().map;
    screenWidthSpin->SetValue(static_cast<int>(map.screenPxWidth));
    screenHeightSpin->SetValue(static_cast<int>(map.screenPxHeight));
}

void PropertiesFrame::fillMapPage()
{
    const MapSettings& map = document_.map().map;
    mapBaseWidthSpin->SetValue(map.baseWidth);
    mapBaseHeightSpin->SetValue(map.baseHeight);
    mapBaseTilesetPicker->SetPath(map.baseTileset.path);
    mapBgColourPicker->SetColour(wxColour(map.bgColor.r, map.bgColor.g, map.bgColor.b));
    mapNameText->ChangeValue(map.name);
}

void PropertiesFrame::fillLayersPage()
{
    const Layer* current = document_.currentLayer();
    layerList->Freeze();
    layerList->DeleteAllItems();
    long row = 0;
    for (const auto& layer : document_.map().layerList.layers) {
        layerList->InsertItem(row, layer->name);
        layerList->SetItem(row, 1, attributeText(*layer));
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
    if (current) lyrHideToggle->SetValue(current->hidden);
}

void PropertiesFrame::presentCurrentLayer()
{
    const Layer* current = document_.currentLayer();
    if (current) lyrHideToggle->SetValue(current->hidden);
    for (long row = 0; row < layerList->GetItemCount(); ++row)
        layerList->SetItemFont(row, rowFont(rowLayer(*layerList, row) == current));
}

void PropertiesFrame::fillLayerOptionsPage()
{
    const Layer* layer = document_.currentLayer();
    for (wxWindow* w : std::initializer_list<wxWindow*>{lyrOptTilesetPicker, lyrOptFirstCollidableSpin,
                                                        lyrOptFirstVisibleSpin, lyrOptWidthSpin, lyrOptHeightSpin,
                                                        lyrOptMainCheck})
        w->Enable(layer != nullptr);
    if (!layer) return;
    lyrOptNameText->ChangeValue(layer->name);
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

void PropertiesFrame::fillImportExportPage()
{
    const ImportExport& io = document_.map().importExport;
    csvDirPicker->SetPath(io.csvDirPath.path);
    as3DirPicker->SetPath(io.as3DirPath.path);
    useBaseClassCheck->SetValue(io.useBaseClass);
    packageText->ChangeValue(io.package);
}

// ---- helpers ----

bool PropertiesFrame::confirmWarnings(const wxString& warnings)
{
    return wxGetApp().prompter().askYesNo(this, warnings + _("\nAre you sure you want to apply the changes?"), false);
}

void PropertiesFrame::repaintEditor()
{
    if (EditorFrame* editor = wxGetApp().editorFrame) editor->Refresh();
}

// ---- window ----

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

// ---- "Screen" ----

void PropertiesFrame::OnScreenSpin(wxSpinEvent& event)
{
    MapSettings map = document_.map().map;
    map.screenPxWidth = static_cast<uint32_t>(screenWidthSpin->GetValue());
    map.screenPxHeight = static_cast<uint32_t>(screenHeightSpin->GetValue());
    documentEdits::applyMapSettings(document_.editTarget(), map, document_.map().importExport, documentEdits::screenSize);
    repaintEditor();
    event.Skip();
}

void PropertiesFrame::OnParallaxScroll(wxScrollEvent& event)
{
    CanvasSettings canvas = settings_.canvas();
    canvas.cameraX = parallaxXSlider->GetValue();
    canvas.cameraY = parallaxYSlider->GetValue();
    settings_.setCanvas(canvas);
    repaintEditor();
    event.Skip();
}

void PropertiesFrame::OnParallaxRadio(wxCommandEvent& event)
{
    CanvasSettings canvas = settings_.canvas();
    canvas.parallaxTest = parallaxEnableRadio->GetValue();
    settings_.setCanvas(canvas);
    repaintEditor();
    event.Skip();
}

void PropertiesFrame::OnParallaxSliderUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(parallaxEnableRadio->GetValue());
}

// ---- "Map" ----

void PropertiesFrame::OnMapApplyChanges(wxCommandEvent& event)
{
    event.Skip();
    const wxString name = mapNameText->GetValue();
    if (name.empty()) {
        wxLogWarning(_("Map name can not be empty.\n"));
        return;
    }
    const int width = mapBaseWidthSpin->GetValue();
    const int height = mapBaseHeightSpin->GetValue();
    // Refused before anything is asked.
    const MapSettings& now = document_.map().map;
    if ((width != now.baseWidth || height != now.baseHeight) && !documentEdits::baseSizeFits(width, height)) return;
    wxString warnings;
    if (width > 300) warnings += wxString::Format(_("* Width of %d tiles seems too much.\n"), width);
    if (height > 300) warnings += wxString::Format(_("* Height of %d tiles seems too much.\n"), height);
    if (!warnings.empty() && !confirmWarnings(warnings)) return;

    MapSettings map = document_.map().map;
    map.name = name.ToStdWstring();
    map.baseWidth = width;
    map.baseHeight = height;
    map.baseTileset.set(mapBaseTilesetPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    const wxColour colour = mapBgColourPicker->GetColour();
    map.bgColor.r = colour.Red();
    map.bgColor.g = colour.Green();
    map.bgColor.b = colour.Blue();
    documentEdits::applyMapSettings(document_.editTarget(), map, document_.map().importExport);
}

void PropertiesFrame::OnMapBoundsUpdateUI(wxUpdateUIEvent& event)
{
    const LayerList& list = document_.map().layerList;
    event.SetText(_("Bounds (px): ") + wxString::Format("(%d;%d)-(%d;%d)", list.minPxX, list.minPxY,
                                                         list.minPxX + list.pxWidth - 1,
                                                         list.minPxY + list.pxHeight - 1));
}

// ---- "Layers" ----

void PropertiesFrame::OnLyrSelected(wxListEvent& event)
{
    event.Skip();
    Layer* layer = rowLayer(*layerList, event.GetIndex());
    LayerList& list = document_.map().layerList;
    // A row always names a layer of the list it was filled from; never trust a stale one.
    if (list.find(layer) == list.layers.end()) return;
    document_.setCurrentLayer(layer);
    lyrHideToggle->SetValue(layer->hidden);
    refreshCurrentLayer();
    notifyDocumentChange(DocumentChange::currentLayer, layer);
}

void PropertiesFrame::OnLyrToggleHide(wxCommandEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    documentEdits::setLayerHidden(document_.editTarget(), layer, lyrHideToggle->GetValue());
}

void PropertiesFrame::OnLyrHideRest(wxCommandEvent& event)
{
    event.Skip();
    Layer* current = document_.currentLayer();
    if (!current) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    documentEdits::hideOtherLayers(document_.editTarget(), current);
}

void PropertiesFrame::OnLyrShowAll(wxCommandEvent& event)
{
    event.Skip();
    documentEdits::showAllLayers(document_.editTarget());
}

void PropertiesFrame::OnLyrShowAllUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(!document_.map().layerList.layers.empty());
}

void PropertiesFrame::OnLyrAdd(wxCommandEvent& event)
{
    event.Skip();
    YarbMap& doc = document_.map();
    if (doc.map.baseTileset.empty()) {
        wxLogWarning(_("You need to set the base tileset path on\nthe Map tab before trying to add a layer, sorry!"));
        return;
    }
    documentEdits::addLayer(document_.editTarget());  // it becomes the current layer
}

void PropertiesFrame::OnLyrRemove(wxCommandEvent& event)
{
    event.Skip();
    if (!document_.currentLayer()) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    if (!wxGetApp().prompter().askYesNo(nullptr,
                                        _("You're about to remove a whole layer.\n"
                                          "All sprites in this layer will be removed as well.\nConfirm removal?"),
                                        true))
        return;
    // The step keeps the layer, so Undo puts it back and the steps before it still find it.
    documentEdits::removeLayer(document_.editTarget(), document_.currentLayer());
}

void PropertiesFrame::OnLyrMoveUp(wxCommandEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    documentEdits::moveLayer(document_.editTarget(), layer, true);
}

void PropertiesFrame::OnLyrMoveDown(wxCommandEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    documentEdits::moveLayer(document_.editTarget(), layer, false);
}

void PropertiesFrame::OnLyrCommandUpdateUI(wxUpdateUIEvent& event)
{
    event.Enable(document_.currentLayer() != nullptr);
}

// ---- "Layer options" ----

void PropertiesFrame::OnLyrOptApplyChanges(wxCommandEvent& event)
{
    event.Skip();
    Layer* layer = document_.currentLayer();
    if (!layer) {
        wxLogWarning(_("No layer selected!"));
        return;
    }
    const wxString name = lyrOptNameText->GetValue();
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
    wxString warnings;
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
    if (!warnings.empty() && !confirmWarnings(warnings)) return;

    documentEdits::LayerOptions options;
    options.name = name.ToStdWstring();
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
    documentEdits::applyLayerOptions(document_.editTarget(), layer, options);
    // A name another layer has got a number: the page shows the name the layer got.
    if (lyrOptNameText->GetValue() != layer->name) lyrOptNameText->ChangeValue(layer->name);
}

void PropertiesFrame::OnLyrOptSuggestionUpdateUI(wxUpdateUIEvent& event)
{
    auto* text = static_cast<wxStaticText*>(event.GetEventObject());
    const std::optional<int> value = suggestion(document_, text == lyrOptWidthSuggestion);
    const wxString label = value ? wxString::Format(_("(Sug. %d for Plx.)"), *value) : wxString();
    if (text->GetLabel() == label) return;
    // The page is laid out again so that a longer text gets its room.
    text->SetLabel(label);
    pageLayerOptions->Layout();
}

// ---- "Layer modifications" ----

void PropertiesFrame::OnLyrModApplyChanges(wxCommandEvent& event)
{
    event.Skip();
    Layer* current = document_.currentLayer();
    const int dx = lyrModMoveXSpin->GetValue();
    const int dy = lyrModMoveYSpin->GetValue();
    const int from = lyrModReplaceSpin->GetValue();
    const int to = lyrModReplaceWithSpin->GetValue();
    const bool all = lyrModAllLayersCheck->GetValue();
    if (!all && !current) {
        wxLogWarning(_("No layer selected!"));
        return;
    }

    wxString warnings;
    if (!all && current->hidden) warnings += _("* The selected layer about to be modified is hidden. Is this correct?\n");
    if (dx != 0 || dy != 0) {
        warnings += _("* Moving tiles could cause loss of data. Please check specially the borders of your map.\n");
        if (dx > 50 || dx < -50) warnings += wxString::Format(_("* X moving of %d tiles seems too much.\n"), dx);
        if (dy > 50 || dy < -50) warnings += wxString::Format(_("* Y moving of %d tiles seems too much.\n"), dy);
    }
    // Only across layers does the tileset path decide which ones change.
    if (from != to && all) {
        warnings += _("* Tile replacing will only take effect on layers of the exact same tileset path as the "
                      "selected one.\n");
        if (!current) warnings += _("* There is no selected layer, tile replacing wont do anything.\n");
    }
    if (!warnings.empty() && !confirmWarnings(warnings)) return;

    documentEdits::modifyLayerTiles(document_.editTarget(), current, all, dx, dy, static_cast<uint32_t>(from),
                                    static_cast<uint32_t>(to));

    for (wxSpinCtrl* s : {lyrModMoveXSpin, lyrModMoveYSpin, lyrModReplaceSpin, lyrModReplaceWithSpin}) s->SetValue(0);
}

// ---- "Layer visibility" ----

void PropertiesFrame::OnLyrVisibilityRadio(wxCommandEvent& event)
{
    CanvasSettings canvas = settings_.canvas();
    canvas.hideNonCollidable = hideNonCollidableCurrentRadio->GetValue()  ? 1
                               : hideNonCollidableAlwaysRadio->GetValue() ? 2
                                                                           : 0;
    canvas.hideLayers = hideLayersAboveRadio->GetValue() ? 0 : hideLayersExceptRadio->GetValue() ? 1 : 2;
    settings_.setCanvas(canvas);
    repaintEditor();
    event.Skip();
}
