/*
 * Reads the zoom choice's items once into factors, with 0 for items that are not percentages, and
 * answers lookups and steps from that list; step sorts the valid items by factor, so the choice's
 * own order does not matter.
 */
#include "ui/ZoomSteps.h"

#include <algorithm>
#include <cmath>

#include <wx/choice.h>

ZoomSteps::ZoomSteps(const wxChoice& choice)
{
    for (unsigned i = 0; i < choice.GetCount(); ++i) {
        unsigned long n = 0;
        // Only decimal whole numbers count: "25" gives 0.25, while "Fit" or "0" gives 0.
        zooms_.push_back(choice.GetString(i).ToULong(&n, 10) && n > 0 ? static_cast<float>(n) / 100.0f : 0.0f);
    }
}

float ZoomSteps::zoom(int index) const
{
    return index >= 0 && index < static_cast<int>(zooms_.size()) ? zooms_[index] : 0.0f;
}

int ZoomSteps::indexOf(float zoom) const
{
    for (size_t i = 0; i < zooms_.size(); ++i)
        if (zooms_[i] > 0 && std::fabs(zooms_[i] - zoom) < 1e-4f) return static_cast<int>(i);
    return wxNOT_FOUND;
}

int ZoomSteps::step(float zoom, int steps) const
{
    // The items in increasing order of zoom, whatever their order in the choice.
    std::vector<int> order;
    for (size_t i = 0; i < zooms_.size(); ++i)
        if (zooms_[i] > 0) order.push_back(static_cast<int>(i));
    if (order.empty()) return wxNOT_FOUND;
    std::sort(order.begin(), order.end(), [this](int a, int b) { return zooms_[a] < zooms_[b]; });

    const int last = static_cast<int>(order.size()) - 1;
    int at = -1;
    for (int k = 0; k <= last; ++k)
        if (std::fabs(zooms_[order[k]] - zoom) < 1e-4f) at = k;
    if (at < 0) {
        // Between two items: the first step lands on the neighbour in the direction of travel.
        int above = 0;
        while (above <= last && zooms_[order[above]] < zoom) ++above;
        // Zero steps from a zoom between items return no item.
        if (steps == 0) return wxNOT_FOUND;
        // With items 50, 100 and 200 and zoom 1.5, above is 2 (the 200), so +1 lands on 200 and -1
        // on 100.
        at = steps > 0 ? above - 1 : above;
    }
    const long target = static_cast<long>(at) + steps;
    // Held at the ends: +5 from 200 still returns the 200 item.
    return order[target < 0 ? 0 : target > last ? last : static_cast<int>(target)];
}
