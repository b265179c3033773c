/*
 * Builds the properties window as a list book of nine vertically scrolling pages, each laid out
 * from small helpers that make spin controls, labels, titled group boxes and two-column forms. The
 * constructor creates every page first, then fills each one through its build function, which
 * stores the controls in members and gives the page a sizer. Once all pages have sizers, fitPages
 * sets the notebook's minimum size from the widest page, and resizing the frame or changing page
 * schedules one deferred re-layout of all pages. connectEvents runs last because it binds events
 * on every member control the build functions made.
 */
#include "properties/PropertiesFrameGui.h"

#include <algorithm>

#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>

#include "app/Fonts.h"
#include "properties/GroupBox.h"

namespace {

// Arrow keys step the value as well as the spin buttons; the value stays within min..max and
// starts at initial.
wxSpinCtrl* spin(wxWindow* parent, int min, int max, int initial)
{
    return new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, min,
                          max, initial);
}

wxStaticText* label(wxWindow* parent, const wxString& text)
{
    return new wxStaticText(parent, wxID_ANY, text);
}

// The orange " Hover for help " label whose tool tip is the page's help text.
wxStaticText* helpLabel(wxWindow* parent, const wxString& help)
{
    auto* text = new wxStaticText(parent, wxID_ANY, _(" Hover for help "));
    // Bound to wxEVT_UPDATE_UI nowhere: the label is static and only its tool tip carries the
    // help, so the visible text stays one short line however long the help is.
    text->SetFont(faceOrFamilyFont(10, "Tahoma", wxFONTFAMILY_DEFAULT));
    text->SetForegroundColour(wxColour(255, 128, 64));
    text->SetBackgroundColour(*wxWHITE);
    text->SetToolTip(help);
    return text;
}

wxFont courierFont()
{
    // Used for the code labels and the code box on the custom page, so the text typed lines up
    // with the function head shown above it.
    return faceOrFamilyFont(8, "Courier", wxFONTFAMILY_TELETYPE);
}

wxString imageWildcard()
{
    // GetImageExtWildcard gives a "(*.ext;...)|*.ext;..." pair built from the image handlers that
    // are loaded, so the description is joined directly in front of it.
    return _("All image files") + wxImage::GetImageExtWildcard();
}

// A group of controls in a box with a title.
wxStaticBoxSizer* group(wxWindow* parent, int orient, const wxString& title)
{
    // Controls shown in a group must be children of the sizer's GetStaticBox(), which is why each
    // build function takes that window before making the group's controls.
    return new wxStaticBoxSizer(new GroupBox(parent, title), orient);
}

wxFlexGridSizer* formSizer(int columns = 2)
{
    // Four pixels between rows and six between columns; column 1 grows, so controls stretch across
    // the page while captions in column 0 keep their width.
    auto* grid = new wxFlexGridSizer(columns, 4, 6);
    grid->AddGrowableCol(1);
    return grid;
}

void addRow(wxFlexGridSizer* grid, wxWindow* parent, const wxString& caption, wxWindow* control)
{
    // The caption is made as a child of parent, which must be the same window the control was made
    // in.
    grid->Add(label(parent, caption), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(control, 0, wxEXPAND);
}

void finishPage(wxScrolledWindow* page, wxSizer* sizer)
{
    // FitInside sets the page's virtual size from the sizer's minimum, so the page scrolls when it
    // is taller than the window; without it no scroll bar would appear.
    page->SetSizer(sizer);
    page->FitInside();
}

wxGrid* valueGrid(wxWindow* parent, const wxString& nameLabel, const wxString& valueLabel)
{
    // Ten rows of two 100-pixel columns in a 150-pixel-tall grid; a row label size of 0 hides the
    // row numbers, leaving only the two titled columns.
    auto* grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxSize(-1, 150));
    grid->CreateGrid(10, 2);
    grid->SetColLabelValue(0, nameLabel);
    grid->SetColLabelValue(1, valueLabel);
    grid->SetColSize(0, 100);
    grid->SetColSize(1, 100);
    grid->SetRowLabelSize(0);
    grid->EnableEditing(true);
    return grid;
}

}  // namespace

