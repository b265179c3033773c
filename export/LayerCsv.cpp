// Layer CSV files: one line per row of tile numbers, CR LF line ends.
#include "export/LayerCsv.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include <wx/intl.h>
#include <wx/log.h>

#include "export/CsvText.h"
#include "export/OutputFile.h"
#include "model/AutoPath.h"
#include "model/DocumentBudget.h"
#include "model/FileBytes.h"
#include "model/Layer.h"
#include "model/TileNumbers.h"

namespace {

// Such cells came from an older version or another program: the file holds them as they are.
void warnTilesOutside(const Layer& layer, uint64_t count)
{
    const auto n = static_cast<unsigned long long>(count);
    if (layer.tileset.tileCount > 0)
        wxLogWarning(wxPLURAL("Layer \"%s\" has %llu cell whose tile number its strip of %d tiles does not have.",
                              "Layer \"%s\" has %llu cells whose tile numbers its strip of %d tiles does not have.", n),
                     layer.name, n, layer.tileset.tileCount);
    else
        wxLogWarning(wxPLURAL("Layer \"%s\" has %llu cell with a negative tile number.",
                              "Layer \"%s\" has %llu cells with negative tile numbers.", n),
                     layer.name, n);
}

}  // namespace

bool exportLayerCsv(const Layer& layer, const std::wstring& path, OutputBatch* batch)
{
    const MapMatrix<TileInfo>& matrix = layer.matrix;
    OutputFile out(path, batch);
    if (!out.isOpen()) {
        wxLogError(_("Error opening path %s to write CSV to.\n%s"), path, out.openProblem());
        return false;
    }
    const uint32_t w = matrix.width, h = matrix.height;
    uint64_t outside = 0;  // cells whose tile the strip does not have
    if (w > 0 && h > 0) {
        // Rows are formatted into a buffer that is written whenever it fills up.
        constexpr size_t chunk = 256 * 1024;
        constexpr size_t perCell = 11;  // ten digits and a comma
        std::vector<char> buf(std::max<size_t>(chunk, size_t(w) * perCell + 2) + 4);
        char* const begin = buf.data();
        char* const limit = begin + buf.size() - 4;  // spare bytes for appendTile
        char* p = begin;
        const TileInfo* cell = matrix.array.data();
        const int32_t tileCount = layer.tileset.tileCount;
        for (uint32_t y = 0; y < h; ++y) {
            if (size_t(limit - p) < size_t(w) * perCell + 2) {
                out.write(begin, size_t(p - begin));
                p = begin;
            }
            outside += tileOutsideStrip(cell->tile, tileCount);
            p = appendTileNumber(p, cell->tile);
            ++cell;
            for (uint32_t x = 1; x < w; ++x, ++cell) {
                *p++ = ',';
                outside += tileOutsideStrip(cell->tile, tileCount);
                p = appendTileNumber(p, cell->tile);
            }
            *p++ = '\r';
            *p++ = '\n';
        }
        out.write(begin, size_t(p - begin));
    }
    if (!out.close()) {
        wxLogError(_("Error writing to path %s: %s. The previous file is unchanged."), path,
                   wxString::FromUTF8(std::strerror(out.error())));
        return false;
    }
    if (outside > 0) warnTilesOutside(layer, outside);
    return true;
}

namespace {

// The first value, row by row, that no tile of the strip has.
std::optional<TileOutside> firstValueOutside(const CsvRows& rows, int32_t tileCount)
{
    size_t from = 0;
    for (size_t y = 0; y < rows.rowEnds.size(); ++y) {
        const size_t to = rows.rowEnds[y];
        for (size_t i = from; i < to; ++i)
            if (tileOutsideStrip(rows.values[i], tileCount)) return TileOutside{y + 1, i - from + 1, rows.values[i]};
        from = to;
    }
    return std::nullopt;
}

}  // namespace

bool importLayerCsv(Layer& layer, const std::wstring& path)
{
    DocumentBudget alone;
    return importLayerCsv(layer, path, alone, layer.tileset.tileCount);
}

bool importLayerCsv(Layer& layer, const std::wstring& path, DocumentBudget& budget, int32_t tileCount, bool* padded)
{
    MapMatrix<TileInfo>& matrix = layer.matrix;
    if (padded) *padded = false;
    std::string text;
    uint64_t tooLarge = 0;
    if (!readWholeFile(path, text, limits::maxFileBytes, &tooLarge)) {
        if (tooLarge) wxLogWarning("%s", fileTooLargeMessage(path, tooLarge));
        else wxLogError(_("Error opening path %s to read CSV from."), path);
        return false;
    }

    CsvRows rows;
    std::wstring badValue;
    const uint64_t cellsLeft = budget.cells() < limits::maxCells ? limits::maxCells - budget.cells() : 0;
    if (!readCsvRows(text, false, rows, badValue, cellsLeft)) {
        wxLogError("%s", badValue);
        return false;
    }
    const std::vector<uint32_t>& values = rows.values;
    const std::vector<size_t>& rowEnds = rows.rowEnds;
    const uint32_t width = rows.width;

    if (rows.height == 0 || width == 0) {
        wxLogWarning(_("Empty file %s"), path);
        return false;
    }
    // A grid measured past the budget (rows.tooLarge) never fits: its cells are more than were left.
    if (!budget.takeCells(width, rows.height,
                          wxString::Format(_("The CSV file %s, of %u x %llu cells,"), path, width,
                                           static_cast<unsigned long long>(rows.height)))) {
        wxLogWarning("%s", budget.problem());
        return false;
    }
    // A negative number, or one past the strip, would reach the game's CSV as a tile it does not have.
    if (const std::optional<TileOutside> outside = firstValueOutside(rows, tileCount)) {
        wxLogWarning("%s", tileOutsideMessage(*outside, tileCount));
        return false;
    }

    const uint32_t height = static_cast<uint32_t>(rowEnds.size());
    try {
        // Only now is the layer's grid replaced; its storage is reused when large enough.
        const size_t total = size_t(width) * height;
        std::vector<TileInfo> cells;
        if (matrix.array.capacity() >= total) cells.swap(matrix.array);
        cells.clear();
        cells.resize(total);  // default cells; can only fail while the layer still holds its grid
        size_t from = 0;
        for (uint32_t y = 0; y < height; ++y) {
            TileInfo* row = cells.data() + size_t(y) * width;
            const size_t to = rowEnds[y];
            for (size_t i = from; i < to; ++i) (row++)->tile = values[i];  // a short row keeps tile 0 cells
            from = to;
        }
        matrix.array.swap(cells);
    } catch (const std::bad_alloc&) {
        wxLogError(_("Not enough memory for a grid of %u x %u tiles."), width, height);
        return false;
    }
    matrix.width = width;
    matrix.height = height;
    if (rows.ragged.row != 0) {
        const auto count = static_cast<unsigned long long>(rows.ragged.count);
        wxLogWarning(wxPLURAL("Rows have different lengths: row %llu has %llu value, row %llu has %llu; short rows "
                              "were filled with 0.",
                              "Rows have different lengths: row %llu has %llu values, row %llu has %llu; short rows "
                              "were filled with 0.",
                              count),
                     static_cast<unsigned long long>(rows.ragged.row), count,
                     static_cast<unsigned long long>(rows.ragged.widthRow),
                     static_cast<unsigned long long>(rows.ragged.width));
        if (padded) *padded = true;
    }
    return true;
}
