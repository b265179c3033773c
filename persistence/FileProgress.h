#pragma once
#include <functional>

// Told how far a long read or write of a file has come: the share done, from 0 to 1, or a
// negative value when the share cannot be known (the file is being read by the archive
// library's own reader). Called about once per megabyte. A read stops, changing nothing, when
// it returns false; a write goes on whatever it returns.
using FileProgress = std::function<bool(double done)>;
