/*
 * Drives the palette window on top of the generated layout. It puts a PaletteCanvas in the canvas
 * panel, adds one toggle button per tool, and sends the tool, zoom, tile-mode and terrain controls
 * into EditorSettings. Control flows one way: handlers write settings, and the settings
 * subscription calls settingsChanged, which sets the buttons and choices from the settings and
 * refreshes the tiles, so a key press and a click end the same way. Making a terrain takes two
 * steps: the toggle arms pickingTerrainBlock, and pickTerrainBlock disarms it whatever its
 * outcome.
 */
#include "palette/PaletteFrame.h"

#include <algorithm>
#include <optional>

#include <wx/log.h>
#include <wx/textentry.h>

#include "document/Document.h"
#include "document/EditorSettings.h"
#include "history/DocumentEdits.h"
#include "model/Layer.h"
#include "palette/PaletteCanvas.h"
#include "resources/Resources.h"
#include "ui/ToolNames.h"
#include "ui/ZoomSteps.h"

PaletteFrame::PaletteFrame(wxWindow* parent, Document& document, EditorSettings& settings)
    : PaletteFrameGui(parent), document_(document), settings_(settings)
{
    SetIcons(appIcons());

    // A one-item vertical sizer with proportion 1 and wxEXPAND makes the canvas fill canvasPanel,
    // whatever minimum height fitTileRow later gives the panel.
    canvas = new PaletteCanvas(canvasPanel, document, settings);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND, 0);
    canvasPanel->SetSizer(sizer);

    struct Tool {
        int id;
        ToolBitmap bitmap;
    };
    // This order fixes the indexes of toolButtons: pencil, bucket, selection, sprite, terrain. It
    // is not the order of the ID values, where selection is 2001 and bucket 2002.
    const Tool tools[] = {
        {ID_TOOL_PENCIL, ToolBitmap::pencil},
        {ID_TOOL_BUCKET, ToolBitmap::bucket},
        {ID_TOOL_SELECTION, ToolBitmap::selectRect},
        {ID_TOOL_SPRITE, ToolBitmap::sprite},
        {ID_TOOL_TERRAIN, ToolBitmap::terrain},
    };
    // Each of the five entries writes toolButtons[i], so a tool added here needs the header's
    // array to grow with it.
    for (size_t i = 0; i < WXSIZEOF(tools); ++i) {
        auto* button = new wxBitmapToggleButton(bottomPanel, tools[i].id, toolBitmap(tools[i].bitmap));
        // The tooltip comes from the tool the button stands for; for example, the bucket's id maps
        // to toolBucket, whose label and key are shown.
        const EditorSettings::Tool tool = toolForButton(tools[i].id);
        button->SetToolTip(wxString::Format(_("%s (%s)"), toolLabel(tool), toolKey(tool)));
        // The buttons are not part of the generated layout, so they are bound here, and
        // OnToolButton reads the tool back from the event id.
        button->Bind(wxEVT_TOGGLEBUTTON, &PaletteFrame::OnToolButton, this);
        toolSizer->Add(button, 0, wxALL, 1);
        toolButtons[i] = button;
    }
    // Pencil shows as pressed only until settingsChanged first runs for a tool change; from then
    // on the buttons follow the setting.
    toolButtons[0]->SetValue(true);
    bottomPanel->Layout();
    Layout();
    // The tools' keys, as in the editor window; the hook sees them before the focused control.
    Bind(wxEVT_CHAR_HOOK, &PaletteFrame::OnCharHook, this);
    // The subscription is made last because settingsChanged walks toolButtons, which must all
    // exist by then; keeping it in settingsChanges_ holds it for the frame's life.
    settingsChanges_ = settings_.subscribe([this](const SettingsChange& change) { settingsChanged(change); });
}

void PaletteFrame::OnCharHook(wxKeyEvent& event)
{
    // Only keys pressed without modifiers can pick a tool; with Ctrl, Shift or any other modifier
    // the key goes on unchanged.
    const std::optional<EditorSettings::Tool> tool =
        event.GetModifiers() == wxMOD_NONE ? toolForKey(event.GetKeyCode()) : std::nullopt;
    // Letters typed into a text field stay text.
    const wxWindow* focus = wxWindow::FindFocus();
    // Skip lets the key reach its usual target. A tool key that is handled is not skipped, so the
    // focused control never sees it.
    if (!tool || (focus && dynamic_cast<const wxTextEntry*>(focus))) {
        event.Skip();
        return;
    }
    selectTool(*tool);
}

PaletteFrame::~PaletteFrame() = default;

void PaletteFrame::fitTileRow()
{
    const Layer* layer = document_.currentLayer();
    // Without a current layer, or with a tileSize of 0, a row is taken as 32 pixels; a 16-pixel
    // tileset gives 16 plus the canvas's vertical border.
    const int tile = layer && layer->tileset.tileSize > 0 ? static_cast<int>(layer->tileset.tileSize) : 32;
    // The strip wraps into rows as wide as the canvas: no scroll bar below it.
    const int height = tile + canvas->GetWindowBorderSize().y;
    // A width of -1 leaves the horizontal minimum to the sizer, and Layout applies the new height
    // at once.
    canvasPanel->SetMinSize(wxSize(-1, height));
    Layout();
}

