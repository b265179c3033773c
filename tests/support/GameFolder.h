#pragma once
#include <cstdio>
#include <string>

#include <wx/filename.h>
#include <wx/image.h>

#include "model/YarbMap.h"

// The game project that the programs making the export tests' maps write into: paths under its
// root, folders, small images and text files.
namespace gameFolder {

inline std::wstring root;  // ends with a separator

inline void setRoot(const char* path)
{
    root = wxFileName::DirName(wxString::FromUTF8(path)).GetFullPath().ToStdWstring();
}

inline std::wstring at(const std::wstring& rel)
{
    return root + rel;
}

inline void folder(const std::wstring& rel)
{
    wxFileName::Mkdir(at(rel), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}

// A strip of w x h pixels whose tiles differ.
inline void png(const std::wstring& rel, int w, int h)
{
    wxImage img(w, h);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) img.SetRGB(x, y, (x * 37) & 0xFF, (y * 53) & 0xFF, (x / h * 70) & 0xFF);
    img.SaveFile(at(rel), wxBITMAP_TYPE_PNG);
}

inline bool writeText(const std::wstring& rel, const std::string& text)
{
    FILE* f = std::fopen(wxString(at(rel)).utf8_str(), "wb");
    if (!f) return false;
    const bool ok = std::fputs(text.c_str(), f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// A sprite type of the map, with the image `image` (none when empty).
inline SpriteType* spriteType(YarbMap& doc, const wchar_t* name, const std::wstring& code, const std::wstring& image)
{
    SpriteType* t = doc.spriteTypeList.addType();
    t->name = name;
    t->createCode = code;
    if (!image.empty()) t->loadFrom(0, at(image));
    return t;
}

}  // namespace gameFolder
