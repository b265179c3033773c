#include "app/WindowLayout.h"

#include <algorithm>

WindowLayout WindowLayout::arrange(const wxRect& area, const wxSize& editorMin, const wxSize& paletteMin,
                                   const wxSize& propertiesMin, int propertiesShortest)
{
    WindowLayout layout;
    const int column = std::min(std::max(paletteMin.x, propertiesMin.x), area.width);
    const int right = area.x + area.width;   // one past the last column
    const int bottom = area.y + area.height;  // one past the last row

    const int editorWidth = std::min(std::max(editorMin.x, area.width - column), area.width);
    layout.editor = wxRect(area.x, area.y, editorWidth, area.height);

    // Right of the editor when there is room, otherwise against the right edge, over the editor.
    const int columnX = std::min(area.x + editorWidth, right - column);
    const int paletteHeight = std::min(paletteMin.y, area.height);
    layout.palette = wxRect(columnX, area.y, column, paletteHeight);

    const int below = area.height - paletteHeight;
    int propertiesHeight = std::max(propertiesMin.y, below);
    if (propertiesHeight > below) propertiesHeight = std::max(std::min(propertiesShortest, propertiesMin.y), below);
    propertiesHeight = std::min(propertiesHeight, area.height);
    const int propertiesY = std::min(area.y + paletteHeight, bottom - propertiesHeight);
    layout.properties = wxRect(columnX, propertiesY, column, propertiesHeight);
    return layout;
}