EditorSettings::Tool PaletteFrame::toolForButton(int id)
{
    // Ids are distinct and each maps to its own tool, which settingsChanged relies on to press
    // exactly the matching button.
    switch (id) {
    case ID_TOOL_BUCKET: return EditorSettings::toolBucket;
    case ID_TOOL_SELECTION: return EditorSettings::toolSelection;
    case ID_TOOL_SPRITE: return EditorSettings::toolSprite;
    case ID_TOOL_TERRAIN: return EditorSettings::toolTerrain;
    default: return EditorSettings::toolPencil;
    }
}

void PaletteFrame::updateAndRepaint()
{
    // wxUPDATE_UI_RECURSE sends update-UI events to every child as well, before Refresh queues a
    // repaint.
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    Refresh();
}

void PaletteFrame::refreshTiles()
{
    canvas->showCurrentLayer();
}

// When closing cannot be vetoed, Skip lets the default handling destroy the frame; otherwise it is
// vetoed and the palette stays alive, hidden.
void PaletteFrame::OnClose(wxCloseEvent& event)
{
    // The close box only hides the palette; it goes when the editor window closes.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
}

void PaletteFrame::zoomTo(int index, wxPoint anchor)
{
    // The negated test refuses zero, negative and NaN zooms alike, and then nothing changes.
    const float zoom = ZoomSteps(*zoomChoice).zoom(index);
    if (!(zoom > 0)) return;
    // The selection is set only when it differs, so a call coming from OnZoomChoice leaves the
    // choice untouched.
    if (zoomChoice->GetSelection() != index) zoomChoice->SetSelection(index);
    canvas->setZoom(zoom, anchor);
}

void PaletteFrame::zoomBy(int steps, wxPoint anchor)
{
    // Steps count from the zoom stored in settings, not from the choice's selection; when step
    // returns wxNOT_FOUND, the zoom stays as it is.
    const int index = ZoomSteps(*zoomChoice).step(settings_.paletteZoom, steps);
    if (index != wxNOT_FOUND) zoomTo(index, anchor);
}

void PaletteFrame::OnZoomChoice(wxCommandEvent& event)
{
    const wxSize size = canvas->GetClientSize();
    // A choice gives no pointer position, so the zoom keeps the canvas centre in place; a 400×200
    // client area anchors at (200, 100).
    zoomTo(zoomChoice->GetSelection(), wxPoint(size.x / 2, size.y / 2));
    event.Skip();
}

void PaletteFrame::OnToolButton(wxCommandEvent& event)
{
    selectTool(toolForButton(event.GetId()));
    event.Skip();
}

void PaletteFrame::selectTool(EditorSettings::Tool tool)
{
    // Only the setting is written. The buttons change when the settings notification comes back
    // through settingsChanged.
    settings_.setTool(tool);
}

void PaletteFrame::settingsChanged(const SettingsChange& change)
{
    // Every button is set from the setting, so only the button whose id maps to the chosen tool
    // ends up pressed.
    if (change.has(SettingsChange::tool)) {
        const EditorSettings::Tool tool = settings_.tool();
        for (wxBitmapToggleButton* button : toolButtons) button->SetValue(toolForButton(button->GetId()) == tool);
    }
    // The terrain panel depends on the tool, which decides whether it is shown, and on the chosen
    // terrain, which decides its selection.
    if (change.has(SettingsChange::tool | SettingsChange::terrain)) showTerrains();
    if (change.has(SettingsChange::tileMode)) {
        const int mode = settings_.tileMode();
        // The selection is set only when it differs, so a change that came from this very choice
        // is not written back.
        if (tileModeChoice->GetSelection() != mode) tileModeChoice->SetSelection(mode);
    }
    // Every settings change redraws the tiles, whatever its kind.
    refreshTiles();
}

void PaletteFrame::OnTileModeChoice(wxCommandEvent& event)
{
    const int mode = tileModeChoice->GetSelection();
    // The choice index is cast straight to TileMode, so the choice's items must keep the enum's
    // order. No selection (-1) stores nothing, and the tiles are just redrawn.
    if (mode >= EditorSettings::tilesSimple && mode <= EditorSettings::tilesComplex)
        settings_.setTileMode(static_cast<EditorSettings::TileMode>(mode));
    else
        refreshTiles();
    event.Skip();
}