PropertiesFrameGui::PropertiesFrameGui(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, id, title, pos, size, style)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // A notebook's tabs along the top show four of the nine pages at the window's width, and
    // GTK turns tabs down the side on end: a list of the titles instead.
    notebook = new wxListbook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLB_LEFT);
    // The identifier passes straight to the page, so pages made with wxID_ANY get one chosen by
    // wxWidgets rather than a fixed ID_PAGE_ value.
    auto page = [this](int pageId, const wxString& title) {
        // Pages scroll vertically only: the window is as wide as the widest page (fitPages).
        auto* panel = new wxScrolledWindow(notebook, pageId, wxDefaultPosition, wxDefaultSize,
                                           wxTAB_TRAVERSAL | wxVSCROLL);
        // A horizontal rate of 0 gives no horizontal scroll step, and each vertical step moves 5
        // pixels.
        panel->SetScrollRate(0, 5);
        notebook->AddPage(panel, title);
        return panel;
    };
    // The titles appear in the list in the order of these calls.
    pageScreen = page(ID_PAGE_SCREEN, _("Screen"));
    pageMap = page(ID_PAGE_MAP, _("Map"));
    pageLayers = page(ID_PAGE_LAYERS, _("Layers"));
    pageLayerOptions = page(ID_PAGE_LAYER_OPTIONS, _("Layer options"));
    pageLayerModifications = page(wxID_ANY, _("Layer modifications"));
    pageLayerVisibility = page(wxID_ANY, _("Layer visibility"));
    pageImportExport = page(ID_PAGE_IMPORT_EXPORT, _("Import/Export"));
    pageSprites = page(ID_PAGE_SPRITES, _("Sprites"));
    pageCustom = page(ID_PAGE_CUSTOM, _("Custom stuff"));

    // Every build function runs after all pages exist and before fitPages, which reads each page's
    // sizer and would fail on a page still without one.
    buildScreenPage();
    buildMapPage();
    buildLayersPage();
    buildLayerOptionsPage();
    buildLayerModificationsPage();
    buildLayerVisibilityPage();
    buildImportExportPage();
    buildSpritesPage();
    buildCustomPage();

    // Proportion 1 with wxEXPAND lets the notebook take all of the frame's room.
    sizer->Add(notebook, 1, wxEXPAND, 0);
    SetSizer(sizer);
    // The minimum size is set before the first Layout so that the first layout already uses it.
    fitPages();
    Layout();
    // Skip lets the frame's own size handling lay out its sizer before the deferred refit runs.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        refitPagesLater();
    });
    notebook->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        // Skip lets other handlers of this event, such as OnPageChanged bound in connectEvents,
        // run as well.
        event.Skip();
        refitPagesLater();
    });

    // Runs last: every control it binds must already have been made by the build functions.
    connectEvents();
}

void PropertiesFrameGui::fitPages()
{
    // Shorter pages would leave too little room to scroll through the others.
    const int shortestPage = 200;
    // The widest page sizer's minimum width wins; for example pages of 280, 320 and 300 pixels
    // give 320.
    int width = 0;
    for (size_t i = 0; i < notebook->GetPageCount(); ++i)
        width = std::max(width, notebook->GetPage(i)->GetSizer()->GetMinSize().x);
    // Room for the vertical scroll bar.
    width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, notebook);
    // CalcSizeFromPage adds the room taken by the list of titles, so the minimum covers the page
    // area plus the list; with 320 pixels and a 15-pixel scroll bar the page area asked for is 335
    // by 200.
    notebook->SetMinSize(notebook->CalcSizeFromPage(wxSize(width, shortestPage)));
}

void PropertiesFrameGui::refitPagesLater()
{
    // A page's scroll bar comes or goes after the page is laid out, and changes the room left
    // for the controls: laid out again once that has happened, the page does not keep the
    // width it had before.
    if (refitPending_) return;
    // The flag collapses a burst of size and page events into a single queued refit.
    refitPending_ = true;
    CallAfter([this] {
        refitPending_ = false;
        // The flag is cleared before the refit so that a size event caused by it can queue another
        // one; every page is refitted, not only the shown one, since all share the notebook's
        // size.
        for (size_t i = 0; i < notebook->GetPageCount(); ++i)
            static_cast<wxScrolledWindow*>(notebook->GetPage(i))->FitInside();
    });
}

