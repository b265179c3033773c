#pragma once
#include <wx/image.h>

#include "model/Picture.h"

// Between the document's pictures and the toolkit's images, for the controls that show them.
// Both copy the pixels; a mask colour becomes transparency.
wxImage toWxImage(const Picture& picture);
Picture toPicture(const wxImage& image);

// The wildcard of the file dialogs that pick a tileset or sprite image.
wxString imageFileWildcard();
