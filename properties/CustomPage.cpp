/*
 * Builds the Custom page of the properties book: a name-value grid and a multi-line box for the
 * body of the custom function, framed by labels in a fixed-width font that show the function's
 * head and closing brace. fill copies the map's customValues and customCode into the two controls.
 * Every change goes back through documentEdits::setCustom, which always receives both parts: the
 * one the page just edited and the other as the map holds it. The destructor unbinds the focus
 * handlers so a focus loss during teardown reaches no half-destroyed page.
 */
#include "properties/CustomPage.h"

#include <wx/sizer.h>

#include "document/Document.h"
#include "history/DocumentEdits.h"
#include "properties/PageLayout.h"
#include "ui/NameValueGrid.h"

using namespace pageLayout;

CustomPage::CustomPage(wxWindow* book, wxWindowID id, Document& document, EditorSettings& settings)
    : PropertiesPage(book, id, document, settings)
{
    // build must come first: the binds below use customValuesGrid and customCodeText, which only
    // build creates.
    build();
    // The grid's cells live in its grid window, which is what takes the focus.
    customValuesGrid->Bind(wxEVT_GRID_CELL_CHANGED, &CustomPage::OnCustomValueChanged, this);
    customValuesGrid->GetGridWindow()->Bind(wxEVT_KILL_FOCUS, &CustomPage::OnCustomValuesKillFocus, this);
    customCodeText->Bind(wxEVT_KILL_FOCUS, &CustomPage::OnCustomCodeKillFocus, this);
}

CustomPage::~CustomPage()
{
    // Runs even when the owner already called it; unbinding a handler that is no longer bound only
    // makes Unbind return false.
    stopKeepingOnFocusLoss();
}

void CustomPage::stopKeepingOnFocusLoss()
{
    // The toolkit takes the focus away from the grid or the code box only once the window is half
    // destroyed: their handlers must not run then.
    customValuesGrid->GetGridWindow()->Unbind(wxEVT_KILL_FOCUS, &CustomPage::OnCustomValuesKillFocus, this);
    customCodeText->Unbind(wxEVT_KILL_FOCUS, &CustomPage::OnCustomCodeKillFocus, this);
}

void CustomPage::build()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);

    sizer->Add(label(this, _("Name-value pairs (public var customValues:Array)")), 0, wxALL, 5);
    customValuesGrid = valueGrid(this, _("Name"), _("Value"));
    sizer->Add(customValuesGrid, 1, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* head = label(this, _("override public function \n   customFunction(param:*):* {"));
    head->SetFont(courierFont());
    sizer->Add(head, 0, wxALL, 5);
    // wxSize(-1, 80) keeps the default width and asks for 80 pixels of height; added with
    // proportion 0, the box keeps that height while the grid, added with proportion 1, takes the
    // spare room.
    customCodeText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 80), wxTE_MULTILINE);
    customCodeText->SetFont(courierFont());
    sizer->Add(customCodeText, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    auto* tail = label(this, _("}"));
    tail->SetFont(courierFont());
    sizer->Add(tail, 0, wxALL, 5);

    customHelp = helpLabel(this, _("The function of this tab is to set name-value pairs\n"
                                   "for map customization during execution.\n"
                                   "\n"
                                   "For example, you could set:\n"
                                   "Music=MusicLevel1\n"
                                   "\n"
                                   "And then do something like this in your code:\n"
                                   "FlxG.setMusic(Class(getDefinitionByName(map.customValues[\"Music\"])));\n"));
    sizer->Add(customHelp, 0, wxALL, 5);
    finish(sizer);
}

void CustomPage::fill()
{
    const YarbMap& doc = document_.map();
    nameValueGrid::fill(*customValuesGrid, doc.customValues, 10);
    // ChangeValue sets the text without sending a text event, so filling the page makes no edit.
    customCodeText->ChangeValue(doc.customCode);
}

void CustomPage::storeCustomCode()
{
    // The values are passed as the map holds them, so only the code box's text changes here.
    documentEdits::setCustom(document_.editTarget(), document_.map().customValues,
                             customCodeText->GetValue().ToStdWstring());
}

void CustomPage::OnCustomValueChanged(wxGridEvent& event)
{
    std::map<std::wstring, std::wstring> values;
    // values starts empty; the helper fills it from the grid and is told which row was just
    // edited.
    nameValueGrid::tidyAndCollect(*customValuesGrid, event.GetRow(), values);
    // The code is taken from the map, not from the box, so text typed in the code box that no
    // focus loss has stored yet is not written by a grid change.
    documentEdits::setCustom(document_.editTarget(), values, document_.map().customCode);
    event.Skip();
}

void CustomPage::OnCustomValuesKillFocus(wxFocusEvent& event)
{
    // Leaving the grid also stores the code box's text, with the map's current values.
    storeCustomCode();
    event.Skip();
}

void CustomPage::OnCustomCodeKillFocus(wxFocusEvent& event)
{
    storeCustomCode();
    event.Skip();
}
