#include "ui/WheelAccumulator.h"

int WheelAccumulator::add(int rotation, int delta, int perNotch)
{
    if (delta <= 0 || rotation == 0) return 0;
    const long long amount = static_cast<long long>(rotation) * perNotch;
    if ((amount < 0) != (rest_ < 0)) rest_ = 0;
    rest_ += amount;
    const long long steps = rest_ / delta;  // toward zero: the rest keeps the sign of the turn
    rest_ -= steps * delta;
    return static_cast<int>(steps);
}
