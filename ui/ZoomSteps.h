#pragma once
#include <vector>

class wxChoice;

// The zoom levels a zoom choice offers (its items are percentages, "25" for a quarter) and the
// steps between them. The choice is the one list of zoom levels: the wheel, the menu and the
// keys all move through its items.
class ZoomSteps {
public:
    explicit ZoomSteps(const wxChoice& choice);

    // The zoom of item `index` (1.0 for "100"), 0 for an item that is no percentage.
    float zoom(int index) const;
    // The item showing `zoom`, or wxNOT_FOUND.
    int indexOf(float zoom) const;
    // The item `steps` items away from `zoom` (positive: larger), held at the first and last
    // item. From a zoom that no item shows, one step reaches the nearest item that way.
    int step(float zoom, int steps) const;

private:
    std::vector<float> zooms_;  // per item
};
