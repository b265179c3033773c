#pragma once
// Edits a cell of a wxGrid the way a user does: the cell editor opens on the cell, takes the
// text and is closed, and the grid sends its cell-changed event.
#include <gtest/gtest.h>

#include <wx/grid.h>
#include <wx/textctrl.h>

inline void editCell(wxGrid* grid, int row, int col, const wxString& value)
{
    grid->GoToCell(row, col);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown()) << "no editor on cell " << row << ", " << col;
    wxGridCellEditor* editor = grid->GetCellEditor(row, col);
    auto* text = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    editor->DecRef();
    ASSERT_NE(text, nullptr);
    text->SetValue(value);
    grid->DisableCellEditControl();
}

inline std::vector<std::pair<wxString, wxString>> gridRows(const wxGrid* grid)
{
    std::vector<std::pair<wxString, wxString>> rows;
    for (int r = 0; r < grid->GetNumberRows(); ++r) rows.emplace_back(grid->GetCellValue(r, 0), grid->GetCellValue(r, 1));
    return rows;
}
