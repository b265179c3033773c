#pragma once
#include <map>
#include <string>

class wxGrid;

// The two-column grids of name-value pairs (default sprite properties, custom values): column 0
// holds the names, column 1 the values.
namespace nameValueGrid {

using Values = std::map<std::wstring, std::wstring>;

// Shows `values` in name order, on max(count + 2, minRows) rows.
void fill(wxGrid& grid, const Values& values, int minRows);
// After an edit of `row`: other rows of the same name are emptied (the row edited last wins),
// `target` is collected from the grid, and rows are added so one empty row follows the last name.
void tidyAndCollect(wxGrid& grid, int row, Values& target);
// `target` becomes the rows with a name, in row order, empty values included.
void collect(const wxGrid& grid, Values& target);

}  // namespace nameValueGrid
