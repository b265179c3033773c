#pragma once
#include <cstddef>
#include <cstdint>

#include "model/TileInfo.h"

namespace recovery {

// Memory for the copy of a layer's cells. A large block is mapped on huge pages where the system
// offers them, so that copying a large map costs few page faults, and it is used again by the
// next capture (takeCells, giveCells): the pages are already there.
class CellBuffer {
public:
    CellBuffer() = default;
    explicit CellBuffer(size_t capacity);
    ~CellBuffer();
    CellBuffer(CellBuffer&& o) noexcept;
    CellBuffer& operator=(CellBuffer&& o) noexcept;
    CellBuffer(const CellBuffer&) = delete;
    CellBuffer& operator=(const CellBuffer&) = delete;

    const TileInfo* data() const { return cells_; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool mapped() const { return mapping_ != nullptr; }
    // Copies `n` cells in (n no more than the capacity).
    void assign(const TileInfo* cells, size_t n);
    // Touches every page, so that a later copy into it costs no page fault.
    void prefault();

private:
    void release();

    void* mapping_ = nullptr;  // of mappedBytes_, or null for a block from the heap
    size_t mappedBytes_ = 0;
    TileInfo* cells_ = nullptr;
    size_t capacity_ = 0;
    size_t size_ = 0;
};

// A buffer for `n` cells, one kept from an earlier capture when one fits.
CellBuffer takeCells(size_t n);
// Keeps a buffer for the next capture; the pool holds no more than the largest document
// captured or prepared for lately needs.
void giveCells(CellBuffer buffer);
// The pool keeps buffers of no more than `cells` cells together (what a capture of the open
// document takes).
void limitPool(size_t cells);
// Makes buffers for layers of these numbers of cells ready in the pool, on the calling thread.
void prepareCells(const size_t* counts, size_t layers);

}  // namespace recovery
