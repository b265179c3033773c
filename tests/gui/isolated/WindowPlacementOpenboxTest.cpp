// Where the windows open under a window manager (openbox): windows get frames only after they
// are shown. The checks are those of WindowPlacementTest.cpp.
#include "WindowPlacementChecks.h"
#include "harness/WindowManager.h"

// Runs the shared placement checks under openbox, with one window manager kept for the whole
// suite.
class WindowPlacementOpenboxTest : public WindowPlacementChecks {
protected:
    // One window manager is started for the suite and deleted in TearDownTestSuite, not once per
    // test.
    static void SetUpTestSuite() { manager_ = new WindowManager; }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
    }
    void SetUp() override
    {
        WindowPlacementChecks::SetUp();
        // Each test fails early if openbox is not running.
        ASSERT_TRUE(manager_->running()) << "openbox did not start";
    }
    // The override tells the shared checks that a window manager is present.
    bool underWindowManager() const override { return true; }

private:
    static WindowManager* manager_;
};

// The pointer stays null until SetUpTestSuite runs and is reset to null once the suite ends.
WindowManager* WindowPlacementOpenboxTest::manager_ = nullptr;

TEST_F(WindowPlacementOpenboxTest, FirstStartArrangesTheFramesInTheWorkArea)
{
    checkDefaultArrangement();
}

TEST_F(WindowPlacementOpenboxTest, PagesScrollOnlyVertically)
{
    checkPagesFitTheirContent();
}

TEST_F(WindowPlacementOpenboxTest, GeometryAndShownStateComeBackFromTheSettingsFile)
{
    checkRestoredFromSettings();
}

TEST_F(WindowPlacementOpenboxTest, OffScreenGeometryFallsBackToTheArrangement)
{
    checkOffScreenGeometryFallsBack();
}

TEST_F(WindowPlacementOpenboxTest, SmallWorkAreaKeepsEveryWindowInside)
{
    checkSmallWorkArea();
}

TEST_F(WindowPlacementOpenboxTest, HidingAndShowingKeepsThePlaces)
{
    checkHidingAndShowingKeepsThePlaces();
}
