#include "document/LargeChange.h"

#include <utility>

namespace {
std::function<void()>& installed()
{
    static std::function<void()> action;
    return action;
}
}  // namespace

void beforeLargeChange()
{
    if (installed()) installed()();
}

void onLargeChange(std::function<void()> action)
{
    installed() = std::move(action);
}