void PaletteFrame::showTerrains()
{
    const bool terrainTool = settings_.tool() == EditorSettings::toolTerrain;
    // The controls are shown or hidden only when the panel's visibility must change, so repeated
    // calls leave the layout alone.
    if (terrainPanel->IsShown() != terrainTool) {
        // The tile modes are the pencil's and the bucket's; the terrain panel takes their place.
        terrainPanel->Show(terrainTool);
        tileModeLabel->Show(!terrainTool);
        tileModeChoice->Show(!terrainTool);
        // Leaving the terrain tool releases the new-terrain toggle, so a later return to the tool
        // starts unarmed.
        if (!terrainTool) newTerrainToggle->SetValue(false);
        Layout();
        // The strip keeps its row below the terrain panel: the window grows when it must.
        const wxSize need = GetSizer()->GetMinSize(), have = GetClientSize();
        if (have.y < need.y) {
            SetClientSize(have.x, need.y);
            Layout();
        }
    }
    const Layer* layer = document_.currentLayer();
    wxArrayString names;
    if (layer)
        for (const Terrain& terrain : layer->terrains) names.push_back(terrain.name);
    // This is asked before the placeholder is added, so it sees the real count; a negative answer
    // means no terrain can be chosen.
    const int chosen = settings_.terrainAmong(names.size());
    if (names.empty()) names.push_back(_("No terrain"));
    // Set replaces every item, so it runs only when the list of names actually differs from what
    // the choice holds.
    bool same = terrainChoice->GetCount() == names.size();
    for (size_t i = 0; same && i < names.size(); ++i) same = terrainChoice->GetString(unsigned(i)) == names[i];
    if (!same) terrainChoice->Set(names);
    terrainChoice->Enable(chosen >= 0);
    // With chosen negative, the choice is disabled and shows item 0, which is the placeholder when
    // the layer has no terrain.
    const int shown = std::max(chosen, 0);
    if (terrainChoice->GetSelection() != shown) terrainChoice->SetSelection(shown);
    // Item 0 is Brush and item 1 is Fill, the order PaletteFrameGui gives terrainModeChoice.
    const int mode = settings_.terrainFill() ? 1 : 0;
    if (terrainModeChoice->GetSelection() != mode) terrainModeChoice->SetSelection(mode);
    // Without a current layer there is nothing to add a terrain to, so the toggle is disabled and
    // released.
    newTerrainToggle->Enable(layer != nullptr);
    if (!layer) newTerrainToggle->SetValue(false);
}

void PaletteFrame::OnTerrainChoice(wxCommandEvent& event)
{
    const Layer* layer = document_.currentLayer();
    const int index = terrainChoice->GetSelection();
    // The bounds check keeps the placeholder, and a selection made without a layer, from being
    // stored as a terrain index.
    if (layer && index >= 0 && size_t(index) < layer->terrains.size()) {
        settings_.setTerrain(index);
        // Refresh(false) repaints the canvas without erasing its background first.
        canvas->Refresh(false);
    }
    event.Skip();
}

void PaletteFrame::OnTerrainModeChoice(wxCommandEvent& event)
{
    // Selection 1 is Fill; anything else, including no selection, stores brush mode.
    settings_.setTerrainFill(terrainModeChoice->GetSelection() == 1);
    event.Skip();
}

void PaletteFrame::OnNewTerrainToggle(wxCommandEvent& event)
{
    // Nothing is stored here: the toggle's own value is what pickingTerrainBlock reads. The canvas
    // is only repainted.
    canvas->Refresh(false);
    event.Skip();
}

bool PaletteFrame::pickingTerrainBlock() const
{
    return settings_.tool() == EditorSettings::toolTerrain && newTerrainToggle->GetValue();
}

bool PaletteFrame::pickTerrainBlock(uint32_t firstTile)
{
    // The toggle is released first, so a pick is used once, even when the terrain is refused
    // below.
    newTerrainToggle->SetValue(false);
    Layer* layer = document_.currentLayer();
    if (!layer) return false;
    Terrain terrain;
    const int layout = terrainLayoutChoice->GetSelection();
    // A missing selection (-1) is clamped to 0 before the check. The choice index is taken as the
    // TerrainLayout value, so its items must follow the enum's order. An index that isKnownLayout
    // rejects falls back to flixelAuto.
    terrain.layout = isKnownLayout(uint32_t(std::max(layout, 0))) ? TerrainLayout(layout) : TerrainLayout::flixelAuto;
    terrain.firstTile = firstTile;
    // "Terrain 1", "Terrain 2"...: the first number no terrain of the layer is named with.
    for (size_t n = layer->terrains.size() + 1;; ++n) {
        terrain.name = wxString::Format(_("Terrain %d"), int(n)).ToStdWstring();
        bool taken = false;
        for (const Terrain& other : layer->terrains) taken = taken || other.name == terrain.name;
        if (!taken) break;
    }
    wxString problem;
    // A negative tileCount is treated as 0. On refusal, fitsStrip puts the reason in problem,
    // which is logged as an error.
    if (!terrain.fitsStrip(uint32_t(std::max(layer->tileset.tileCount, 0)), &problem)) {
        wxLogError("%s", problem);
        return false;
    }
    // The terrain is added through documentEdits on the document's edit target, not pushed onto
    // the layer directly; if that fails, nothing is chosen.
    if (!documentEdits::addTerrain(document_.editTarget(), layer, terrain)) return false;
    // The new terrain is taken to be the layer's last, so its index is the size minus one.
    settings_.setTerrain(int(layer->terrains.size()) - 1);
    // The choice is rebuilt so that it lists and selects the new name.
    showTerrains();
    return true;
}
