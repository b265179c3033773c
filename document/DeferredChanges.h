#pragma once
#include <functional>
#include <utility>

#include <wx/event.h>

#include "document/Document.h"

// Hears a document's changes and hands them, merged into one, to a window once the event being
// handled is done: a window that rebuilds lists and pages does it once, however many changes the
// event made.
class DeferredChanges {
public:
    using Handler = std::function<void(const DocumentChange&)>;

    DeferredChanges(Document& document, wxEvtHandler& window, Handler handler)
        : window_(window),
          handler_(std::move(handler)),
          subscription_(document.subscribe([this](const DocumentChange& change) { add(change); }))
    {
    }
    DeferredChanges(const DeferredChanges&) = delete;
    DeferredChanges& operator=(const DeferredChanges&) = delete;

private:
    void add(const DocumentChange& change)
    {
        const bool first = pending_.kinds == 0;
        pending_.merge(change);
        // The call goes with the window when the window goes first.
        if (first) window_.CallAfter([this] { handler_(std::exchange(pending_, DocumentChange())); });
    }

    wxEvtHandler& window_;
    Handler handler_;
    DocumentChange pending_;
    Document::Subscription subscription_;
};
