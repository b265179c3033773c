#pragma once
#include <cstdint>
#include <map>
#include <string>

#include <wx/string.h>

#include "model/DocumentLimits.h"
#include "model/Picture.h"

class ConvertedImages;
class Layer;
class YarbMap;

// What one document may still take of limits::maxCells and limits::maxPixels. A reader carries
// one through a whole load and takes from it what the file declares before allocating; the
// editor makes one from the open document before an edit makes cells. A refusal takes nothing
// and leaves in problem() a message naming what is too large and by how much.
class DocumentBudget {
public:
    // The budget of an empty document; images the document holds converted but not yet written
    // are taken from `converted`.
    explicit DocumentBudget(const ConvertedImages* converted = nullptr) : converted_(converted) {}
    // What `doc` holds already: the cells of its layers but `except` (a layer about to be
    // replaced) and the pixels of its images, each picture counted once.
    explicit DocumentBudget(const YarbMap& doc, const Layer* except = nullptr);

    // Takes the cells of a width x height grid for `what` (describeLayer, describeGrid, ...).
    bool takeCells(uint64_t width, uint64_t height, const wxString& what);
    // Loads the image file at `path` for the document (or the converted image of that path),
    // refusing it from its header when its pixels do not fit. A file loaded before through this budget is not read again: the
    // picture is shared. On failure problem() says why, or is empty for a file that is simply
    // no readable image (the callers have their own message for that).
    bool loadImage(const std::wstring& path, Picture& out);

    uint64_t cells() const { return cells_; }
    uint64_t pixels() const { return pixels_; }
    const wxString& problem() const { return problem_; }

private:
    const ConvertedImages* converted_ = nullptr;
    uint64_t cells_ = 0;
    uint64_t pixels_ = 0;
    std::map<std::wstring, Picture> pictures_;
    wxString problem_;
};

// What the budget's messages name: a layer of a given size, or of a number of cells.
wxString describeLayer(const std::wstring& name, uint64_t width, uint64_t height);
wxString describeLayerCells(const std::wstring& name, uint64_t cells);
