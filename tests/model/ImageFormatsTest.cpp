// Tileset and sprite images are read without the GUI toolkit; the toolkit's own reader is the
// reference for what the pixels of each format are.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include <wx/dir.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/quantize.h>
#include <zlib.h>

#include "model/AutoPath.h"
#include "model/ImageLoading.h"
#include "support/TestFiles.h"

namespace {

// A 24 x 16 picture of a few flat colours (so GIF's palette and JPEG's blocks keep them) with,
// when asked, a clear band and a half-clear band.
wxImage sample(bool transparency)
{
    wxImage img(24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const wxColour c = stripTileColour(x / 8 + 3 * (y / 8));
            img.SetRGB(x, y, c.Red(), c.Green(), c.Blue());
        }
    if (transparency) {
        img.SetAlpha();
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 24; ++x) img.SetAlpha(x, y, x < 8 ? 0 : x < 16 ? 128 : 255);
    }
    return img;
}

// What the toolkit makes of a pixel's coverage: its alpha, else its mask, else opaque.
int coverage(const wxImage& img, int x, int y)
{
    if (img.HasAlpha()) return img.GetAlpha(x, y);
    if (img.HasMask())
        return img.GetRed(x, y) == img.GetMaskRed() && img.GetGreen(x, y) == img.GetMaskGreen() &&
                       img.GetBlue(x, y) == img.GetMaskBlue()
                   ? 0
                   : 255;
    return 255;
}

// Compares the picture with the toolkit's reading of the same file, colour for colour within
// `tolerance` wherever the pixel is not fully clear.
void expectSamePixels(const Picture& mine, const wxImage& theirs, int tolerance, const std::string& what)
{
    ASSERT_TRUE(mine.isOk()) << what;
    ASSERT_EQ(sizeOf(mine), theirs.GetSize()) << what;
    int worst = 0;
    for (int y = 0; y < mine.height(); ++y)
        for (int x = 0; x < mine.width(); ++x) {
            const int a = coverage(theirs, x, y);
            ASSERT_EQ(alphaAt(mine, x, y), a) << what << " at " << x << "," << y;
            if (a == 0) continue;
            const wxColour c = colourAt(mine, x, y);
            worst = std::max({worst, std::abs(c.Red() - theirs.GetRed(x, y)),
                              std::abs(c.Green() - theirs.GetGreen(x, y)), std::abs(c.Blue() - theirs.GetBlue(x, y))});
        }
    EXPECT_LE(worst, tolerance) << what;
}

// The bytes of a PNG file with the chunk after the signature (IHDR) given a new width and height.
std::string withHeaderSize(std::string png, uint32_t w, uint32_t h)
{
    auto put = [&png](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + size_t(i)] = char((v >> (24 - 8 * i)) & 0xff);
    };
    put(16, w);
    put(20, h);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);  // type and data
    put(29, uint32_t(crc));
    return png;
}

// The bytes of a PNG file with a chunk inserted after the header chunk (IHDR).
std::string withChunk(const std::string& png, const std::string& type, const std::string& data)
{
    std::string chunk(4, '\0');
    for (int i = 0; i < 4; ++i) chunk[size_t(i)] = char((data.size() >> (24 - 8 * i)) & 0xff);
    chunk += type + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data() + 4), uInt(4 + data.size()));
    for (int i = 0; i < 4; ++i) chunk += char((crc >> (24 - 8 * i)) & 0xff);
    return png.substr(0, 33) + chunk + png.substr(33);
}

class ImageFormats : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ImageFormats, EveryFormatReadsAsTheToolkitReadsIt)
{
    struct Case {
        const char* name;
        wxBitmapType type;
        bool transparency;
        int pngFormat;  // wxPNG_TYPE_*, 0 for the default
        int tolerance;
    };
    const Case cases[] = {
        {"rgb.png", wxBITMAP_TYPE_PNG, false, 0, 0},
        {"rgba.png", wxBITMAP_TYPE_PNG, true, 0, 0},
        {"palette.png", wxBITMAP_TYPE_PNG, false, wxPNG_TYPE_PALETTE, 0},
        {"grey.png", wxBITMAP_TYPE_PNG, false, wxPNG_TYPE_GREY, 0},
        {"picture.gif", wxBITMAP_TYPE_GIF, false, 0, 0},
        {"picture.jpg", wxBITMAP_TYPE_JPEG, false, 0, 12},  // two decoders of a lossy format
    };
    for (const Case& c : cases) {
        const std::wstring path = dir.file(wxString(c.name).ToStdWstring());
        wxImage written = sample(c.transparency);
        if (c.pngFormat) written.SetOption(wxIMAGE_OPTION_PNG_FORMAT, c.pngFormat);
        if (c.type == wxBITMAP_TYPE_GIF) {
            wxImage indexed;  // GIF keeps colours in a palette
            wxPalette* palette = nullptr;
            ASSERT_TRUE(wxQuantize::Quantize(written, indexed, &palette, 256, nullptr,
                                             wxQUANTIZE_FILL_DESTINATION_IMAGE));
            indexed.SetPalette(*palette);
            delete palette;
            written = indexed;
        }
        ASSERT_TRUE(written.SaveFile(path, c.type)) << c.name;
        wxImage reference;
        ASSERT_TRUE(reference.LoadFile(path, c.type)) << c.name;
        Picture mine;
        ASSERT_TRUE(loadImageFile(path, mine)) << c.name;
        expectSamePixels(mine, reference, c.tolerance, c.name);
    }

