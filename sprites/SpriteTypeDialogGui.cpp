/*
 * Builds the sprite type dialog. A "General" box holds a two-column grid of labelled controls,
 * with the preview at the bottom. Below it sit a help label whose tooltip carries the help text,
 * and the OK and Cancel buttons. Every handler is bound to a virtual method that the derived
 * dialog overrides. The destructor unbinds the focus handler before the controls go.
 */
#include "sprites/SpriteTypeDialogGui.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "ui/Fonts.h"

namespace {

// Shown only as the tooltip of the help label, through _() so it can be translated.
const wchar_t* const helpText =
    L"Sprite class:\n"
    L"   The name of the class.\n"
    L"   Use the real class name is recommended for code generation.\n"
    L"Creation code:\n"
    L"   This code is called when creating the sprite.\n"
    L"   If empty this is autocompleted when you type the sprite class.\n"
    L"   It can be customized, see \"Code tags\" section below.\n"
    L"Preview tileset/tile index:\n"
    L"   Select the tileset and index to show when adding sprites. \n"
    L"   This is for preview only, but I recommend you use the same tileset\n"
    L"   as of your sprite, to recognize them better.\n"
    L"\n"
    L"Code tags:\n"
    L"    %X%: X position in pixels.\n"
    L"    %Y%: Y position in pixels.\n"
    L"    %OBJ%: Object. Use this as a reference to the sprite.";

}  // namespace

SpriteTypeDialogGui::SpriteTypeDialogGui(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, _("General"));
    wxWindow* boxWindow = box->GetStaticBox();
    // Two columns with 5-pixel gaps. Column 1 grows, so the controls take the dialog's width.
    auto* grid = new wxFlexGridSizer(2, 5, 5);
    grid->AddGrowableCol(1);
    // Adds one label and control pair: the label goes in column 0 and the control in column 1. The
    // flags default to wxEXPAND; a row that passes 0 keeps its control at its natural size.
    auto row = [&](const wxString& label, wxWindow* control, int flags = wxEXPAND) {
        grid->Add(new wxStaticText(boxWindow, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        grid->Add(control, 1, flags | wxALL, 3);
    };

    spriteClass = new wxTextCtrl(boxWindow, wxID_ANY, wxEmptyString);
    row(_("Sprite class"), spriteClass);

    createCode = new wxTextCtrl(boxWindow, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE);
    createCode->SetFont(faceOrFamilyFont(9, "Courier New", wxFONTFAMILY_TELETYPE));
    // Grid rows count from 0 in the order row() adds them, so index 1 is the creation code row,
    // which grows in height.
    grid->AddGrowableRow(1);
    row(_("Creation\ncode (AS3)"), createCode);

    // Nothing reads it yet.
    addToArray = new wxComboBox(boxWindow, wxID_ANY, wxEmptyString);
    addToArray->Disable();
    row(_("Add to array"), addToArray);

    singleSprite = new wxCheckBox(boxWindow, wxID_ANY, wxEmptyString);
    // Flags 0 keep the check box at its natural size instead of stretching it over the column.
    row(_("Single sprite"), singleSprite, 0);

    // The text control keeps whatever path is typed; GTK's own button alone cannot hold one.
    previewTileset = new wxFilePickerCtrl(boxWindow, wxID_ANY, wxEmptyString, _("Select an image"),
                                          _("All image files") + wxImage::GetImageExtWildcard(),
                                          wxDefaultPosition, wxDefaultSize,
                                          wxFLP_OPEN | wxFLP_FILE_MUST_EXIST | wxFLP_USE_TEXTCTRL);
    row(_("Preview tileset"), previewTileset);

    // Tile indexes from 0 to 1000, starting at 0.
    tileIndex = new wxSpinCtrl(boxWindow, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                               wxSP_ARROW_KEYS, 0, 1000, 0);
    row(_("Preview tile index"), tileIndex, 0);

    preview = new wxStaticBitmap(boxWindow, wxID_ANY, wxBitmapBundle());
    // Rows so far are class 0, code 1, array 2, single sprite 3, tileset 4 and tile index 5, so 6
    // is the preview. Moving a row() call changes which row grows.
    grid->AddGrowableRow(6);
    row(_("Preview"), preview);

    box->Add(grid, 1, wxEXPAND, 0);
    top->Add(box, 1, wxEXPAND | wxALL, 5);

    helpLabel = new wxStaticText(this, wxID_ANY, _(" Hover for help "));
    helpLabel->SetFont(faceOrFamilyFont(10, "Tahoma", wxFONTFAMILY_DEFAULT));
    helpLabel->SetForegroundColour(wxColour(255, 128, 64));
    helpLabel->SetBackgroundColour(*wxWHITE);
    // The tooltip text goes through _() like every other label.
    helpLabel->SetToolTip(_(helpText));
    top->Add(helpLabel, 0, wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer();
    okButton = new wxButton(this, wxID_OK);
    cancelButton = new wxButton(this, wxID_CANCEL);
    buttons->AddButton(okButton);
    buttons->AddButton(cancelButton);
    buttons->Realize();
    top->Add(buttons, 0, wxEXPAND | wxALL, 5);

    SetSizer(top);
    Layout();
    Centre(wxBOTH);

    // The handlers are bound last, once every control they touch exists.
    spriteClass->Bind(wxEVT_KILL_FOCUS, &SpriteTypeDialogGui::OnSpriteClassKillFocus, this);
    tileIndex->Bind(wxEVT_SPINCTRL, &SpriteTypeDialogGui::OnTileIndexChanged, this);
    previewTileset->Bind(wxEVT_FILEPICKER_CHANGED, &SpriteTypeDialogGui::OnPreviewFileChanged, this);
    okButton->Bind(wxEVT_BUTTON, &SpriteTypeDialogGui::OnOK, this);
}

SpriteTypeDialogGui::~SpriteTypeDialogGui()
{
    // The class text may lose the focus while the dialog is being taken apart.
    spriteClass->Unbind(wxEVT_KILL_FOCUS, &SpriteTypeDialogGui::OnSpriteClassKillFocus, this);
}
