#pragma once

// Turns wheel rotation into whole steps. GTK sends smooth-scroll deltas of a fraction of a notch
// (a touchpad, a free-spinning wheel): the fractions add up here until they make whole steps, and
// what is left waits for the next event.
class WheelAccumulator {
public:
    // Adds `rotation` (`delta` of it make one notch) worth `perNotch` steps a notch; returns the
    // whole steps now due (negative the other way). Turning back drops what was left over.
    int add(int rotation, int delta, int perNotch = 1);
    void reset() { rest_ = 0; }

private:
    long long rest_ = 0;  // rotation times perNotch not yet given out
};
