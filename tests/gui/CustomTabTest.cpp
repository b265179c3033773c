// The "Custom stuff" page: the value grid and the custom code.
#include "GridEdit.h"
#include "PropertiesTest.h"
#include "SendEvents.h"

namespace {

// The index of the Custom stuff page, as passed to showPage.
constexpr size_t customPage = 8;
using Values = std::map<std::wstring, std::wstring>;

class CustomTabTest : public PropertiesTest {
protected:
    void SetUp() override
    {
        PropertiesTest::SetUp();
        // Shows the page before each test so the grid and the code control hold the document's
        // contents.
        showPage(customPage);
    }
    wxGrid* grid() { return customTab().customValuesGrid; }
};

}  // namespace

TEST_F(CustomTabTest, EditedRowsReachTheDocumentAtOnce)
{
    ASSERT_EQ(grid()->GetNumberRows(), 10);
    // A cell edit is written straight into the document's customValues, with no apply step.
    editCell(grid(), 0, 0, "Music");
    EXPECT_EQ(doc().customValues, (Values{{L"Music", L""}}));  // a name alone is kept, with an empty value
    editCell(grid(), 0, 1, "MusicLevel1");
    EXPECT_EQ(doc().customValues, (Values{{L"Music", L"MusicLevel1"}}));

    // The same name again: the row edited last wins, the other row is emptied.
    editCell(grid(), 4, 1, "\"MusicLevel2\"");
    // Row 4 gets its value first and its name second. Because the name repeats row 0's, row 0 is
    // emptied and row 4's value is kept.
    editCell(grid(), 4, 0, "Music");
    EXPECT_EQ(doc().customValues, (Values{{L"Music", L"\"MusicLevel2\""}}));
    EXPECT_EQ(grid()->GetCellValue(0, 0), "");
    EXPECT_EQ(grid()->GetCellValue(0, 1), "");

    // A value without a name is never stored.
    editCell(grid(), 2, 1, "orphan");
    EXPECT_EQ(doc().customValues, (Values{{L"Music", L"\"MusicLevel2\""}}));
    // A value without a name adds no row.
    EXPECT_EQ(grid()->GetNumberRows(), 10);

    // Naming the last row adds one after it.
    editCell(grid(), 9, 0, "Last");
    // Naming the last row keeps a free row below it.
    EXPECT_EQ(grid()->GetNumberRows(), 11);
    EXPECT_EQ(doc().customValues.size(), 2u);
    // None of these edits writes a log record.
    EXPECT_TRUE(log.records.empty());
}

TEST_F(CustomTabTest, PageShowsTheValuesOnTwoMoreRowsThanEntriesAndAtLeastTen)
{
    for (const int n : {3, 12}) {
        SCOPED_TRACE(n);
        doc().customValues.clear();
        for (int i = 0; i < n; ++i) doc().customValues[wxString::Format("v%02d", i).ToStdWstring()] = std::to_wstring(i);
        // Switching away and back makes the page read the document again.
        showPage(0);
        showPage(customPage);
        // Rows are the larger of 10 and entries + 2: 3 entries give 10 rows, 12 give 14.
        EXPECT_EQ(grid()->GetNumberRows(), n == 3 ? 10 : 14);
        EXPECT_EQ(grid()->GetCellValue(0, 0), "v00");
        EXPECT_EQ(grid()->GetCellValue(n - 1, 1), std::to_wstring(n - 1));
        EXPECT_EQ(grid()->GetCellValue(n, 0), "");
    }
}

TEST_F(CustomTabTest, CodeIsStoredWhenTheCodeOrTheGridLosesTheFocus)
{
    send::type(customTab().customCodeText, "return param * 2;");
    EXPECT_TRUE(doc().customCode.empty());  // not while the caret is in it
    // The grid window losing the focus also stores the pending code.
    send::killFocus(grid()->GetGridWindow());
    EXPECT_EQ(doc().customCode, L"return param * 2;");

    send::type(customTab().customCodeText, "trace(param);\nreturn null;");
    send::killFocus(customTab().customCodeText);
    EXPECT_EQ(doc().customCode, L"trace(param);\nreturn null;");

    showPage(0);
    // The control is emptied while another page is shown. Returning to the page reloads the code
    // from the document.
    customTab().customCodeText->ChangeValue("");
    showPage(customPage);
    EXPECT_EQ(customTab().customCodeText->GetValue(), "trace(param);\nreturn null;");
}

TEST_F(CustomTabTest, ANewDocumentIsNotOverwrittenWithThePreviousOnesValues)
{
    editCell(grid(), 0, 0, "Music");
    send::type(customTab().customCodeText, "old code");
    send::killFocus(customTab().customCodeText);

    // A new map empties both controls. Losing the focus afterwards must not copy the old text into
    // the new document.
    app().newMap();
    EXPECT_EQ(customTab().customCodeText->GetValue(), "");
    EXPECT_EQ(grid()->GetCellValue(0, 0), "");
    send::killFocus(customTab().customCodeText);
    editCell(grid(), 1, 0, "Speed");
    EXPECT_TRUE(doc().customCode.empty());
    EXPECT_EQ(doc().customValues, (Values{{L"Speed", L""}}));
}

TEST_F(CustomTabTest, EditsAreStepsAndUndoShowsThePageAgain)
{
    editCell(grid(), 3, 0, "Music");
    editCell(grid(), 3, 1, "m1");
    send::type(customTab().customCodeText, "return 1;");
    send::killFocus(customTab().customCodeText);
    send::killFocus(customTab().customCodeText);  // nothing new: no step
    processEvents();
    // The window's own edits leave the grid as the user arranged it.
    EXPECT_EQ(grid()->GetCellValue(3, 0), "Music");
    // Three steps: the name, the value and the code.
    EXPECT_EQ(document().history().actions.size(), 3u);
    EXPECT_EQ(document().history().undoLabel(), "Undo custom values");

    undo();
    EXPECT_TRUE(doc().customCode.empty());
    EXPECT_EQ(customTab().customCodeText->GetValue(), "");
    undo();
    EXPECT_EQ(doc().customValues, (Values{{L"Music", L""}}));
    EXPECT_EQ(grid()->GetCellValue(0, 0), "Music");  // shown again in name order
    EXPECT_EQ(grid()->GetCellValue(0, 1), "");
    EXPECT_EQ(grid()->GetCellValue(3, 0), "");
    undo();
    EXPECT_TRUE(doc().customValues.empty());
    EXPECT_EQ(grid()->GetCellValue(0, 0), "");
    // Undoing every step brings the document back to its unmodified state.
    EXPECT_FALSE(document().isModified());
    redo();
    redo();
    // The two redos restore the name and then the value "m1", which now shows in row 0.
    EXPECT_EQ(grid()->GetCellValue(0, 1), "m1");
}
