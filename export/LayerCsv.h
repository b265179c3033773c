#pragma once
#include <cstdint>
#include <string>

class DocumentBudget;
class Layer;
class OutputBatch;

// A layer's CSV file. The file replaces the previous one once complete, or when `batch`
// commits.
bool exportLayerCsv(const Layer& layer, const std::wstring& path, OutputBatch* batch = nullptr);
// Refuses tile numbers the layer's strip, when loaded, has no tile for.
bool importLayerCsv(Layer& layer, const std::wstring& path);
// The same within what the document may still take (a budget made without this layer's cells
// when the grid is replaced): a grid that does not fit is refused with the budget's message.
// A negative number, or with `tileCount` > 0 a number at or past it, is refused naming the
// first. Rows of different lengths are padded with a warning, and `padded` says so.
bool importLayerCsv(Layer& layer, const std::wstring& path, DocumentBudget& budget, int32_t tileCount = 0,
                    bool* padded = nullptr);
