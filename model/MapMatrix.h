#pragma once
#include <cassert>
#include <cstdint>
#include <vector>

// Row-major grid: the cell of column x, row y is array[x + y * width].
template <typename T>
struct MapMatrix {
    std::vector<T> array;
    uint32_t width = 0;
    uint32_t height = 0;

    MapMatrix() = default;
    MapMatrix(uint32_t w, uint32_t h, const T& fill = T())
        : array(static_cast<size_t>(w) * h, fill), width(w), height(h)
    {
    }

    bool contains(int64_t x, int64_t y) const
    {
        return x >= 0 && y >= 0 && x < static_cast<int64_t>(width) && y < static_cast<int64_t>(height);
    }

    // Callers keep (x, y) inside the grid. Outside it a scratch cell is handed out
    // (reset each time), so a stray access never touches memory outside the vector.
    T& at(int64_t x, int64_t y)
    {
        if (contains(x, y) && index(x, y) < array.size())
            return array[index(x, y)];
        assert(!"MapMatrix::at outside the grid");
        scratch = T();
        return scratch;
    }
    const T& at(int64_t x, int64_t y) const { return const_cast<MapMatrix*>(this)->at(x, y); }

private:
    static size_t index(int64_t x, int64_t y, uint32_t w) { return static_cast<size_t>(x) + static_cast<size_t>(y) * w; }
    size_t index(int64_t x, int64_t y) const { return index(x, y, width); }
    T scratch{};
};
