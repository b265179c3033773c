/*
 * Drives the sprite-type dialog with the events of SendEvents.h, as a user would, and checks its
 * controls, the working copy it returns and the log. The copy from spriteType() takes the image
 * path and tile index as soon as an image loads or the index is spun, while the class name and
 * creation code reach it only when OK is clicked. Images are PNG strips written into a temporary
 * folder and cut into square tiles as tall as the image. A missing or bad file is logged as an
 * error and leaves the last good image in place.
 */
#include <wx/tooltip.h>

#include "SendEvents.h"
#include "harness/GuiTest.h"
#include "properties/PropertiesFrame.h"
#include "sprites/SpriteTypeDialog.h"
#include "support/TestFiles.h"

namespace {

class SpriteTypeDialogTest : public GuiTest {
protected:
    // Chooses an image by typing its path into the picker's text, as a user can.
    static void choose(SpriteTypeDialog& dlg, const std::wstring& path) { send::type(dlg.previewTileset->GetTextCtrl(), path); }
    // Reads only red, green and blue, so the result can be compared with stripTileColour whatever
    // the alpha.
    static wxColour previewPixel(SpriteTypeDialog& dlg, int x, int y)
    {
        const wxImage img = dlg.preview->GetBitmap().ConvertToImage();
        return wxColour(img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y));
    }
    // Temporary folder holding the image and text files each test writes.
    TempDir dir;
};

}  // namespace

TEST_F(SpriteTypeDialogTest, ShowsItsControlsEmptyForANewType)
{
    // A null source starts a new type; the dialog's parent is the properties frame.
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);
    EXPECT_EQ(dlg.GetTitle(), "Edit Sprite/Entity");
    // A fixed starting size, although the border lets the user resize it.
    EXPECT_EQ(dlg.GetSize(), wxSize(406, 441));
    EXPECT_EQ(dlg.GetParent(), &properties());
    EXPECT_TRUE(dlg.HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(dlg.spriteClass->IsEmpty());
    EXPECT_TRUE(dlg.createCode->IsMultiLine());
    EXPECT_TRUE(dlg.createCode->IsEmpty());
    // The array choice starts disabled and with no entries.
    EXPECT_FALSE(dlg.addToArray->IsEnabled());
    EXPECT_EQ(dlg.addToArray->GetCount(), 0u);
    EXPECT_FALSE(dlg.singleSprite->GetValue());
    EXPECT_TRUE(dlg.previewTileset->GetPath().empty());
    EXPECT_TRUE(dlg.previewTileset->HasTextCtrl());
    // Before any image the index may range over 0..1000; loading an image corrects it later.
    EXPECT_EQ(dlg.tileIndex->GetMin(), 0);
    EXPECT_EQ(dlg.tileIndex->GetMax(), 1000);
    EXPECT_EQ(dlg.tileIndex->GetValue(), 0);
    EXPECT_FALSE(dlg.preview->GetBitmap().IsOk());
    EXPECT_EQ(dlg.helpLabel->GetLabel(), " Hover for help ");
    EXPECT_EQ(dlg.helpLabel->GetForegroundColour(), wxColour(255, 128, 64));
    ASSERT_NE(dlg.helpLabel->GetToolTip(), nullptr);
    const wxString help = dlg.helpLabel->GetToolTip()->GetTip();
    // Only the start, two inner pieces and the end of the help text are pinned, not the whole
    // text.
    EXPECT_TRUE(help.StartsWith("Sprite class:\n   The name of the class.\n"));
    EXPECT_TRUE(help.Contains("   It can be customized, see \"Code tags\" section below.\n"));
    EXPECT_TRUE(help.Contains("when adding sprites. \n   This is for preview only"));
    EXPECT_TRUE(help.EndsWith("\n\nCode tags:\n    %X%: X position in pixels.\n    %Y%: Y position in pixels.\n"
                              "    %OBJ%: Object. Use this as a reference to the sprite."));
    // The working copy starts with no name and no image path.
    EXPECT_TRUE(dlg.spriteType().name.empty());
    EXPECT_TRUE(dlg.spriteType().imgPath.empty());
    EXPECT_TRUE(log.records.empty());
}

