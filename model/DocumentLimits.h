#pragma once
#include <cstdint>

// What Yarb reads and holds at most, so that a small hostile file or a slip of the finger cannot
// take gigabytes. Far above any level a Flash game holds; the user guide states the same numbers.
namespace limits {

// Cells in all layers of one document together.
constexpr uint64_t maxCells = uint64_t(1) << 26;
// Pixels in all images of one document together, each image file counted once.
constexpr uint64_t maxPixels = uint64_t(1) << 27;
// Bytes of one file read whole (a Tiled map or tileset, a CSV file, an image) or of pasted text.
constexpr uint64_t maxFileBytes = uint64_t(256) << 20;

}  // namespace limits
