#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

class Layer;
class LayerList;

// The layer names taken in a list, for giving layers names no other layer has: a name is taken
// when a layer has it, or has one that becomes the same identifier or constant in the
// generated code ("Back ground" and "back  ground" both give layerBackGround).
class LayerNames {
public:
    // The names of every layer of `list` but `except`.
    explicit LayerNames(const LayerList& list, const Layer* except = nullptr);

    // `wanted`, or the first of "wanted 2", "wanted 3"... that is free; the name is taken from
    // then on.
    std::wstring take(const std::wstring& wanted);

private:
    bool taken(const std::wstring& name) const;
    void add(const std::wstring& name);

    std::unordered_set<std::wstring> names_, identifiers_, constants_;
    std::unordered_map<std::wstring, unsigned> next_;  // the number to try next after a wanted name
};
