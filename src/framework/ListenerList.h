#pragma once
// A list of observers, each with an id to remove it by. A notification reaches the
// listeners present when it was made; a listener may add or remove listeners meanwhile.
#include <cstdint>
#include <functional>
#include <vector>

namespace Quorvane {

template <class... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    uint64_t Add(Listener listener) {
        const uint64_t id = nextId_++;
        entries_.push_back({id, std::move(listener)});
        return id;
    }
    void Remove(uint64_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { entries_.clear(); }
    void Notify(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot)
            if (entry.listener) entry.listener(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Listener listener;
    };
    std::vector<Entry> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace Quorvane
