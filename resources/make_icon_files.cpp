// Writes the application and map-file icons compiled into the program as PNG files of the icon
// theme's layout (hicolor/<size>x<size>/apps|mimetypes/), for the installation.
#include <cstdio>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

#include "resources/Resources.h"

int main(int argc, char** argv)
{
    // Wrong usage exits with 2. A failed wx start or a failed write exits with 1, and 0 means
    // every file was written.
    if (argc != 2) {
        std::fputs("usage: make_icon_files OUTPUT-FOLDER\n", stderr);
        return 2;
    }
    wxInitializer wx;
    if (!wx.IsOk()) return 1;
    // SaveFile below needs the PNG handler to be registered first.
    wxImage::AddHandler(new wxPNGHandler);
    const wxString root = wxString::FromUTF8(argv[1]);
    for (int size : iconSizes()) {
        const wxString dir = wxString::Format("%s/hicolor/%dx%d/", root, size, size);
        const struct {
            wxImage image;
            wxString file;
        } files[] = {{appIcon(size), dir + "apps/yarb.png"}, {mapFileIcon(size), dir + "mimetypes/application-x-yarb.png"}};
        for (const auto& f : files) {
            // The size and kind folders are made with their parents; if making them fails, the
            // save below fails and reports it.
            wxFileName::Mkdir(wxFileName(f.file).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
            // A picture whose width is not the folder's size stops the run, so no file of the
            // wrong size lands in a size folder.
            if (f.image.GetWidth() != size || !f.image.SaveFile(f.file, wxBITMAP_TYPE_PNG)) {
                std::fprintf(stderr, "make_icon_files: could not write %s\n", static_cast<const char*>(f.file.utf8_str()));
                return 1;
            }
        }
    }
    return 0;
}
