/*
 * Builds the palette window's controls: a top row with the zoom and tile-mode choices, a terrain
 * panel that starts hidden, an expanding canvas panel, and a bottom panel with the tool-button
 * sizer and a fixed Affect Complex box. Each control's event is bound to a virtual handler
 * declared in the header, so a subclass reacts by overriding rather than binding. Handlers read
 * the item index of each choice as a value, so reordering items changes what they mean.
 */
#include "palette/PaletteFrameGui.h"

#include <wx/wrapsizer.h>

#include "model/Terrain.h"

PaletteFrameGui::PaletteFrameGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    auto* main = new wxBoxSizer(wxVERTICAL);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    zoomLabel = new wxStaticText(this, wxID_ANY, _("Zoom:"));
    top->Add(zoomLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Zoom items are percentages written as text; index 2, "100", is the starting selection.
    const wxString zooms[] = {"25", "50", "100", "200", "300", "400", "500", "800"};
    zoomChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(zooms), zooms);
    zoomChoice->SetSelection(2);
    top->Add(zoomChoice, 0, wxALL, 5);
    tileModeLabel = new wxStaticText(this, wxID_ANY, _("Palette tiles:"));
    top->Add(tileModeLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The derived frame casts this choice's selection straight to a tile mode, so the items must
    // keep the modes' order.
    const wxString modes[] = {_("Simple (1x1)"), _("Random sets (1x1)"), _("Pattern sets (1x1)"), _("Complex")};
    tileModeChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(modes), modes);
    tileModeChoice->SetSelection(0);
    top->Add(tileModeChoice, 0, wxALL, 5);
    main->Add(top, 0, wxEXPAND, 0);

    // A wrap sizer lets the terrain controls flow onto more lines in a narrow frame, which is why
    // the derived frame grows the window after showing the panel.
    terrainPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* terrainRow = new wxWrapSizer(wxHORIZONTAL);
    terrainChoice = new wxChoice(terrainPanel, wxID_ANY);
    terrainChoice->SetToolTip(_("The terrain the Terrain tool paints"));
    terrainRow->Add(terrainChoice, 0, wxALL, 2);
    const wxString terrainModes[] = {_("Brush"), _("Fill")};
    terrainModeChoice = new wxChoice(terrainPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(terrainModes),
                                     terrainModes);
    terrainModeChoice->SetSelection(0);
    terrainRow->Add(terrainModeChoice, 0, wxALL, 2);
    // The index of each of the three layouts is later taken as the TerrainLayout value of a
    // terrain made from a block.
    const wxString layouts[] = {layoutName(TerrainLayout::flixelAuto), layoutName(TerrainLayout::flixelAlt),
                                layoutName(TerrainLayout::blob47)};
    terrainLayoutChoice =
        new wxChoice(terrainPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, WXSIZEOF(layouts), layouts);
    terrainLayoutChoice->SetSelection(0);
    terrainLayoutChoice->SetToolTip(_("The layout of a new terrain's block"));
    terrainRow->Add(terrainLayoutChoice, 0, wxALL, 2);
    newTerrainToggle = new wxToggleButton(terrainPanel, wxID_ANY, _("New terrain from block"));
    newTerrainToggle->SetToolTip(_("Then click the first tile of the block in the strip"));
    terrainRow->Add(newTerrainToggle, 0, wxALL, 2);
    terrainPanel->SetSizer(terrainRow);
    // The panel starts hidden; only the terrain tool shows it, and the tile-mode controls are
    // hidden in its place.
    terrainPanel->Hide();
    main->Add(terrainPanel, 0, wxEXPAND, 0);

    canvasPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    // Only the canvas panel has proportion 1, so any extra height goes to the tile strip.
    main->Add(canvasPanel, 1, wxEXPAND, 0);

    bottomPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    // The sizer starts empty; the derived frame adds the tool buttons to it.
    toolSizer = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(toolSizer, 0, wxALIGN_CENTER_VERTICAL, 0);
    affectComplexCheck = new wxCheckBox(bottomPanel, wxID_ANY, _("Affect Complex"));
    affectComplexCheck->SetValue(true);
    // The box is checked and disabled, so it shows a fixed state that cannot be changed.
    affectComplexCheck->Enable(false);
    bottom->Add(affectComplexCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bottomPanel->SetSizer(bottom);
    main->Add(bottomPanel, 0, wxEXPAND, 0);

    SetSizer(main);
    Layout();

    // Binding the close event to the virtual OnClose lets a subclass veto closing the window.
    Bind(wxEVT_CLOSE_WINDOW, &PaletteFrameGui::OnClose, this);
    zoomChoice->Bind(wxEVT_CHOICE, &PaletteFrameGui::OnZoomChoice, this);
    tileModeChoice->Bind(wxEVT_CHOICE, &PaletteFrameGui::OnTileModeChoice, this);
    terrainChoice->Bind(wxEVT_CHOICE, &PaletteFrameGui::OnTerrainChoice, this);
    terrainModeChoice->Bind(wxEVT_CHOICE, &PaletteFrameGui::OnTerrainModeChoice, this);
    newTerrainToggle->Bind(wxEVT_TOGGLEBUTTON, &PaletteFrameGui::OnNewTerrainToggle, this);
}
