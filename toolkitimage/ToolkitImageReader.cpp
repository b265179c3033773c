#include "toolkitimage/ToolkitImageReader.h"

#include <new>

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace {

wxBitmapType toolkitType(ImageFormat format)
{
    switch (format) {
    case ImageFormat::png:
        return wxBITMAP_TYPE_PNG;
    case ImageFormat::jpeg:
        return wxBITMAP_TYPE_JPEG;
    case ImageFormat::bmp:
        return wxBITMAP_TYPE_BMP;
    case ImageFormat::tga:
        return wxBITMAP_TYPE_TGA;
    case ImageFormat::pnm:
        return wxBITMAP_TYPE_PNM;
    case ImageFormat::ico:
        return wxBITMAP_TYPE_ICO;
    case ImageFormat::cur:
        return wxBITMAP_TYPE_CUR;
    case ImageFormat::pcx:
        return wxBITMAP_TYPE_PCX;
    case ImageFormat::tiff:
        return wxBITMAP_TYPE_TIFF;
    default:  // GIF (every frame would be held) and what nobody checked
        return wxBITMAP_TYPE_INVALID;
    }
}

}  // namespace

bool readWithToolkit(const std::string& bytes, ImageFormat format, ToolkitImage& out)
{
    const wxBitmapType type = toolkitType(format);
    if (type == wxBITMAP_TYPE_INVALID) return false;
    // Loaded as a module after the library started (yarb-export), no handler is there yet: they
    // are made for this read and released after it.
    struct Handlers {
        const bool own = !wxImage::FindHandler(wxBITMAP_TYPE_BMP);
        Handlers()
        {
            if (own) wxImage::InitStandardHandlers();
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxInitAllImageHandlers();
        }
        ~Handlers()
        {
            if (own) wxImage::CleanUpHandlers();
        }
    } handlers;
    wxLogNull quiet;  // the callers report failures with their own messages
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage image;
    return image.LoadFile(stream, type) && planesOf(image, out);
}

bool planesOf(const wxImage& source, ToolkitImage& out)
{
    if (!source.IsOk()) return false;
    wxImage image = source;
    if (image.HasMask() && !image.HasAlpha()) {
        image = source.Copy();  // the caller's image keeps its mask
        image.InitAlpha();
    }
    try {
        const size_t n = size_t(image.GetWidth()) * size_t(image.GetHeight());
        out.width = image.GetWidth();
        out.height = image.GetHeight();
        out.rgb.assign(image.GetData(), image.GetData() + n * 3);
        if (image.HasAlpha()) out.alpha.assign(image.GetAlpha(), image.GetAlpha() + n);
        else out.alpha.clear();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
