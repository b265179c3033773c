/*
 * Checks the application's pictures: the editor, palette and properties windows each carry a
 * six-size icon bundle; the application and map-file icons come at every size iconSizes() lists,
 * with the map-file icon mostly opaque; and the five tool bitmaps are 16x16, not blank and
 * pairwise different.
 */
#include <wx/icon.h>
#include <wx/toplevel.h>

#include "editor/EditorFrame.h"
#include "harness/GuiTest.h"
#include "palette/PaletteFrame.h"
#include "properties/PropertiesFrame.h"
#include "resources/Resources.h"

TEST_F(GuiTest, EveryWindowCarriesTheApplicationIcon)
{
    for (wxTopLevelWindow* w : {static_cast<wxTopLevelWindow*>(&editor()), static_cast<wxTopLevelWindow*>(&palette()),
                                static_cast<wxTopLevelWindow*>(&properties())}) {
        SCOPED_TRACE(w->GetTitle().utf8_string());
        const wxIconBundle& icons = w->GetIcons();
        // Six matches the sizes listed below, so each size appears exactly once.
        ASSERT_EQ(icons.GetIconCount(), 6u);
        for (int size : {16, 32, 48, 64, 128, 256}) EXPECT_EQ(icons.GetIconOfExactSize(size).GetWidth(), size);
    }
}

TEST(Resources, PicturesHaveTheirSizesAndAreNotBlank)
{
    // A pixel counts unless the image has a mask and the pixel's colour equals the mask colour; an
    // image without a mask counts every pixel.
    auto opaquePixels = [](const wxImage& image) {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += !image.HasMask() || !(image.GetRed(x, y) == image.GetMaskRed() &&
                                           image.GetGreen(x, y) == image.GetMaskGreen() &&
                                           image.GetBlue(x, y) == image.GetMaskBlue());
        return n;
    };
    EXPECT_EQ(iconSizes(), (std::vector<int>{16, 32, 48, 64, 128, 256}));
    for (int size : iconSizes()) {
        EXPECT_EQ(appIcon(size).GetSize(), wxSize(size, size));
        EXPECT_EQ(mapFileIcon(size).GetSize(), wxSize(size, size));
        // More than a third opaque: at size 16 that is over 85 of 256 pixels, since 16 * 16 / 3 is
        // 85 in integer division.
        EXPECT_GT(opaquePixels(mapFileIcon(size)), size * size / 3);
    }
    for (ToolBitmap tool : {ToolBitmap::pencil, ToolBitmap::bucket, ToolBitmap::selectRect, ToolBitmap::sprite,
                             ToolBitmap::terrain}) {
        const wxBitmap bitmap = toolBitmap(tool);
        ASSERT_TRUE(bitmap.IsOk());
        EXPECT_EQ(bitmap.GetSize(), wxSize(16, 16));
        EXPECT_GT(opaquePixels(bitmap.ConvertToImage()), 30);
    }
    // Different pictures.
    std::vector<std::string> pixels;
    for (ToolBitmap tool : {ToolBitmap::pencil, ToolBitmap::bucket, ToolBitmap::selectRect, ToolBitmap::sprite,
                             ToolBitmap::terrain}) {
        const wxImage image = toolBitmap(tool).ConvertToImage();
        // Takes the raw RGB data, 16 * 16 * 3 = 768 bytes, which relies on the 16x16 size checked
        // above.
        pixels.emplace_back(reinterpret_cast<const char*>(image.GetData()), 16 * 16 * 3);
    }
    // Each pair is compared once, j starting after i; on failure both indices are printed.
    for (size_t i = 0; i < pixels.size(); ++i)
        for (size_t j = i + 1; j < pixels.size(); ++j) EXPECT_NE(pixels[i], pixels[j]) << i << " " << j;
}
