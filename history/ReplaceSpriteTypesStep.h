#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "history/DocumentStep.h"
#include "model/Sprite.h"
#include "model/SpriteType.h"

class Layer;
class YarbMap;

// Puts a whole new list of sprite types in place of the document's ("import sprite types"):
// every sprite takes the new type of its old type's name (the last of that name), sprites whose
// name has no match go. The step keeps the list and the sprites that are not in the document,
// so undo gives back the very same type objects.
class ReplaceSpriteTypesStep : public DocumentStep {
public:
    // Takes the types out of `imported`; no sprite type is selected afterwards.
    ReplaceSpriteTypesStep(DocumentChoices& choices, YarbMap& doc, SpriteTypeList& imported,
                                   const wxString& label);

    size_t memorySize() const override;
    wxString name() const override { return label_; }
    bool changesSomething() const override { return changes_; }

    // Whether a map file would hold the same for both lists (names, code, image paths, frames).
    static bool savesSameTypes(const std::list<SpriteType>& a, const std::list<SpriteType>& b);

private:
    DocumentChange doApply() override { return swap(); }
    DocumentChange doRevert() override { return swap(); }

    DocumentChange swap();

    YarbMap* doc_;
    std::list<SpriteType> types_;
    int32_t stripWidth_;
    int32_t stripHeight_;
    std::vector<std::pair<Layer*, std::list<Sprite>>> sprites_;
    wxString label_;
    bool changes_ = true;
};
