/*
 * Collects, from a layer list, the names, identifiers and constants already in use, and hands out
 * names that clash with none of them, recording each name it gives so later calls avoid it too.
 */
#include "model/LayerNames.h"

#include "model/LayerList.h"

LayerNames::LayerNames(const LayerList& list, const Layer* except)
{
    for (const auto& l : list.layers) {
        if (l.get() == except) continue;
        names_.insert(l->name);
        identifiers_.insert(l->identifierName);
        constants_.insert(l->constantName);
    }
}

bool LayerNames::taken(const std::wstring& name) const
{
    return names_.count(name) || identifiers_.count(makeIdentifierName(name)) ||
           constants_.count(makeConstantName(name));
}

void LayerNames::add(const std::wstring& name)
{
    names_.insert(name);
    identifiers_.insert(makeIdentifierName(name));
    constants_.insert(makeConstantName(name));
}

std::wstring LayerNames::take(const std::wstring& wanted)
{
    std::wstring name = wanted;
    if (taken(name)) {
        // Many layers of one name (an imported map) go on where the last one stopped.
        unsigned& n = next_.try_emplace(wanted, 2).first->second;
        do name = wanted + L" " + std::to_wstring(n++);
        while (taken(name));
    }
    add(name);
    return name;
}
