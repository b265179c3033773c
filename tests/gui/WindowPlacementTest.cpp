// Where the windows open, without a window manager (the same checks run under openbox in
// isolated/WindowPlacementOpenboxTest.cpp).
#include "WindowPlacementChecks.h"

using WindowPlacementTest = WindowPlacementChecks;

TEST_F(WindowPlacementTest, FirstStartArrangesTheWindowsInTheWorkArea)
{
    checkDefaultArrangement();
}

TEST_F(WindowPlacementTest, PagesScrollOnlyVertically)
{
    checkPagesFitTheirContent();
}

TEST_F(WindowPlacementTest, GeometryAndShownStateComeBackFromTheSettingsFile)
{
    checkRestoredFromSettings();
}

TEST_F(WindowPlacementTest, OffScreenGeometryFallsBackToTheArrangement)
{
    checkOffScreenGeometryFallsBack();
}

TEST_F(WindowPlacementTest, SmallWorkAreaKeepsEveryWindowInside)
{
    checkSmallWorkArea();
}

TEST_F(WindowPlacementTest, HidingAndShowingKeepsThePlaces)
{
    checkHidingAndShowingKeepsThePlaces();
}
