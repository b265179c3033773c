/*
 * Moves name and value pairs between Values and a two-column grid. fill writes them, collect reads
 * back the rows that have names, and tidyAndCollect first clears other rows repeating an edited
 * name.
 */
#include "ui/NameValueGrid.h"

#include <algorithm>

#include <wx/grid.h>

namespace nameValueGrid {

void fill(wxGrid& grid, const Values& values, int minRows)
{
    if (grid.IsCellEditControlEnabled()) grid.DisableCellEditControl();
    if (grid.GetNumberRows() > 0) grid.DeleteRows(0, grid.GetNumberRows());
    // Leaves at least two empty rows for new entries and at least minRows in all; 3 values with
    // minRows 10 give 10 rows.
    grid.AppendRows(std::max(static_cast<int>(values.size()) + 2, minRows));
    int row = 0;
    for (const auto& [name, value] : values) {
        grid.SetCellValue(row, 0, name);
        grid.SetCellValue(row, 1, value);
        ++row;
    }
}

void collect(const wxGrid& grid, Values& target)
{
    target.clear();
    for (int r = 0; r < grid.GetNumberRows(); ++r) {
        const wxString name = grid.GetCellValue(r, 0);
        // A later row with the same name overwrites an earlier one.
        if (!name.empty()) target[name.ToStdWstring()] = grid.GetCellValue(r, 1).ToStdWstring();
    }
}

void tidyAndCollect(wxGrid& grid, int row, Values& target)
{
    const int rows = grid.GetNumberRows();
    const wxString name = row >= 0 && row < rows ? grid.GetCellValue(row, 0) : wxString();
    if (!name.empty()) {
        for (int r = 0; r < rows; ++r) {
            if (r != row && grid.GetCellValue(r, 0) == name) {
                grid.SetCellValue(r, 0, wxString());
                grid.SetCellValue(r, 1, wxString());
            }
        }
    }
    collect(grid, target);

    int last = 0;
    for (int r = 0; r < rows; ++r)
        if (!grid.GetCellValue(r, 0).empty()) last = r;
    // Keeps an empty row after the last named one. Example: 5 rows with the last name at row 4 get
    // 1 more row.
    if (last + 2 > rows) grid.AppendRows(last + 2 - rows);
}

}  // namespace nameValueGrid