    // Colour-space chunks change nothing: the game shows the stored values, and so does the editor.
    ASSERT_TRUE(sample(true).SaveFile(dir.file(L"plain.png"), wxBITMAP_TYPE_PNG));
    const std::string plain = readFileBytes(dir.file(L"plain.png"));
    const std::string linear = withChunk(plain, "gAMA", std::string("\x00\x01\x86\xa0", 4));  // gamma 1.0
    const std::string profile = withChunk(linear, "sRGB", std::string(1, '\0'));
    for (const std::string& bytes : {linear, profile}) {
        writeFileBytes(dir.file(L"gamma.png"), bytes);
        wxImage reference;
        ASSERT_TRUE(reference.LoadFile(dir.file(L"gamma.png"), wxBITMAP_TYPE_PNG));
        Picture mine;
        ASSERT_TRUE(loadImageFile(dir.file(L"gamma.png"), mine));
        expectSamePixels(mine, reference, 0, "colour-space chunks");
    }
}

TEST_F(ImageFormats, DamagedAndHostileFilesAreRefusedWithoutWaitingOrEatingMemory)
{
    ASSERT_TRUE(sample(false).SaveFile(dir.file(L"good.png"), wxBITMAP_TYPE_PNG));
    const std::string good = readFileBytes(dir.file(L"good.png"));
    ASSERT_GT(good.size(), 40u);

    struct Case {
        const wchar_t* name;
        std::string bytes;
    };
    const Case cases[] = {
        {L"empty.png", ""},
        {L"junk.png", "not an image at all"},
        {L"cut.png", good.substr(0, good.size() / 2)},
        {L"header-only.png", good.substr(0, 33)},
        {L"huge.png", withHeaderSize(good, 1000000, 1000000)},  // 10^12 pixels claimed by a small file
        {L"zero.png", withHeaderSize(good, 0, 16)},
        {L"cut.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10)},
        {L"cut.gif", "GIF89a\x10\x00\x10\x00"},
    };
    for (const Case& c : cases) {
        writeFileBytes(dir.file(c.name), c.bytes);
        Picture p;
        EXPECT_FALSE(loadImageFile(dir.file(c.name), p)) << toFsPath(c.name);
        EXPECT_FALSE(p.isOk()) << toFsPath(c.name);
    }
    // A pipe given as an image is refused at once rather than waited on, and so is a folder.
    ASSERT_EQ(::mkfifo(toFsPath(dir.file(L"pipe.png")).c_str(), 0600), 0);
    Picture p;
    EXPECT_FALSE(loadImageFile(dir.file(L"pipe.png"), p));
    EXPECT_FALSE(loadImageFile(dir.path(), p));
    EXPECT_FALSE(loadImageFile(dir.file(L"missing.png"), p));
    EXPECT_TRUE(loadImageFile(dir.file(L"good.png"), p));

    // Other formats go to the reader the programs set (the toolkit's); without one they are refused.
    ASSERT_TRUE(sample(false).SaveFile(dir.file(L"picture.bmp"), wxBITMAP_TYPE_BMP));
    EXPECT_FALSE(loadImageFile(dir.file(L"picture.bmp"), p));
}

// The programs hand what the built-in readers cannot read to the toolkit; a header claiming too
// many pixels never gets that far.
TEST_F(ImageFormats, WhatTheBuiltInReadersLeaveGoesToTheOtherReaderButNeverAnOversizedImage)
{
    int calls = 0;
    std::vector<ImageFormat> formats;
    setOtherImageReader([&](const std::string&, ImageFormat format, Picture& out) {
        ++calls;
        formats.push_back(format);
        out = Picture(2, 3);
        return true;
    });
    struct Restore {
        ~Restore() { setOtherImageReader(nullptr); }
    } restore;

    ASSERT_TRUE(sample(false).SaveFile(dir.file(L"good.png"), wxBITMAP_TYPE_PNG));
    const std::string good = readFileBytes(dir.file(L"good.png"));
    Picture p;
    ASSERT_TRUE(decodeImage(good, p));  // read here
    EXPECT_EQ(sizeOf(p), wxSize(24, 16));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(sample(false).SaveFile(dir.file(L"good.bmp"), wxBITMAP_TYPE_BMP));
    for (const std::string& bytes : {readFileBytes(dir.file(L"good.bmp")), good.substr(0, good.size() / 2)}) {
        ASSERT_TRUE(decodeImage(bytes, p));
        EXPECT_EQ(sizeOf(p), wxSize(2, 3));
    }
    EXPECT_EQ(formats, (std::vector<ImageFormat>{ImageFormat::bmp, ImageFormat::png}));  // read as what was checked
    const std::string bigGif = std::string("GIF89a\xff\xff\xff\xff", 10) + std::string(20, '\0');
    for (const std::string& bytes : {withHeaderSize(good, 1000000, 1000000), bigGif, std::string("BM no header"),
                                     std::string("/* XPM */\n")})
        EXPECT_FALSE(decodeImage(bytes, p));
    // Within a smaller allowance (what a document has left), the header alone refuses.
    ImageProblem why;
    EXPECT_FALSE(decodeImage(good, p, 24 * 16 - 1, &why));
    EXPECT_EQ(why.kind, ImageProblem::Kind::tooManyPixels);
    EXPECT_EQ(why.width, 24u);
    EXPECT_EQ(why.height, 16u);
    EXPECT_EQ(calls, 2);
}

// The size of every format Yarb reads comes from its header, as the toolkit writes it; formats
// the toolkit reads but Yarb does not are named.
TEST_F(ImageFormats, EveryFormatDeclaresItsSizeInItsHeader)
{
    const std::pair<wxBitmapType, ImageFormat> formats[] = {
        {wxBITMAP_TYPE_PNG, ImageFormat::png}, {wxBITMAP_TYPE_JPEG, ImageFormat::jpeg},
        {wxBITMAP_TYPE_BMP, ImageFormat::bmp}, {wxBITMAP_TYPE_TGA, ImageFormat::tga},
        {wxBITMAP_TYPE_PNM, ImageFormat::pnm}, {wxBITMAP_TYPE_ICO, ImageFormat::ico},
        {wxBITMAP_TYPE_CUR, ImageFormat::cur}, {wxBITMAP_TYPE_PCX, ImageFormat::pcx},
        {wxBITMAP_TYPE_TIFF, ImageFormat::tiff},
    };
    for (const auto& [type, format] : formats) {
        const wxImage image = sample(false);
        const std::wstring path = dir.file(L"image");
        ASSERT_TRUE(image.SaveFile(path, type)) << int(format);
        ImageHeader header;
        ASSERT_TRUE(readImageHeader(readFileBytes(path), header)) << int(format);
        EXPECT_EQ(header.format, format);
        EXPECT_EQ(header.width, uint64_t(image.GetWidth())) << int(format);
        EXPECT_EQ(header.height, uint64_t(image.GetHeight())) << int(format);
    }
    // GIF: its first frame.
    wxImage indexed;
    wxPalette* palette = nullptr;
    ASSERT_TRUE(wxQuantize::Quantize(sample(false), indexed, &palette, 256, nullptr, wxQUANTIZE_FILL_DESTINATION_IMAGE));
    indexed.SetPalette(*palette);
    delete palette;
    ASSERT_TRUE(indexed.SaveFile(dir.file(L"image.gif"), wxBITMAP_TYPE_GIF));
    ImageHeader gif;
    ASSERT_TRUE(readImageHeader(readFileBytes(dir.file(L"image.gif")), gif));
    EXPECT_EQ(gif.format, ImageFormat::gif);
    EXPECT_EQ(gif.width, 24u);

    ASSERT_TRUE(sample(false).SaveFile(dir.file(L"image.xpm"), wxBITMAP_TYPE_XPM));
    for (const auto& [bytes, name] : {std::make_pair(readFileBytes(dir.file(L"image.xpm")), "XPM"),
                                      std::make_pair(std::string("FORM\0\0\0\x10ILBMBMHD", 16), "IFF"),
                                      std::make_pair(std::string("RIFF\0\0\0\0ACONanih", 16), "ANI"),
                                      std::make_pair(std::string("RIFF\0\0\0\0WEBPVP8 ", 16), "WebP")}) {
        ImageHeader header;
        ImageProblem why;
        EXPECT_FALSE(readImageHeader(bytes, header, limits::maxPixels, &why)) << name;
        EXPECT_EQ(why.kind, ImageProblem::Kind::unsupported) << name;
        EXPECT_EQ(why.format, name);
    }
}

TEST_F(ImageFormats, WrittenPngReadsBackPixelForPixelHereAndInTheToolkit)
{
    for (const bool transparency : {false, true}) {
        const wxImage source = sample(transparency);
        const size_t n = 24 * 16;
        std::vector<unsigned char> rgb(source.GetData(), source.GetData() + n * 3);
        std::vector<unsigned char> alpha;
        if (transparency) alpha.assign(source.GetAlpha(), source.GetAlpha() + n);
        const Picture picture(24, 16, rgb, alpha);

        std::string png;
        ASSERT_TRUE(encodePng(picture, png));
        Picture back;
        ASSERT_TRUE(decodeImage(png, back));
        ASSERT_EQ(sizeOf(back), wxSize(24, 16));
        EXPECT_EQ(back.hasAlpha(), transparency);
        EXPECT_EQ(std::vector<unsigned char>(back.rgb(), back.rgb() + n * 3), rgb);
        if (transparency) {
            EXPECT_EQ(std::vector<unsigned char>(back.alpha(), back.alpha() + n), alpha);
        }

        wxMemoryInputStream stream(png.data(), png.size());
        wxImage theirs;
        ASSERT_TRUE(theirs.LoadFile(stream, wxBITMAP_TYPE_PNG));
        expectSamePixels(back, theirs, 0, transparency ? "with alpha" : "opaque");
    }
    std::string none;
    EXPECT_FALSE(encodePng(Picture(), none));
}

// The fuzzer's corpus starts from one small file of every kind the reader knows (PNG of every
// colour type, 16-bit and interlaced; baseline, progressive and CMYK JPEG; GIF).
TEST_F(ImageFormats, FuzzCorpusReadsIntoWholePicturesOrIsRefused)
{
    const std::wstring folder = wxString(YARB_SOURCE_DIR "/fuzz/corpus/image_reader/").ToStdWstring();
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES);
    ASSERT_GE(files.size(), 11u);
    for (const wxString& f : files) {
        Picture p;
        if (!loadImageFile(f.ToStdWstring(), p)) continue;
        EXPECT_GT(p.width(), 0) << f;
        EXPECT_GT(p.height(), 0) << f;
    }
    for (const char* seed : {"deep.png", "grey.png", "interlaced.png", "palette-trns.png", "rgba.png",
                             "plain.jpg", "progressive.jpg", "picture.gif", "keyed.gif"}) {
        Picture p;
        EXPECT_TRUE(loadImageFile(folder + wxString(seed).ToStdWstring(), p)) << seed;
    }
    for (const wchar_t* name : {L"palette-trns.png", L"keyed.gif"}) {
        Picture keyed;
        ASSERT_TRUE(loadImageFile(folder + name, keyed));
        EXPECT_EQ(alphaAt(keyed, 1, 1), 0);  // the transparent colour
        EXPECT_EQ(alphaAt(keyed, 0, 0), 255);
        EXPECT_EQ(colourAt(keyed, 0, 0), *wxRED);
    }
}

TEST_F(ImageFormats, PartsAreClippedAndShareNothingWithTheirSource)
{
    std::vector<unsigned char> rgb(4 * 2 * 3), alpha(4 * 2);
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgb[i * 3] = static_cast<unsigned char>(i);
        alpha[i] = static_cast<unsigned char>(100 + i);
    }
    const Picture whole(4, 2, rgb, alpha);
    const Picture right = whole.part(2, 1, 5, 5);  // clipped to 2 x 1
    ASSERT_EQ(sizeOf(right), wxSize(2, 1));
    EXPECT_EQ(colourAt(right, 1, 0).Red(), 7);
    EXPECT_EQ(alphaAt(right, 0, 0), 106);
    EXPECT_NE(right.identity(), whole.identity());
    EXPECT_FALSE(whole.part(4, 0, 1, 1).isOk());
    EXPECT_FALSE(whole.part(-3, 0, 2, 2).isOk());
    EXPECT_FALSE(Picture(4, 2, rgb, std::vector<unsigned char>(3)).isOk());  // planes of the wrong size
    const Picture copy = whole;
    EXPECT_EQ(copy.identity(), whole.identity());
    EXPECT_EQ(whole.useCount(), 2);
}

}  // namespace
