#include "model/DocumentChange.h"

#include <algorithm>
#include <utility>

namespace {

struct Notifier {
    DocumentChangeCallback callback;
    int batchDepth = 0;
    DocumentChange pending;
};

Notifier& notifier()
{
    static Notifier n;
    return n;
}

void deliver(const DocumentChange& change)
{
    Notifier& n = notifier();
    if (n.callback && change.kinds != 0) n.callback(change);
}

}  // namespace

void CellRect::unite(const CellRect& other)
{
    if (other.empty()) return;
    if (empty()) {
        *this = other;
        return;
    }
    const int64_t left = std::min(x, other.x), top = std::min(y, other.y);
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

void setDocumentChangeCallback(DocumentChangeCallback callback)
{
    notifier().callback = std::move(callback);
}

void notifyDocumentChange(const DocumentChange& change)
{
    Notifier& n = notifier();
    if (n.batchDepth > 0)
        n.pending.merge(change);
    else
        deliver(change);
}

void notifyDocumentChange(unsigned kinds, const Layer* layer)
{
    DocumentChange change;
    change.kinds = kinds;
    // Only cells name a layer of their own; for the other kinds the layer is informative.
    change.layer = layer;
    notifyDocumentChange(change);
}

void notifyCellsChanged(const Layer& layer, const CellRect& rect)
{
    DocumentChange change;
    change.kinds = DocumentChange::cells;
    change.layer = &layer;
    change.cellRect = rect;
    notifyDocumentChange(change);
}

DocumentChangeBatch::DocumentChangeBatch()
{
    ++notifier().batchDepth;
}

DocumentChangeBatch::~DocumentChangeBatch()
{
    Notifier& n = notifier();
    if (--n.batchDepth > 0) return;
    const DocumentChange change = std::exchange(n.pending, DocumentChange());
    deliver(change);
}
