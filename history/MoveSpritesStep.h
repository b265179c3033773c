#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "history/DocumentStep.h"

class Layer;

// Moves sprites of a layer ("move sprite"); they are found by their place in the layer's list.
class MoveSpritesStep : public DocumentStep {
public:
    struct Move {
        size_t index;
        int32_t fromX, fromY;
        int32_t toX, toY;
    };

    MoveSpritesStep(DocumentChoices& choices, Layer* layer, std::vector<Move> moves);

    size_t memorySize() const override { return sizeof(*this) + moves_.capacity() * sizeof(Move); }
    wxString name() const override;
    bool changesSomething() const override { return !moves_.empty(); }

private:
    DocumentChange doApply() override;
    DocumentChange doRevert() override;

    DocumentChange place(bool to);

    Layer* layer_;
    std::vector<Move> moves_;  // by ascending index
};
