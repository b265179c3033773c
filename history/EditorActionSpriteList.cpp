/*
 * Adds a sprite to a layer's sprite list or removes one as a single step. An add is undone by
 * removing at the same index, and a removal by inserting the kept copy back there. A step built
 * with a null layer or an index out of range does nothing.
 */
#include "history/EditorActionSpriteList.h"

#include <iterator>

#include <wx/intl.h>

#include "model/DocumentChange.h"
#include "model/Layer.h"

// Adding appends, so the index is the list's size when the step is made; undo removes at that
// index.
EditorActionSpriteList::EditorActionSpriteList(Layer* layer, const Sprite& sprite)
    : layer_(layer), index_(layer ? layer->spriteList.sprites.size() : 0), sprite_(sprite), adding_(true)
{
    valid_ = layer != nullptr;
}

EditorActionSpriteList::EditorActionSpriteList(Layer* layer, size_t index) : layer_(layer), index_(index), adding_(false)
{
    valid_ = layer && index < layer->spriteList.sprites.size();
    // The sprite is copied so that revert can put it back.
    if (valid_) sprite_ = *std::next(layer->spriteList.sprites.begin(), static_cast<std::ptrdiff_t>(index));
}

void EditorActionSpriteList::insert()
{
    auto& sprites = layer_->spriteList.sprites;
    // Inserting accepts an index equal to the size, which appends; remove below needs a sprite at
    // the index.
    if (index_ > sprites.size()) return;
    sprites.insert(std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index_)), sprite_);
    notifyDocumentChange(DocumentChange::sprites, layer_);
}

void EditorActionSpriteList::remove()
{
    auto& sprites = layer_->spriteList.sprites;
    if (index_ >= sprites.size()) return;
    sprites.erase(std::next(sprites.begin(), static_cast<std::ptrdiff_t>(index_)));
    notifyDocumentChange(DocumentChange::sprites, layer_);
}

void EditorActionSpriteList::apply()
{
    if (!valid_) return;
    adding_ ? insert() : remove();
}

void EditorActionSpriteList::revert()
{
    if (!valid_) return;
    adding_ ? remove() : insert();
}

size_t EditorActionSpriteList::memorySize() const
{
    size_t size = sizeof(*this);
    // Each property counts as the capacities of its two strings in wide characters plus 64 bytes.
    for (const auto& [name, value] : sprite_.properties)
        size += 64 + (name.capacity() + value.capacity()) * sizeof(wchar_t);
    return size;
}

wxString EditorActionSpriteList::name() const
{
    return adding_ ? _("add sprite") : _("remove sprite");
}
