#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/TestFiles.h"

// What one run of Tiled's command line did.
struct TiledRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string err;
};

// Runs Debian's `tiled` with `args` in the folder `cwd`, headless.
TiledRun runTiled(const std::vector<std::string>& args, const std::wstring& cwd);

// The text of a <data> element holding `gids` in one of the layer formats Tiled reads:
// "csv", "tiles" (<tile gid> elements), "base64", "zlib", "gzip" or "zstd". `attributes` gets
// the element's attributes (encoding="..." compression="...").
std::string encodeLayerData(const std::string& format, const std::vector<uint32_t>& gids, std::string& attributes);
std::string zlibCompress(const std::string& bytes, bool gzip);

// Tiled's CSV export of one layer: rows of values, -1 for an empty cell.
std::vector<std::vector<int64_t>> readTiledCsv(const std::wstring& path);

// An atlas of `columns` x `rows` square tiles of `tile` pixels with `margin` and `spacing`, tile
// t painted in stripTileColour(t), the gaps in magenta.
void writeAtlasPng(const std::wstring& path, int columns, int rows, int tile, int margin, int spacing);
