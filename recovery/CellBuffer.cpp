/*
 * Provides buffers of TileInfo cells for captures and reuses the large ones. A buffer below
 * kMappedCells comes from operator new, and a larger one is an anonymous mapping aligned to a 2
 * MiB huge page. takeCells hands out a pooled mapped buffer that fits or makes a new one, and
 * giveCells returns mapped buffers to one process-wide pool. limitPool and prepareCells set how
 * many cells the pool may keep, the oldest buffers going first; the pool's mutex guards it, and
 * dropped buffers are unmapped after the lock is released.
 */
#include "recovery/CellBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace recovery {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Smaller copies come from the heap and are not kept.
constexpr size_t kMappedCells = (size_t(1) << 20) / sizeof(TileInfo);

struct Pool {
    std::mutex mutex;
    std::vector<CellBuffer> buffers;  // oldest first
    size_t limitCells = 0;
};

Pool& pool()
{
    static Pool p;
    return p;
}

size_t cellsIn(const std::vector<CellBuffer>& buffers)
{
    size_t n = 0;
    for (const CellBuffer& b : buffers) n += b.capacity();
    return n;
}

// Moves the oldest buffers past the limit to `dropped` (called with the lock held).
void trim(Pool& p, std::vector<CellBuffer>& dropped)
{
    // The total counts capacities, and the front is the oldest. With a limit of 10 and capacities
    // 4, 5 and 6, the 4 goes, 11 still exceeds 10, so the 5 goes too, leaving 6.
    while (!p.buffers.empty() && cellsIn(p.buffers) > p.limitCells) {
        dropped.push_back(std::move(p.buffers.front()));
        p.buffers.erase(p.buffers.begin());
    }
}

size_t mappedCells(size_t n)
{
    return n >= kMappedCells ? n : 0;
}

}  // namespace

CellBuffer::CellBuffer(size_t capacity) : capacity_(capacity)
{
    if (capacity < kMappedCells) {
        cells_ = capacity ? static_cast<TileInfo*>(::operator new(capacity * sizeof(TileInfo))) : nullptr;
        return;
    }
    // Aligned on a huge page, so that the whole block may be made of them.
    const size_t bytes = (capacity * sizeof(TileInfo) + kHugePage - 1) / kHugePage * kHugePage;
    mappedBytes_ = bytes + kHugePage;
    mapping_ = ::mmap(nullptr, mappedBytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping_ == MAP_FAILED) {
        mapping_ = nullptr;
        // A failed mapping throws as a failed new would, and mapping_ is left null.
        throw std::bad_alloc();
    }
    const uintptr_t start = (reinterpret_cast<uintptr_t>(mapping_) + kHugePage - 1) / kHugePage * kHugePage;
    cells_ = reinterpret_cast<TileInfo*>(start);
#ifdef MADV_HUGEPAGE
    ::madvise(cells_, bytes, MADV_HUGEPAGE);
#endif
}

CellBuffer::~CellBuffer()
{
    release();
}

void CellBuffer::release()
{
    if (mapping_) ::munmap(mapping_, mappedBytes_);
    else ::operator delete(cells_);
    mapping_ = nullptr;
    cells_ = nullptr;
    mappedBytes_ = capacity_ = size_ = 0;
}

CellBuffer::CellBuffer(CellBuffer&& o) noexcept
    : mapping_(o.mapping_), mappedBytes_(o.mappedBytes_), cells_(o.cells_), capacity_(o.capacity_), size_(o.size_)
{
    o.mapping_ = nullptr;
    o.cells_ = nullptr;
    o.mappedBytes_ = o.capacity_ = o.size_ = 0;
}

CellBuffer& CellBuffer::operator=(CellBuffer&& o) noexcept
{
    if (this != &o) {
        // The old contents are released first, so after the swaps the source is left empty, not
        // holding this buffer's old memory.
        release();
        std::swap(mapping_, o.mapping_);
        std::swap(mappedBytes_, o.mappedBytes_);
        std::swap(cells_, o.cells_);
        std::swap(capacity_, o.capacity_);
        std::swap(size_, o.size_);
    }
    return *this;
}

void CellBuffer::assign(const TileInfo* cells, size_t n)
{
    // At most capacity cells are copied: 10 cells into a capacity of 8 copy 8, and size() reports
    // 8.
    size_ = std::min(n, capacity_);
    if (size_) std::memcpy(static_cast<void*>(cells_), cells, size_ * sizeof(TileInfo));
}

void CellBuffer::prefault()
{
    // Zeros are written over the whole capacity, not just size, so every page is touched here.
    if (capacity_) std::memset(static_cast<void*>(cells_), 0, capacity_ * sizeof(TileInfo));
}

CellBuffer takeCells(size_t n)
{
    if (mappedCells(n)) {
        Pool& p = pool();
        std::lock_guard<std::mutex> lock(p.mutex);
        // The smallest that fits, unless it is more than twice as large.
        auto best = p.buffers.end();
        // For 1000 cells and pooled capacities 900, 1500 and 2500, the choice is 1500: 900 is too
        // small and 2500 is more than twice as large.
        for (auto it = p.buffers.begin(); it != p.buffers.end(); ++it)
            if (it->capacity() >= n && it->capacity() <= 2 * n &&
                (best == p.buffers.end() || it->capacity() < best->capacity()))
                best = it;
        if (best != p.buffers.end()) {
            CellBuffer b = std::move(*best);
            p.buffers.erase(best);
            return b;
        }
    }
    // Small requests, and large ones with no fitting buffer in the pool, get a new buffer.
    return CellBuffer(n);
}

void giveCells(CellBuffer buffer)
{
    // A buffer that is not mapped is freed here, when the parameter goes out of scope.
    if (!buffer.mapped()) return;
    Pool& p = pool();
    std::vector<CellBuffer> dropped;  // unmapped once the lock is let go
    std::lock_guard<std::mutex> lock(p.mutex);
    p.buffers.push_back(std::move(buffer));
    trim(p, dropped);
}

void limitPool(size_t cells)
{
    Pool& p = pool();
    std::vector<CellBuffer> dropped;
    std::lock_guard<std::mutex> lock(p.mutex);
    // A lower limit takes effect at once by dropping the oldest buffers.
    p.limitCells = cells;
    trim(p, dropped);
}

void prepareCells(const size_t* counts, size_t layers)
{
    std::vector<CellBuffer> made;
    size_t total = 0;
    for (size_t i = 0; i < layers; ++i) {
        if (!mappedCells(counts[i])) continue;
        total += counts[i];
        // Each large layer's buffer is made and zeroed before the lock is taken, so other callers
        // of the pool are not held up by this work.
        made.emplace_back(counts[i]).prefault();
    }
    Pool& p = pool();
    std::vector<CellBuffer> dropped;
    std::lock_guard<std::mutex> lock(p.mutex);
    // The limit becomes exactly the cells just made, so once buffers given back push the pool past
    // it, the oldest are dropped.
    p.limitCells = total;
    // What the pool held before is older than the document it was made for.
    for (CellBuffer& b : p.buffers) dropped.push_back(std::move(b));
    p.buffers.clear();
    for (CellBuffer& b : made) p.buffers.push_back(std::move(b));
}

}  // namespace recovery
