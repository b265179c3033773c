#pragma once
#include <wx/gdicmn.h>

// Where the three windows go by default: the editor on the left, the palette above the
// properties window in a column on its right, all inside the work area. Every size is an outer
// size (window frame included).
struct WindowLayout {
    wxRect editor;
    wxRect palette;
    wxRect properties;

    // The editor takes the work area's full height and the width the column leaves; the
    // properties window takes the column's height below the palette. Each window gets at least
    // its minimum size where the work area allows; the properties window may shrink to
    // `propertiesShortest` before it covers the palette. When the work area is too narrow the
    // column overlaps the editor; no window ever leaves the work area.
    static WindowLayout arrange(const wxRect& workArea, const wxSize& editorMin, const wxSize& paletteMin,
                                const wxSize& propertiesMin, int propertiesShortest);
};
