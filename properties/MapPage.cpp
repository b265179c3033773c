/*
 * Edits the map-wide settings: name, base width and height, base tileset and background colour,
 * which fill copies from the document into the controls. Nothing changes until Apply. Apply checks
 * the input, may ask about large sizes, then builds a changed copy of the map settings and hands
 * it to documentEdits in one call. A separate bounds label is rewritten on every UI update from
 * the layer list's pixel bounds.
 */
#include "properties/MapPage.h"

#include <wx/log.h>
#include <wx/sizer.h>

#include "document/Document.h"
#include "history/DocumentEdits.h"
#include "properties/PageLayout.h"

using namespace pageLayout;

MapPage::MapPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    build();
    mapApplyButton->Bind(wxEVT_BUTTON, &MapPage::OnMapApplyChanges, this);
    mapBoundsText->Bind(wxEVT_UPDATE_UI, &MapPage::OnMapBoundsUpdateUI, this);
}

void MapPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* generalBox = group(this, wxVERTICAL, _("General"));
    wxWindow* gb = generalBox->GetStaticBox();
    auto* form = formSizer();
    mapNameText = new wxTextCtrl(gb, wxID_ANY, wxEmptyString);
    addRow(form, gb, _("Name"), mapNameText);
    // Base sizes are limited to 1 to 10000 tiles. They start at 40 by 20 until fill shows the
    // document's values.
    mapBaseWidthSpin = spin(gb, 1, 10000, 40);
    addRow(form, gb, _("Base width"), mapBaseWidthSpin);
    mapBaseHeightSpin = spin(gb, 1, 10000, 20);
    addRow(form, gb, _("Base height"), mapBaseHeightSpin);
    // With the text control the picker shows and keeps a path whose file is missing here.
    mapBaseTilesetPicker = new wxFilePickerCtrl(gb, wxID_ANY, wxEmptyString, _("Select an image"), imageWildcard(),
                                                wxDefaultPosition, wxDefaultSize,
                                                wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    addRow(form, gb, _("Base tileset image"), mapBaseTilesetPicker);
    mapBgColourPicker = new wxColourPickerCtrl(gb, wxID_ANY, *wxWHITE);
    addRow(form, gb, _("Background color"), mapBgColourPicker);
    generalBox->Add(form, 0, wxEXPAND | wxALL, 5);
    mapApplyButton = new wxButton(gb, wxID_ANY, _("Apply Changes"));
    generalBox->Add(mapApplyButton, 0, wxALIGN_RIGHT | wxALL, 5);
    sizer->Add(generalBox, 0, wxEXPAND | wxALL, 5);

    auto* infoBox = group(this, wxVERTICAL, _("Info"));
    // Placeholder text; OnMapBoundsUpdateUI replaces it with the real numbers.
    mapBoundsText = label(infoBox->GetStaticBox(), _("Bounds (px): (minX;minY)-(maxX;maxY)"));
    infoBox->Add(mapBoundsText, 0, wxEXPAND | wxALL, 5);
    sizer->Add(infoBox, 0, wxEXPAND | wxALL, 5);

    mapHelp = helpLabel(
        this, _("In this tab you can\n* Configure general map options (background color).\n"
                "* Configure layer base options, so that new layers can default to this values.\n\n"
                "Setting the \"Base tileset image\" field is mandatory to add new layers.\n\n"
                "NOTE: Take care when naming the map as names will be used for code generation and file creation.\n"
                "Spaces are automatically removed, so don't worry about them.\n"));
    sizer->Add(mapHelp, 0, wxALL, 5);
    finish(sizer);
}

void MapPage::fill()
{
    const MapSettings& map = document_.map().map;
    mapBaseWidthSpin->SetValue(map.baseWidth);
    mapBaseHeightSpin->SetValue(map.baseHeight);
    mapBaseTilesetPicker->SetPath(map.baseTileset.path);
    mapBgColourPicker->SetColour(wxColour(map.bgColor.r, map.bgColor.g, map.bgColor.b));
    // ChangeValue, unlike SetValue, sends no text-changed event, so filling the field does not
    // look like an edit.
    mapNameText->ChangeValue(map.name);
}

void MapPage::OnMapApplyChanges(wxCommandEvent& event)
{
    event.Skip();
    const wxString name = mapNameText->GetValue();
    // An empty name stops the whole apply; nothing else is checked or changed.
    if (name.empty()) {
        wxLogWarning(_("Map name can not be empty.\n"));
        return;
    }
    const int width = mapBaseWidthSpin->GetValue();
    const int height = mapBaseHeightSpin->GetValue();
    // Refused before anything is asked.
    const MapSettings& now = document_.map().map;
    // Only a changed size is checked, so an unchanged base size that baseSizeFits would refuse
    // does not block renaming or other edits.
    if ((width != now.baseWidth || height != now.baseHeight) && !documentEdits::baseSizeFits(width, height)) return;
    wxString warnings;
    // Sizes above 300 only warn: a size of 400 by 20 gives one line about the width, and the user
    // may still confirm and apply it.
    if (width > 300) warnings += wxString::Format(_("* Width of %d tiles seems too much.\n"), width);
    if (height > 300) warnings += wxString::Format(_("* Height of %d tiles seems too much.\n"), height);
    if (!warnings.empty() && !confirmWarnings(warnings)) return;

    // Starting from a copy of the current settings keeps every field this page does not edit.
    MapSettings map = document_.map().map;
    map.name = name.ToStdWstring();
    map.baseWidth = width;
    map.baseHeight = height;
    map.baseTileset.set(mapBaseTilesetPicker->GetPath().ToStdWstring(), document_.baseDirectory());
    const wxColour colour = mapBgColourPicker->GetColour();
    map.bgColor.r = colour.Red();
    map.bgColor.g = colour.Green();
    map.bgColor.b = colour.Blue();
    // The document's import/export settings go along with the new map settings.
    documentEdits::applyMapSettings(document_.editTarget(), map, document_.map().importExport);
}

void MapPage::OnMapBoundsUpdateUI(wxUpdateUIEvent& event)
{
    const LayerList& list = document_.map().layerList;
    // The last pixel is inclusive: with minPxX -16 and pxWidth 64, maxX shows as 47.
    event.SetText(_("Bounds (px): ") + wxString::Format("(%d;%d)-(%d;%d)", list.minPxX, list.minPxY,
                                                         list.minPxX + list.pxWidth - 1,
                                                         list.minPxY + list.pxHeight - 1));
}
