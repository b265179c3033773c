/*
 * Describes what an edit changed and delivers it to one listener. A DocumentChange is a bit set of
 * kinds plus, for cell edits, the layer and rectangle that were touched, and merge widens it to
 * cover both changes. DocumentChangeSink delivers each change at once, except while a
 * DocumentChangeBatch is alive. During a batch it folds changes into one pending change, which is
 * sent when the outermost batch ends.
 */
#include "model/DocumentChange.h"

#include <algorithm>
#include <utility>

void CellRect::unite(const CellRect& other)
{
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    const int64_t left = std::min(x, other.x), top = std::min(y, other.y);
    // Edges are computed in 64 bits so that x + width cannot overflow: {0,0,2,2} with {5,1,3,1}
    // gives {0,0,8,2}, and a span wider than INT32_MAX is clamped.
    const int64_t right = std::max(int64_t(x) + width, int64_t(other.x) + other.width);
    const int64_t bottom = std::max(int64_t(y) + height, int64_t(other.y) + other.height);
    x = static_cast<int32_t>(left);
    y = static_cast<int32_t>(top);
    width = static_cast<int32_t>(std::min<int64_t>(right - left, INT32_MAX));
    height = static_cast<int32_t>(std::min<int64_t>(bottom - top, INT32_MAX));
}

void DocumentChange::merge(const DocumentChange& other)
{
    if (other.has(cells)) {
        if (!has(cells)) {
            layer = other.layer;
            cellRect = other.cellRect;
        } else if (layer != other.layer || !layer) {
            layer = nullptr;  // cells of several layers: every layer
            cellRect = CellRect();
        } else if (cellRect.empty() || other.cellRect.empty()) {
            cellRect = CellRect();  // the whole layer
        } else {
            cellRect.unite(other.cellRect);
        }
    }
    kinds |= other.kinds;
}

DocumentChange DocumentChange::of(unsigned kinds, const Layer* layer)
{
    DocumentChange change;
    change.kinds = kinds;
    change.layer = layer;
    return change;
}

DocumentChange DocumentChange::ofCells(const Layer& layer, const CellRect& rect)
{
    DocumentChange change;
    change.kinds = cells;
    change.layer = &layer;
    change.cellRect = rect;
    return change;
}

void DocumentChangeSink::setListener(Listener listener)
{
    listener_ = std::move(listener);
}

void DocumentChangeSink::deliver(const DocumentChange& change) const
{
    // Changes with no kinds set are dropped, so a batch that recorded nothing delivers nothing.
    if (listener_ && change.kinds != 0) listener_(change);
}

void DocumentChangeSink::notify(const DocumentChange& change)
{
    if (batchDepth_ > 0)
        pending_.merge(change);
    else
        deliver(change);
}

void DocumentChangeSink::notify(unsigned kinds, const Layer* layer)
{
    notify(DocumentChange::of(kinds, layer));
}

DocumentChangeBatch::DocumentChangeBatch(DocumentChangeSink* sink) : sink_(sink)
{
    if (sink_) ++sink_->batchDepth_;
}

DocumentChangeBatch::~DocumentChangeBatch()
{
    if (!sink_ || --sink_->batchDepth_ > 0) return;
    // The pending change is reset before delivery, so the next batch starts empty even if the
    // listener calls back into the sink.
    const DocumentChange change = std::exchange(sink_->pending_, DocumentChange());
    sink_->deliver(change);
}