TEST_F(SpriteTypeDialogTest, LeavingTheClassCompletesAnEmptyCreationCodeOnce)
{
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);
    send::killFocus(dlg.spriteClass);  // an empty class completes nothing
    EXPECT_TRUE(dlg.createCode->IsEmpty());

    // Leaving a filled class with an empty creation code fills it from a template naming that
    // class.
    send::type(dlg.spriteClass, "Player");
    send::killFocus(dlg.spriteClass);
    EXPECT_EQ(dlg.createCode->GetValue(), "%OBJ% = new Player(%X%, %Y%);");

    // The code is no longer empty, so a new class name does not rewrite it.
    send::type(dlg.spriteClass, "PlayerTwo");
    send::killFocus(dlg.spriteClass);
    EXPECT_EQ(dlg.createCode->GetValue(), "%OBJ% = new Player(%X%, %Y%);");

    SpriteTypeDialog custom(nullptr, &properties(), &doc().convertedImages);
    // A code typed before the class is kept as typed.
    send::type(custom.createCode, "add(%OBJ%);");
    send::type(custom.spriteClass, "Coin");
    send::killFocus(custom.spriteClass);
    EXPECT_EQ(custom.createCode->GetValue(), "add(%OBJ%);");
}

TEST_F(SpriteTypeDialogTest, OkNeedsAClassAndHandsBackNameAndCode)
{
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);
    // Shown so that IsShown tells whether OK ended the dialog.
    dlg.Show();
    send::click(dlg.okButton);
    // With an empty class, OK only warns: the dialog stays open and nothing is copied.
    EXPECT_EQ(log.warnings(), std::vector<std::wstring>{L"Name can't be empty"});
    EXPECT_TRUE(dlg.IsShown());
    EXPECT_TRUE(dlg.spriteType().name.empty());

    send::type(dlg.spriteClass, "Enemy");  // the creation code may stay empty
    send::click(dlg.okButton);
    EXPECT_FALSE(dlg.IsShown());  // shown modally it would end with OK
    EXPECT_EQ(dlg.spriteType().name, L"Enemy");
    EXPECT_TRUE(dlg.spriteType().createCode.empty());
    // The second, valid click adds no warning.
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(SpriteTypeDialogTest, NameAndCodeReachTheWorkingCopyOnlyOnOk)
{
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);
    send::type(dlg.spriteClass, "Enemy");
    send::type(dlg.createCode, "%OBJ% = new Enemy(%X%, %Y%, 3);");
    // Typing alone leaves the working copy untouched.
    EXPECT_TRUE(dlg.spriteType().name.empty());
    EXPECT_TRUE(dlg.spriteType().createCode.empty());
    dlg.Show();
    send::click(dlg.okButton);
    EXPECT_EQ(dlg.spriteType().createCode, L"%OBJ% = new Enemy(%X%, %Y%, 3);");
}

TEST_F(SpriteTypeDialogTest, ChoosingAnImageLoadsTheFrameAndCorrectsTheIndex)
{
    // A 64 x 16 strip holds four 16 x 16 tiles, indexes 0..3.
    const std::wstring strip = dir.file(L"strip.png");
    writeStripPng(strip, 64, 16);
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);
    // Index 9 is allowed before any image; once the strip loads it is cut down to 3, the last
    // tile, in both the control and the copy.
    dlg.tileIndex->SetValue(9);
    choose(dlg, strip);
    EXPECT_TRUE(log.records.empty());
    EXPECT_EQ(dlg.tileIndex->GetValue(), 3);
    EXPECT_EQ(dlg.spriteType().tileIndex, 3);
    EXPECT_EQ(dlg.spriteType().imgPath.path, strip);
    ASSERT_TRUE(dlg.preview->GetBitmap().IsOk());
    // The preview shows only the chosen tile.
    EXPECT_EQ(dlg.preview->GetBitmap().GetSize(), wxSize(16, 16));
    EXPECT_EQ(previewPixel(dlg, 5, 5), stripTileColour(3));
    EXPECT_EQ(dlg.preview->GetBackgroundColour(), *wxWHITE);

    // Spinning reloads the preview and the copy with tile 1.
    send::spin(dlg.tileIndex, 1);
    EXPECT_EQ(dlg.spriteType().tileIndex, 1);
    EXPECT_EQ(previewPixel(dlg, 5, 5), stripTileColour(1));
}