void PropertiesFrameGui::buildScreenPage()
{
    wxScrolledWindow* p = pageScreen;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* screenBox = group(p, wxVERTICAL, _("Screen"));
    wxWindow* sb = screenBox->GetStaticBox();
    auto* form = formSizer();
    // Width and height range over 2..10000 pixels and start at 320 by 240.
    screenWidthSpin = spin(sb, 2, 10000, 320);
    addRow(form, sb, _("Non-zoomed width (px)"), screenWidthSpin);
    screenHeightSpin = spin(sb, 2, 10000, 240);
    addRow(form, sb, _("Non-zoomed height (px)"), screenHeightSpin);
    screenBox->Add(form, 0, wxEXPAND | wxALL, 5);
    screenNote = label(sb, _("These values are necessary to test the parallaxing.\nRemember to take into account the "
                             "Flixel zooming,\nto achieve results similar to in-game."));
    screenBox->Add(screenNote, 0, wxALL, 5);
    sizer->Add(screenBox, 0, wxEXPAND | wxALL, 5);

    auto* testBox = group(p, wxVERTICAL, _("Test parallaxing (\"2.5D / Pseudo-3D\")"));
    wxWindow* tb = testBox->GetStaticBox();
    auto* sliders = formSizer();
    // Both sliders run over 0..100 and start at 0.
    parallaxXSlider = new wxSlider(tb, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    addRow(sliders, tb, _("X"), parallaxXSlider);
    parallaxYSlider = new wxSlider(tb, wxID_ANY, 0, 0, 100, wxDefaultPosition, wxDefaultSize, wxSL_HORIZONTAL);
    addRow(sliders, tb, _("Y"), parallaxYSlider);
    testBox->Add(sliders, 0, wxEXPAND | wxALL, 5);
    auto* radios = new wxBoxSizer(wxHORIZONTAL);
    // wxRB_GROUP on the first button starts a group, so the three buttons are mutually exclusive
    // and independent of any other radio buttons on other pages.
    parallaxDisableRadio = new wxRadioButton(tb, wxID_ANY, _("Disable"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    parallaxEnableRadio = new wxRadioButton(tb, wxID_ANY, _("Enable"));
    parallaxFollowRadio = new wxRadioButton(tb, wxID_ANY, _("Follow mouse cursor"));
    // Disable is the starting choice, so parallaxing is off until the user changes it.
    parallaxDisableRadio->SetValue(true);
    for (wxRadioButton* r : {parallaxDisableRadio, parallaxEnableRadio, parallaxFollowRadio})
        radios->Add(r, 0, wxALL, 3);
    testBox->Add(radios, 0, wxALL, 2);
    sizer->Add(testBox, 0, wxEXPAND | wxALL, 5);

    screenHelp = helpLabel(
        p, _("In this tab you can\n* Set the game's screen resolution\n* Test parallaxing with sliders.\n"
             "   These change the visualization of the map according\n"
             "       the parallaxing information on all layers, as if you were the player.\n"
             "   The position's value range is the same as the \"bounds\"\n       information below.\n"
             "   You can disable parallaxing at any time. This assures you\n"
             "   you can see everything that's editable."));
    sizer->Add(screenHelp, 0, wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildMapPage()
{
    wxScrolledWindow* p = pageMap;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* generalBox = group(p, wxVERTICAL, _("General"));
    wxWindow* gb = generalBox->GetStaticBox();
    auto* form = formSizer();
    mapNameText = new wxTextCtrl(gb, wxID_ANY, wxEmptyString);
    addRow(form, gb, _("Name"), mapNameText);
    // Base width and height range over 1..10000 and start at 40 by 20, the same starting values as
    // the width and height on the layer options page.
    mapBaseWidthSpin = spin(gb, 1, 10000, 40);
    addRow(form, gb, _("Base width"), mapBaseWidthSpin);
    mapBaseHeightSpin = spin(gb, 1, 10000, 20);
    addRow(form, gb, _("Base height"), mapBaseHeightSpin);
    // With the text control the picker shows and keeps a path whose file is missing here.
    mapBaseTilesetPicker = new wxFilePickerCtrl(gb, wxID_ANY, wxEmptyString, _("Select an image"), imageWildcard(),
                                                wxDefaultPosition, wxDefaultSize,
                                                wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    addRow(form, gb, _("Base tileset image"), mapBaseTilesetPicker);
    // White is shown until the page is filled from the document.
    mapBgColourPicker = new wxColourPickerCtrl(gb, wxID_ANY, *wxWHITE);
    addRow(form, gb, _("Background color"), mapBgColourPicker);
    generalBox->Add(form, 0, wxEXPAND | wxALL, 5);
    // The general fields are only acted on through this button's handler, OnMapApplyChanges.
    mapApplyButton = new wxButton(gb, wxID_ANY, _("Apply Changes"));
    generalBox->Add(mapApplyButton, 0, wxALIGN_RIGHT | wxALL, 5);
    sizer->Add(generalBox, 0, wxEXPAND | wxALL, 5);

    auto* infoBox = group(p, wxVERTICAL, _("Info"));
    // The text is a placeholder; OnMapBoundsUpdateUI, bound to this label in connectEvents, runs
    // during idle update-UI processing.
    mapBoundsText = label(infoBox->GetStaticBox(), _("Bounds (px): (minX;minY)-(maxX;maxY)"));
    infoBox->Add(mapBoundsText, 0, wxEXPAND | wxALL, 5);
    sizer->Add(infoBox, 0, wxEXPAND | wxALL, 5);

    mapHelp = helpLabel(
        p, _("In this tab you can\n* Configure general map options (background color).\n"
             "* Configure layer base options, so that new layers can default to this values.\n\n"
             "Setting the \"Base tileset image\" field is mandatory to add new layers.\n\n"
             "NOTE: Take care when naming the map as names will be used for code generation and file creation.\n"
             "Spaces are automatically removed, so don't worry about them.\n"));
    sizer->Add(mapHelp, 0, wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildLayersPage()
{
    wxScrolledWindow* p = pageLayers;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* listBox = group(p, wxVERTICAL, _("Layer list"));
    wxWindow* lb = listBox->GetStaticBox();
    // A fixed width: the list's own best width follows its last column, which fills the list.
    layerList = new wxListCtrl(lb, wxID_ANY, wxDefaultPosition, wxSize(180, 180), wxLC_REPORT | wxLC_SINGLE_SEL);
    // Proportion 1 lets the list take the group's spare height.
    listBox->Add(layerList, 1, wxEXPAND | wxALL, 5);
    // Three columns with 4-pixel gaps: the seven buttons fill rows of 3, 3 and 1.
    auto* buttons = new wxGridSizer(3, 4, 4);
    auto button = [lb](const wxString& text) {
        // wxBU_EXACTFIT makes each button only as wide as its text, so three fit across the
        // fixed-width list.
        return new wxButton(lb, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    };
    // A toggle button rather than a plain one, so it shows whether the current layer is hidden.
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
    // Proportion 1 here and on the list lets the layer list grow with the page's height.
    sizer->Add(listBox, 1, wxEXPAND | wxALL, 5);

    layersHelp = helpLabel(p, _("In this tab you can add, remove and reorder layers.\n"
                                "The top layer is the nearest to you and the bottom layer is the farthest away "
                                "from you.\n\n\"Attrib.\" column reference:\nH: Hidden\nM: Main layer\n"));
    sizer->Add(layersHelp, 0, wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildLayerOptionsPage()
{
    wxScrolledWindow* p = pageLayerOptions;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* specificBox = group(p, wxVERTICAL, _("Specific"));
    wxWindow* sb = specificBox->GetStaticBox();
    auto* form = formSizer();
    // Each size suggestion sits under its spin control.
    auto sized = [&](const wxString& caption, wxSpinCtrl* control, wxStaticText* suggestion) {
        addRow(form, sb, caption, control);
        // The empty cell fills the caption column, so the suggestion lands in column 1 right under
        // its spin control: a row of Width and its spin, then a row of nothing and the suggestion.
        form->AddSpacer(0);
        form->Add(suggestion, 0, wxALIGN_CENTER_VERTICAL);
    };
    lyrOptNameText = new wxTextCtrl(sb, wxID_ANY, wxEmptyString);
    addRow(form, sb, _("Name"), lyrOptNameText);
    lyrOptTilesetPicker = new wxFilePickerCtrl(sb, wxID_ANY, wxEmptyString, _("Select an image"), imageWildcard(),
                                               wxDefaultPosition, wxDefaultSize,
                                               wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    addRow(form, sb, _("Tileset"), lyrOptTilesetPicker);
    // First collidable index starts at 1 and first visible index at 0, both within 0..1000.
    lyrOptFirstCollidableSpin = spin(sb, 0, 1000, 1);
    addRow(form, sb, _("First collidable tile index"), lyrOptFirstCollidableSpin);
    lyrOptFirstVisibleSpin = spin(sb, 0, 1000, 0);
    addRow(form, sb, _("First visible tile index"), lyrOptFirstVisibleSpin);
    lyrOptWidthSpin = spin(sb, 1, 10000, 40);
    // The "__" text is a placeholder; OnLyrOptSuggestionUpdateUI is bound to both suggestion
    // labels in connectEvents.
    lyrOptWidthSuggestion = label(sb, _("(Sug. __ for parallaxing)"));
    sized(_("Width"), lyrOptWidthSpin, lyrOptWidthSuggestion);
    lyrOptHeightSpin = spin(sb, 1, 10000, 20);
    lyrOptHeightSuggestion = label(sb, _("(Sug. __ for parallaxing)"));
    sized(_("Height"), lyrOptHeightSpin, lyrOptHeightSuggestion);
    specificBox->Add(form, 0, wxEXPAND | wxALL, 5);
    lyrOptMainCheck = new wxCheckBox(sb, wxID_ANY, _("Main layer"));
    specificBox->Add(lyrOptMainCheck, 0, wxALL, 5);
    sizer->Add(specificBox, 0, wxEXPAND | wxALL, 5);

    auto* parallaxBox = group(p, wxVERTICAL, _("Parallaxing (\"2.5D / Pseudo-3D\")"));
    wxWindow* pb = parallaxBox->GetStaticBox();
    // Three columns: a caption, then the X control, then the Y control, for each of the two rows.
    auto* pairs = new wxFlexGridSizer(3, 4, 6);
    lyrOptOffsetXSpin = spin(pb, -10000, 10000, 0);
    lyrOptOffsetYSpin = spin(pb, -10000, 10000, 0);
    pairs->Add(label(pb, _("Offset (px)")), 0, wxALIGN_CENTER_VERTICAL);
    pairs->Add(lyrOptOffsetXSpin, 0, wxEXPAND);
    pairs->Add(lyrOptOffsetYSpin, 0, wxEXPAND);
    // Scroll factors are percentages from 0 to 1000, starting at 100.
    lyrOptScrollXSpin = spin(pb, 0, 1000, 100);
    lyrOptScrollYSpin = spin(pb, 0, 1000, 100);
    pairs->Add(label(pb, _("Scroll factor (%)")), 0, wxALIGN_CENTER_VERTICAL);
    pairs->Add(lyrOptScrollXSpin, 0, wxEXPAND);
    pairs->Add(lyrOptScrollYSpin, 0, wxEXPAND);
    // Without wxEXPAND the pairs keep their natural width instead of stretching across the box.
    parallaxBox->Add(pairs, 0, wxALL, 5);
    lyrOptScrollNote = label(pb, _("    0%: Don't move (farthest)\n100%: Follow player\n200%: Faster than player (nearer)"));
    parallaxBox->Add(lyrOptScrollNote, 0, wxALL, 5);
    sizer->Add(parallaxBox, 0, wxEXPAND | wxALL, 5);

    // The button is made on the page itself, not in a group, and sits right-aligned under both
    // groups.
    lyrOptApplyButton = new wxButton(p, wxID_ANY, _("Apply Changes"));
    sizer->Add(lyrOptApplyButton, 0, wxALIGN_RIGHT | wxALL, 5);

    layerOptionsHelp = helpLabel(
        p, _("In this tab you can:\n* Change specific layer properties.\n  - Name: The layer name.\n"
             "  - Tileset: The image to use for the tiles on this layer.\n"
             "  - First collidable index: Defines the subset of tiles to collide with.\n"
             "  - First visible index: Defines the subset of tiles to be drawn.\n  - Etc.\n"
             "* Configure parallaxing.\n  - Offset pixels for the layer (layer initial position)\n"
             "  - Scroll factor to move relative to the sprite being followed.\n\n"
             "NOTE: Take care when naming layers as names will be used for\ncode generation and file creation.\n"
             "Spaces are automatically removed, so don't worry about them.\n\n"
             "The suggested width/height for parallaxing depends on the Main Layer."));
    sizer->Add(layerOptionsHelp, 0, wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildLayerModificationsPage()
{
    wxScrolledWindow* p = pageLayerModifications;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* moveBox = group(p, wxVERTICAL, _("Layer tile movement"));
    wxWindow* mb = moveBox->GetStaticBox();
    auto* moveForm = formSizer();
    // Tile moves range from -1000 to 1000 in each direction and start at 0.
    lyrModMoveXSpin = spin(mb, -1000, 1000, 0);
    addRow(moveForm, mb, _("Move tiles X"), lyrModMoveXSpin);
    lyrModMoveYSpin = spin(mb, -1000, 1000, 0);
    addRow(moveForm, mb, _("Move tiles Y"), lyrModMoveYSpin);
    moveBox->Add(moveForm, 0, wxEXPAND | wxALL, 5);
    sizer->Add(moveBox, 0, wxEXPAND | wxALL, 5);

    auto* replaceBox = group(p, wxVERTICAL, _("Tile replacement"));
    wxWindow* rb = replaceBox->GetStaticBox();
    auto* replaceForm = formSizer();
    // Both tile indices range over 0..1000 and start at 0.
    lyrModReplaceSpin = spin(rb, 0, 1000, 0);
    addRow(replaceForm, rb, _("Replace all tiles of index"), lyrModReplaceSpin);
    lyrModReplaceWithSpin = spin(rb, 0, 1000, 0);
    addRow(replaceForm, rb, _("for tiles of index"), lyrModReplaceWithSpin);
    replaceBox->Add(replaceForm, 0, wxEXPAND | wxALL, 5);
    sizer->Add(replaceBox, 0, wxEXPAND | wxALL, 5);

    // Unchecked by default, so the modification applies to one layer unless the user opts in.
    lyrModAllLayersCheck = new wxCheckBox(p, wxID_ANY, _("Apply to all layers (not recommended)"));
    sizer->Add(lyrModAllLayersCheck, 0, wxALL, 5);
    lyrModApplyButton = new wxButton(p, wxID_ANY, _("Apply changes"));
    sizer->Add(lyrModApplyButton, 0, wxALIGN_RIGHT | wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildLayerVisibilityPage()
{
    wxScrolledWindow* p = pageLayerVisibility;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    sizer->Add(label(p, _("Hide non-collidable tiles:")), 0, wxALL, 5);
    // Each of the two sets starts with wxRB_GROUP, so a choice in one set does not clear the
    // other.
    hideNonCollidableNeverRadio = new wxRadioButton(p, wxID_ANY, _("Never"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    hideNonCollidableCurrentRadio = new wxRadioButton(p, wxID_ANY, _("Current layer"));
    hideNonCollidableAlwaysRadio = new wxRadioButton(p, wxID_ANY, _("Always"));
    hideNonCollidableNeverRadio->SetValue(true);
    for (wxRadioButton* r : {hideNonCollidableNeverRadio, hideNonCollidableCurrentRadio, hideNonCollidableAlwaysRadio})
        sizer->Add(r, 0, wxLEFT | wxBOTTOM, 5);

    sizer->Add(label(p, _("Hide layers:")), 0, wxALL, 5);
    hideLayersAboveRadio = new wxRadioButton(p, wxID_ANY, _("All above current"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    hideLayersExceptRadio = new wxRadioButton(p, wxID_ANY, _("All except current"));
    hideLayersManualRadio = new wxRadioButton(p, wxID_ANY, _("Only manually"));
    // The second set starts on Only manually, the first on Never.
    hideLayersManualRadio->SetValue(true);
    for (wxRadioButton* r : {hideLayersAboveRadio, hideLayersExceptRadio, hideLayersManualRadio})
        sizer->Add(r, 0, wxLEFT | wxBOTTOM, 5);

    sizer->Add(label(p, _("\nThese options only apply to the editor,\nnot the game.")), 0, wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildImportExportPage()
{
    wxScrolledWindow* p = pageImportExport;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* mapBox = group(p, wxVERTICAL, _("Whole Map"));
    wxWindow* mb = mapBox->GetStaticBox();
    auto* form = formSizer();
    // With the text control a folder that does not exist yet is shown and kept.
    csvDirPicker = new wxDirPickerCtrl(mb, wxID_ANY, wxEmptyString, _("Select a folder"), wxDefaultPosition,
                                       wxDefaultSize, wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    addRow(form, mb, _("CSV out dir."), csvDirPicker);
    as3DirPicker = new wxDirPickerCtrl(mb, wxID_ANY, wxEmptyString, _("Select a folder"), wxDefaultPosition,
                                       wxDefaultSize, wxDIRP_DIR_MUST_EXIST | wxDIRP_USE_TEXTCTRL);
    addRow(form, mb, _("AS3 out dir"), as3DirPicker);
    packageText = new wxTextCtrl(mb, wxID_ANY, wxEmptyString);
    addRow(form, mb, _("Package"), packageText);
    // Built by hand rather than with addRow, because column 1 holds a sizer with the check box and
    // the class name, not a single window.
    form->Add(label(mb, _("Use base map class")), 0, wxALIGN_CENTER_VERTICAL);
    auto* baseRow = new wxBoxSizer(wxHORIZONTAL);
    useBaseClassCheck = new wxCheckBox(mb, wxID_ANY, wxEmptyString);
    // Checked by default; OnUseBaseClass writes its state into the map's import/export settings.
    useBaseClassCheck->SetValue(true);
    baseRow->Add(useBaseClassCheck, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    baseClassNameText = new wxTextCtrl(mb, wxID_ANY, "MapBase");
    // The base class name and both filename formats are shown but disabled, so they cannot be
    // edited here.
    baseClassNameText->Enable(false);
    baseRow->Add(baseClassNameText, 1, wxEXPAND);
    form->Add(baseRow, 0, wxEXPAND);
    csvFilenameFormatText = new wxTextCtrl(mb, wxID_ANY, "MapCSV_%MAP%_%LAYER%");
    csvFilenameFormatText->Enable(false);
    addRow(form, mb, _("CSV Filename format"), csvFilenameFormatText);
    as3FilenameFormatText = new wxTextCtrl(mb, wxID_ANY, "Map%LAYER%");
    as3FilenameFormatText->Enable(false);
    addRow(form, mb, _("AS3 Filename format"), as3FilenameFormatText);
    mapBox->Add(form, 0, wxEXPAND | wxALL, 5);
    auto* exportRow = new wxBoxSizer(wxHORIZONTAL);
    exportAllButton = new wxButton(mb, wxID_ANY, _("Export all"));
    exportCsvButton = new wxButton(mb, wxID_ANY, _("Export all, but only CSVs"));
    exportRow->Add(exportAllButton, 0, wxRIGHT, 4);
    exportRow->Add(exportCsvButton, 0);
    mapBox->Add(exportRow, 0, wxALL, 5);
    // The line separates the export buttons from the code generation row.
    mapBox->Add(new wxStaticLine(mb, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    auto* codeRow = new wxBoxSizer(wxHORIZONTAL);
    codeRow->Add(label(mb, _("Tileset addition code")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    // The label carries its own line break, so the button is two lines tall.
    generateCodeButton = new wxButton(mb, wxID_ANY, _("Generate code for FlxState\nand copy to clipboard"));
    codeRow->Add(generateCodeButton, 0);
    mapBox->Add(codeRow, 0, wxALL, 5);
    sizer->Add(mapBox, 0, wxEXPAND | wxALL, 5);

    auto* layerBox = group(p, wxVERTICAL, _("Layer"));
    wxWindow* lb = layerBox->GetStaticBox();
    layerBox->Add(label(lb, _("Input CSV layer")), 0, wxALL, 3);
    importCsvButton = new wxButton(lb, wxID_ANY, _("Import CSV file to the current layer"));
    layerBox->Add(importCsvButton, 0, wxEXPAND | wxALL, 3);
    importCsvAsNewButton = new wxButton(lb, wxID_ANY, _("Import CSV file to a new layer (recommended)"));
    layerBox->Add(importCsvAsNewButton, 0, wxEXPAND | wxALL, 3);
    layerBox->Add(label(lb, _("Output CSV layer")), 0, wxALL, 3);
    exportCsvLayerButton = new wxButton(lb, wxID_ANY, _("Export the current layer to CSV file"));
    layerBox->Add(exportCsvLayerButton, 0, wxEXPAND | wxALL, 3);
    sizer->Add(layerBox, 0, wxEXPAND | wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildSpritesPage()
{
    wxScrolledWindow* p = pageSprites;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    auto* typeBox = group(p, wxVERTICAL, _("Sprite type list"));
    wxWindow* tb = typeBox->GetStaticBox();
    // 100 pixels tall with one selection at a time; the selected type is handled by
    // OnSpriteTypeSelected.
    spriteTypeList = new wxListCtrl(tb, wxID_ANY, wxDefaultPosition, wxSize(-1, 100), wxLC_REPORT | wxLC_SINGLE_SEL);
    typeBox->Add(spriteTypeList, 1, wxEXPAND | wxALL, 5);
    spriteToolNote = label(tb, _("Remember to select the Sprite tool in\nthe palette to add sprites (little guy)"));
    spriteToolNote->SetFont(faceOrFamilyFont(8, "Tahoma", wxFONTFAMILY_DEFAULT).MakeItalic());
    typeBox->Add(spriteToolNote, 0, wxALL, 5);
    auto* typeButtons = new wxBoxSizer(wxHORIZONTAL);
    spriteTypeAddButton = new wxButton(tb, wxID_ANY, _("Add"));
    spriteTypeModifyButton = new wxButton(tb, wxID_ANY, _("Modify"));
    spriteTypeRemoveButton = new wxButton(tb, wxID_ANY, _("Remove"));
    for (wxButton* b : {spriteTypeAddButton, spriteTypeModifyButton, spriteTypeRemoveButton})
        typeButtons->Add(b, 0, wxRIGHT, 4);
    typeBox->Add(typeButtons, 0, wxALL, 5);
    // Proportion 1 on both the type group and the property group splits the page's spare height
    // between them.
    sizer->Add(typeBox, 1, wxEXPAND | wxALL, 5);

    auto* propBox = group(p, wxVERTICAL, _("Per-sprite custom properties (not related to sprite types)"));
    wxWindow* pb = propBox->GetStaticBox();
    // A ten-row name-value grid, the same kind the custom page uses.
    spritePropGrid = valueGrid(pb, _("Prop. Name"), _("Prop. Value"));
    propBox->Add(spritePropGrid, 1, wxEXPAND | wxALL, 5);
    auto* propButtons = new wxBoxSizer(wxHORIZONTAL);
    spritePropClearValuesButton = new wxButton(pb, wxID_ANY, _("Clear values"));
    spritePropClearAllButton = new wxButton(pb, wxID_ANY, _("Clear all"));
    propButtons->Add(spritePropClearValuesButton, 0, wxRIGHT, 4);
    propButtons->Add(spritePropClearAllButton, 0);
    propBox->Add(propButtons, 0, wxALL, 5);
    propBox->Add(label(pb, _("Only properties with name and value are saved.")), 0, wxALL, 5);
    sizer->Add(propBox, 1, wxEXPAND | wxALL, 5);

    alignToGridCheck = new wxCheckBox(p, wxID_ANY, _("Align to grid when adding"));
    sizer->Add(alignToGridCheck, 0, wxALL, 5);
    // One button a row: side by side they would make this the widest page, and the window too
    // wide to stand beside the editor on a 1280-pixel screen with its list of pages.
    auto* spriteButtons = new wxBoxSizer(wxVERTICAL);
    // Placeholders: they stay disabled and do nothing.
    findOverlappingButton = new wxButton(p, wxID_ANY, _("Find overlapping sprites"));
    findOverlappingButton->Enable(false);
    moveToMainLayerButton = new wxButton(p, wxID_ANY, _("Move all sprites to main layer"));
    moveToMainLayerButton->Enable(false);
    exportSpriteTypesButton = new wxButton(p, wxID_ANY, _("Export sprite types"));
    // Unlike the two placeholders above, these two are enabled and bound in connectEvents.
    importSpriteTypesButton = new wxButton(p, wxID_ANY, _("Import sprite types"));
    for (wxButton* b : {findOverlappingButton, moveToMainLayerButton, exportSpriteTypesButton, importSpriteTypesButton})
        spriteButtons->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
    sizer->Add(spriteButtons, 0, wxALL, 5);

    spritesHelp = helpLabel(
        p, _("1st list: Sprite types, this define Sprite classes.\n"
             "The selected sprite on the list is the one selected to paint with the sprite (little guy) tool.\n"
             "\n"
             "2nd grid: Custom property-value grid for the objects to be added.\n"
             "when created this will be called:\n"
             "obj[\"property\"] = value;\n"
             "IMPORTANT: use AS3 syntax, i.e.  Strings between inverted commas (\").\n"
             "\n"
             "3rd section:\n"
             "  Align to grid when adding: Alings the sprite to the center of the tile in   that layer.\n"
             "Export/Import sprite types: Allows you to export the latest version to   import it on other levels "
             "(if you already made them)"));
    sizer->Add(spritesHelp, 0, wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::buildCustomPage()
{
    wxScrolledWindow* p = pageCustom;
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    sizer->Add(label(p, _("Name-value pairs (public var customValues:Array)")), 0, wxALL, 5);
    // Proportion 1 lets the grid take the page's spare height, with the code box below keeping its
    // 80 pixels.
    customValuesGrid = valueGrid(p, _("Name"), _("Value"));
    sizer->Add(customValuesGrid, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // The head and the closing brace framing the code box are plain labels: only the body in
    // between is edited.
    auto* head = label(p, _("override public function \n   customFunction(param:*):* {"));
    head->SetFont(courierFont());
    sizer->Add(head, 0, wxALL, 5);
    // Multi-line so that the body can hold several statements.
    customCodeText = new wxTextCtrl(p, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 80), wxTE_MULTILINE);
    customCodeText->SetFont(courierFont());
    sizer->Add(customCodeText, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* tail = label(p, _("}"));
    tail->SetFont(courierFont());
    sizer->Add(tail, 0, wxALL, 5);

    customHelp = helpLabel(p, _("The function of this tab is to set name-value pairs\n"
                                "for map customization during execution.\n"
                                "\n"
                                "For example, you could set:\n"
                                "Music=MusicLevel1\n"
                                "\n"
                                "And then do something like this in your code:\n"
                                "FlxG.setMusic(Class(getDefinitionByName(map.customValues[\"Music\"])));\n"));
    sizer->Add(customHelp, 0, wxALL, 5);
    finishPage(p, sizer);
}

void PropertiesFrameGui::connectEvents()
{
    // Closing and page changes go to the frame's own handlers, OnClose and OnPageChanged.
    Bind(wxEVT_CLOSE_WINDOW, &PropertiesFrameGui::OnClose, this);
    notebook->Bind(wxEVT_LISTBOOK_PAGE_CHANGED, &PropertiesFrameGui::OnPageChanged, this);

    // "Screen": every kind of slider movement repaints.
    screenWidthSpin->Bind(wxEVT_SPINCTRL, &PropertiesFrameGui::OnScreenSpin, this);
    screenHeightSpin->Bind(wxEVT_SPINCTRL, &PropertiesFrameGui::OnScreenSpin, this);
    // Each of the nine scroll event types is bound to the same handler for both sliders, so
    // dragging, clicking and keys all reach OnParallaxScroll.
    for (wxSlider* slider : {parallaxXSlider, parallaxYSlider}) {
        for (wxEventType type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                                 wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                                 wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            slider->Bind(wxEventTypeTag<wxScrollEvent>(type), &PropertiesFrameGui::OnParallaxScroll, this);
        // Update-UI events run during idle time, so OnParallaxSliderUpdateUI can keep the sliders
        // in step with the current state without an explicit refresh.
        slider->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnParallaxSliderUpdateUI, this);
    }
    for (wxRadioButton* r : {parallaxDisableRadio, parallaxEnableRadio, parallaxFollowRadio})
        r->Bind(wxEVT_RADIOBUTTON, &PropertiesFrameGui::OnParallaxRadio, this);

    // "Map"
    mapApplyButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnMapApplyChanges, this);
    mapBoundsText->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnMapBoundsUpdateUI, this);

    // "Layers"
    layerList->Bind(wxEVT_LIST_ITEM_SELECTED, &PropertiesFrameGui::OnLyrSelected, this);
    lyrHideToggle->Bind(wxEVT_TOGGLEBUTTON, &PropertiesFrameGui::OnLyrToggleHide, this);
    lyrHideRestButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrHideRest, this);
    lyrShowAllButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrShowAll, this);
    // Show all has its own update handler and is left out of the shared one below, as is Add.
    lyrShowAllButton->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnLyrShowAllUpdateUI, this);
    lyrAddButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrAdd, this);
    lyrRemoveButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrRemove, this);
    lyrUpButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrMoveUp, this);
    lyrDownButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrMoveDown, this);
    // These five commands share one update handler, OnLyrCommandUpdateUI.
    for (wxWindow* w : std::initializer_list<wxWindow*>{lyrHideToggle, lyrHideRestButton, lyrRemoveButton,
                                                        lyrUpButton, lyrDownButton})
        w->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnLyrCommandUpdateUI, this);

    // "Layer options", "Layer modifications", "Layer visibility"
    lyrOptApplyButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrOptApplyChanges, this);
    // Both suggestion labels share one update handler.
    lyrOptWidthSuggestion->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnLyrOptSuggestionUpdateUI, this);
    lyrOptHeightSuggestion->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnLyrOptSuggestionUpdateUI, this);
    lyrModApplyButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnLyrModApplyChanges, this);
    // All six visibility radio buttons, from both groups, go to one handler.
    for (wxRadioButton* r : {hideNonCollidableNeverRadio, hideNonCollidableCurrentRadio, hideNonCollidableAlwaysRadio,
                             hideLayersAboveRadio, hideLayersExceptRadio, hideLayersManualRadio})
        r->Bind(wxEVT_RADIOBUTTON, &PropertiesFrameGui::OnLyrVisibilityRadio, this);

    // "Import/Export"
    csvDirPicker->Bind(wxEVT_DIRPICKER_CHANGED, &PropertiesFrameGui::OnExportDirChanged, this);
    as3DirPicker->Bind(wxEVT_DIRPICKER_CHANGED, &PropertiesFrameGui::OnExportDirChanged, this);
    // wxEVT_TEXT arrives on every change to the text, so each keystroke reaches OnPackageChanged.
    packageText->Bind(wxEVT_TEXT, &PropertiesFrameGui::OnPackageChanged, this);
    useBaseClassCheck->Bind(wxEVT_CHECKBOX, &PropertiesFrameGui::OnUseBaseClass, this);
    exportAllButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnMapExportAll, this);
    exportCsvButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnMapExportCSV, this);
    generateCodeButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnGenerateLayerCode, this);
    importCsvButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnImportCSV, this);
    importCsvAsNewButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnImportCSVAsNew, this);
    exportCsvLayerButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnExportCSV, this);
    // Only the current-layer import and the layer export depend on a current layer; import to a
    // new layer has no update handler.
    importCsvButton->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnCurrentLayerCsvUpdateUI, this);
    exportCsvLayerButton->Bind(wxEVT_UPDATE_UI, &PropertiesFrameGui::OnCurrentLayerCsvUpdateUI, this);

    // "Sprites"
    spriteTypeList->Bind(wxEVT_LIST_ITEM_SELECTED, &PropertiesFrameGui::OnSpriteTypeSelected, this);
    spriteTypeAddButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnSpriteTypeAdd, this);
    spriteTypeModifyButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnSpriteTypeModify, this);
    spriteTypeRemoveButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnSpriteTypeRemove, this);
    // Fires after a cell's edit is accepted, not while typing.
    spritePropGrid->Bind(wxEVT_GRID_CELL_CHANGED, &PropertiesFrameGui::OnSpritePropChanged, this);
    spritePropClearValuesButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnSpritePropClearValues, this);
    spritePropClearAllButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnSpritePropClearAll, this);
    alignToGridCheck->Bind(wxEVT_CHECKBOX, &PropertiesFrameGui::OnAlignToGrid, this);
    exportSpriteTypesButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnExportSpriteTypesList, this);
    importSpriteTypesButton->Bind(wxEVT_BUTTON, &PropertiesFrameGui::OnImportSpriteTypesList, this);

    // "Custom stuff": the grid's cells live in its grid window, which is what takes the focus.
    customValuesGrid->Bind(wxEVT_GRID_CELL_CHANGED, &PropertiesFrameGui::OnCustomValueChanged, this);
    customValuesGrid->GetGridWindow()->Bind(wxEVT_KILL_FOCUS, &PropertiesFrameGui::OnCustomValuesKillFocus, this);
    // The code box is stored when it loses the focus rather than on each keystroke.
    customCodeText->Bind(wxEVT_KILL_FOCUS, &PropertiesFrameGui::OnCustomCodeKillFocus, this);
}
