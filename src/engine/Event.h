#pragma once
// An event: an ordered list of handlers, raised in the order they were added. A member
// function is added with its object and removed the same way, so a presenter can
// unsubscribe exactly what it subscribed:
//
//   _adMobReward->OnAdClose.Add(this, &AddQuestionPresenter::OnHandleShowResultClose);
//   _adMobReward->OnAdClose.Remove(this, &AddQuestionPresenter::OnHandleShowResultClose);
//
// Raising calls the handlers that were subscribed when it began, even if one of them
// unsubscribes another meanwhile. Main thread only.
#include <cstring>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned long long;

    // An anonymous handler, removed by the id returned.
    Id Add(Handler handler)
    {
        const Id id = ++lastId_;
        entries_.push_back({id, nullptr, {}, std::move(handler)});
        return id;
    }
    void Remove(Id id)
    {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->id == id) {
                entries_.erase(std::next(it).base());
                return;
            }
    }

    // A member function of `owner`. Adding the same one twice adds it twice (and one Remove
    // takes away the later one), as with any list of handlers.
    template <class T>
    void Add(T* owner, void (T::*method)(Args...))
    {
        entries_.push_back({++lastId_, owner, keyOf(method), [owner, method](Args... args) { (owner->*method)(args...); }});
    }
    // Adds it unless it is already there.
    template <class T>
    void AddOnce(T* owner, void (T::*method)(Args...))
    {
        if (!Contains(owner, method)) Add(owner, method);
    }
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...))
    {
        const Key key = keyOf(method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner && it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    template <class T>
    bool Contains(T* owner, void (T::*method)(Args...)) const
    {
        const Key key = keyOf(method);
        for (const auto& e : entries_)
            if (e.owner == owner && e.key == key) return true;
        return false;
    }

    bool HasSubscribers() const { return !entries_.empty(); }
    int Count() const { return int(entries_.size()); }
    void Clear() { entries_.clear(); }

    void Invoke(Args... args) const
    {
        const std::vector<Entry> snapshot = entries_;
        for (const auto& e : snapshot) e.handler(args...);
    }

private:
    // A member-function pointer compared by its bytes: the same function of the same class
    // always has the same representation.
    struct Key {
        unsigned char bytes[2 * sizeof(void*)] = {};
        bool operator==(const Key& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
    };
    template <class M>
    static Key keyOf(M method)
    {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        std::memcpy(k.bytes, &method, sizeof(M));
        return k;
    }
    struct Entry {
        Id id;
        const void* owner;
        Key key;
        Handler handler;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

} // namespace engine