TEST_F(SpriteTypeDialogTest, SingleSpriteIsReadAtTheNextPreviewUpdate)
{
    const std::wstring picture = dir.file(L"picture.png");
    // 50 x 30 is not a row of square tiles, but in single-sprite mode it is never cut.
    writeStripPng(picture, 50, 30);
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);
    // Checked before choosing, single-sprite mode stores -1 in the copy while the control stays at
    // 0 and the preview shows the whole picture.
    send::check(dlg.singleSprite, true);
    choose(dlg, picture);
    EXPECT_EQ(dlg.spriteType().tileIndex, -1);
    EXPECT_EQ(dlg.tileIndex->GetValue(), 0);
    EXPECT_EQ(dlg.preview->GetBitmap().GetSize(), wxSize(50, 30));

    const std::wstring strip = dir.file(L"strip.png");
    writeStripPng(strip, 64, 16);
    // Unchecked again, choosing the strip stores index 0.
    send::check(dlg.singleSprite, false);
    choose(dlg, strip);
    EXPECT_EQ(dlg.spriteType().tileIndex, 0);
    send::check(dlg.singleSprite, true);  // nothing happens yet
    EXPECT_EQ(dlg.spriteType().tileIndex, 0);
    EXPECT_EQ(dlg.preview->GetBitmap().GetSize(), wxSize(16, 16));
    // Spinning triggers the update that reads the checkbox: -1 is stored and the whole 64 x 16
    // strip is shown.
    send::spin(dlg.tileIndex, 2);
    EXPECT_EQ(dlg.spriteType().tileIndex, -1);
    EXPECT_EQ(dlg.preview->GetBitmap().GetSize(), wxSize(64, 16));
    EXPECT_TRUE(log.records.empty());
}

TEST_F(SpriteTypeDialogTest, AFailedLoadKeepsTheLastGoodImage)
{
    const std::wstring strip = dir.file(L"strip.png"), odd = dir.file(L"odd.png");
    writeStripPng(strip, 64, 16);
    writeStripPng(odd, 70, 16);
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);

    // Without an image an index change shows nothing and has nothing to report.
    send::spin(dlg.tileIndex, 1);
    // No image, so the spin neither logs anything nor builds a preview.
    EXPECT_TRUE(log.records.empty());
    EXPECT_FALSE(dlg.preview->GetBitmap().IsOk());
    log.clear();

    choose(dlg, strip);
    // 70 = 4 x 16 + 6, so the last tile is only 6 pixels wide; the load fails and the strip stays.
    choose(dlg, odd);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(wxString(log.errors()[0]).StartsWith("Error, image's last tile is not square (6 vs 16)"));
    EXPECT_EQ(dlg.spriteType().imgPath.path, strip);
    // Index 1 from the earlier spin survives both loads, being within the strip's 0..3.
    EXPECT_EQ(dlg.spriteType().tileIndex, 1);
    EXPECT_EQ(previewPixel(dlg, 5, 5), stripTileColour(1));
}

