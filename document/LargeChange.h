#pragma once
#include <functional>

// Commands that replace much of the document at once (removing a layer, resizing, replacing
// tiles, importing CSV or sprite types, opening another map) call beforeLargeChange() first, so
// that unsaved work is kept as a recovery snapshot before they run. The application installs
// what that does; without it nothing happens.
void beforeLargeChange();
// Makes `action` what beforeLargeChange() runs (empty: nothing).
void onLargeChange(std::function<void()> action);
