#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The windows that want to hear of a kind of change. Each listener is held by a subscription:
// destroying the subscription unsubscribes it, whether the list is still there or not. A listener
// unsubscribed while changes are delivered hears nothing more, not even the change on its way.
template <class Change>
class ListenerList {
public:
    using Listener = std::function<void(const Change&)>;

private:
    struct Entry {
        unsigned id;
        Listener listener;
    };

public:
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept = default;
        Subscription& operator=(Subscription&& other) noexcept
        {
            if (this != &other) {
                cancel();
                entries_ = std::move(other.entries_);
                id_ = other.id_;
            }
            return *this;
        }
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { cancel(); }

        void cancel()
        {
            if (auto entries = entries_.lock()) {
                for (Entry& e : *entries)
                    if (e.id == id_) e.listener = nullptr;
            }
            entries_.reset();
        }

    private:
        friend class ListenerList;
        std::weak_ptr<std::vector<Entry>> entries_;
        unsigned id_ = 0;
    };

    ListenerList() : entries_(std::make_shared<std::vector<Entry>>()) {}
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    [[nodiscard]] Subscription subscribe(Listener listener)
    {
        Subscription s;
        s.entries_ = entries_;
        s.id_ = ++lastId_;
        entries_->push_back(Entry{s.id_, std::move(listener)});
        return s;
    }

    // Delivers to every listener, in the order they subscribed.
    void notify(const Change& change)
    {
        ++delivering_;
        // Listeners subscribed meanwhile hear the next change; the vector may grow under us.
        const size_t count = entries_->size();
        for (size_t i = 0; i < count; ++i) {
            Listener listener = (*entries_)[i].listener;
            if (listener) listener(change);
        }
        if (--delivering_ == 0) {
            auto& e = *entries_;
            e.erase(std::remove_if(e.begin(), e.end(), [](const Entry& x) { return !x.listener; }), e.end());
        }
    }

    size_t size() const
    {
        return static_cast<size_t>(std::count_if(entries_->begin(), entries_->end(),
                                                 [](const Entry& e) { return static_cast<bool>(e.listener); }));
    }

private:
    std::shared_ptr<std::vector<Entry>> entries_;
    unsigned lastId_ = 0;
    int delivering_ = 0;
};