TEST_F(SpriteTypeDialogTest, APathBeingTypedRaisesNoErrorUntilItNamesAFile)
{
    const std::wstring strip = dir.file(L"strip.png");
    writeStripPng(strip, 64, 16);
    SpriteTypeDialog dlg(nullptr, &properties(), &doc().convertedImages);
    // Each proper prefix of the path is typed in turn, as keystrokes would give; none names a
    // file, so nothing is logged and no path is stored.
    for (size_t n = 1; n < strip.size(); ++n) choose(dlg, strip.substr(0, n));
    EXPECT_TRUE(log.records.empty());
    EXPECT_TRUE(dlg.spriteType().imgPath.empty());
    choose(dlg, strip);
    EXPECT_EQ(dlg.spriteType().imgPath.path, strip);

    // A file that exists but is no image is reported.
    const std::wstring text = dir.file(L"notes.txt");
    // A file that exists but holds text is logged, and the strip's path is kept.
    writeFileBytes(text, "not an image");
    choose(dlg, text);
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error loading sprite image at path: " + text});
    EXPECT_EQ(dlg.spriteType().imgPath.path, strip);
}

TEST_F(SpriteTypeDialogTest, AnExistingTypeFillsTheControlsAndLoadsItsImage)
{
    const std::wstring strip = dir.file(L"strip.png");
    writeStripPng(strip, 64, 16);
    SpriteType source;
    source.name = L"Coin";
    source.createCode = L"%OBJ% = new Coin(%X%, %Y%);";
    // The source uses tile 2 of the strip.
    ASSERT_TRUE(source.loadFrom(2, strip));

    // Passing a source fills the controls from it, the picker's path and its text alike, and loads
    // its image at once.
    SpriteTypeDialog dlg(&source, &properties(), &doc().convertedImages);
    EXPECT_EQ(dlg.spriteClass->GetValue(), "Coin");
    EXPECT_EQ(dlg.createCode->GetValue(), "%OBJ% = new Coin(%X%, %Y%);");
    EXPECT_EQ(dlg.previewTileset->GetPath(), strip);
    EXPECT_EQ(dlg.previewTileset->GetTextCtrlValue(), strip);
    EXPECT_FALSE(dlg.singleSprite->GetValue());
    EXPECT_EQ(dlg.tileIndex->GetValue(), 2);
    EXPECT_EQ(dlg.spriteType().tileIndex, 2);
    EXPECT_EQ(dlg.spriteType().imgPath.path, strip);
    EXPECT_TRUE(dlg.spriteType().name.empty());  // only OK copies the texts
    // The preview shows tile 2.
    EXPECT_EQ(previewPixel(dlg, 1, 1), stripTileColour(2));

    // Index -1 means the whole image: the checkbox comes up checked, the control shows 0 and the
    // preview the whole strip.
    source.tileIndex = -1;
    SpriteTypeDialog whole(&source, &properties(), &doc().convertedImages);
    EXPECT_TRUE(whole.singleSprite->GetValue());
    EXPECT_EQ(whole.tileIndex->GetValue(), 0);
    EXPECT_EQ(whole.spriteType().tileIndex, -1);
    EXPECT_EQ(whole.preview->GetBitmap().GetSize(), wxSize(64, 16));
    EXPECT_TRUE(log.records.empty());
}

TEST_F(SpriteTypeDialogTest, ATypeWhoseImageIsGoneHandsBackAnEmptyImage)
{
    SpriteType source;
    source.name = L"Ghost";
    // A path to a file never written, with tile 4.
    source.imgPath.path = dir.file(L"gone.png");
    source.tileIndex = 4;

    SpriteTypeDialog dlg(&source, &properties(), &doc().convertedImages);
    // The load fails during construction and is logged once.
    EXPECT_EQ(log.errors(), std::vector<std::wstring>{L"Error loading sprite image at path: " + dir.file(L"gone.png")});
    // With no image to correct it against, the control keeps 4.
    EXPECT_EQ(dlg.tileIndex->GetValue(), 4);
    EXPECT_FALSE(dlg.preview->GetBitmap().IsOk());
    dlg.Show();
    send::click(dlg.okButton);
    // OK copies the name, but since no image loaded the copy has no path, index 0 and no image.
    EXPECT_EQ(dlg.spriteType().name, L"Ghost");
    EXPECT_TRUE(dlg.spriteType().imgPath.empty());
    EXPECT_EQ(dlg.spriteType().tileIndex, 0);
    EXPECT_FALSE(dlg.spriteType().image.isOk());
}
