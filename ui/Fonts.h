#pragma once
#include <wx/font.h>

// A font of the named face when the system has it, otherwise of the given family
// (Tahoma falls back to the default family, Courier New to the fixed-width one).
wxFont faceOrFamilyFont(int pointSize, const wxString& face, wxFontFamily fallback, bool bold = false);
