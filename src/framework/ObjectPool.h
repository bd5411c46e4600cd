#pragma once
// Recycling pools, one pair of lists per item type: `_available` (ready for reuse) and
// `_inUse` (handed out). A pool grows only when Get finds nothing available and never
// shrinks by itself. Release is the one operation that locks (the available list);
// a pool reached from several threads is guarded by its user around every call.
//
//  ObjectPool<T>            plain objects, shared by std::shared_ptr
//  ObjectPoolSceneObject<T> scene components; a destroyed one counts as empty and is
//                           skipped. New items come from a named template (see
//                           Templates) or a fresh object with a T component; each
//                           engine has its own lists.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "framework/Singleton.h"
#include "framework/TypeName.h"

namespace Quorvane {

namespace detail {
template <class Item>
struct PoolLists {
    std::vector<Item> _available;
    std::vector<Item> _inUse;
    std::mutex availableLock;

    void Release(const Item& item) {
        std::lock_guard<std::mutex> lock(availableLock);
        if (std::find(_available.begin(), _available.end(), item) != _available.end()) return;
        _available.push_back(item);
        if (!_inUse.empty()) {
            auto it = std::find(_inUse.begin(), _inUse.end(), item);
            if (it != _inUse.end()) _inUse.erase(it);
        }
    }
    void ReleaseAll() {
        const std::size_t n = _inUse.size();
        for (std::size_t i = 0; i < n && !_inUse.empty(); ++i) Release(Item(_inUse.front()));
        _inUse.clear();
    }
    void Clear() {
        _inUse.clear();
        _available.clear();
    }
    void Remove(const Item& item) {
        auto it = std::find(_available.begin(), _available.end(), item);
        if (it != _available.end()) {
            _available.erase(it);
            return;
        }
        it = std::find(_inUse.begin(), _inUse.end(), item);
        if (it != _inUse.end()) _inUse.erase(it);
    }
};
}  // namespace detail

template <class T>
class ObjectPool : public Singleton<ObjectPool<T>> {
public:
    using Item = std::shared_ptr<T>;

    Item Get() {
        for (;;) {
            Item item;
            if (lists_._available.empty()) {
                item = std::make_shared<T>();
            } else {
                item = lists_._available.front();
                lists_._available.erase(lists_._available.begin());
                if (!item) continue;  // an empty entry is dropped
            }
            lists_._inUse.push_back(item);
            return item;
        }
    }
    void Release(const Item& item) { lists_.Release(item); }
    void ReleaseAll() { lists_.ReleaseAll(); }
    void Clear() { lists_.Clear(); }
    void Remove(const Item& item) { lists_.Remove(item); }
    const std::vector<Item>& available() const { return lists_._available; }
    const std::vector<Item>& use() const { return lists_._inUse; }

private:
    static inline detail::PoolLists<Item> lists_;
};

template <class T>
class ObjectPoolSceneObject : public Singleton<ObjectPoolSceneObject<T>> {
public:
    using Item = Handle<T>;

    T* Get() { return Get(std::string()); }
    // `templateName`: the object template to clone when nothing is available.
    T* Get(const std::string& templateName) {
        for (;;) {
            Item item;
            if (lists()._available.empty()) {
                item = Make(templateName);
                if (!item) return nullptr;
            } else {
                item = lists()._available.front();
                lists()._available.erase(lists()._available.begin());
                if (!item) continue;  // its object was destroyed
            }
            lists()._inUse.push_back(item);
            return item.Get();
        }
    }
    void Release(T* item) { lists().Release(Item(item)); }
    void ReleaseAll() { lists().ReleaseAll(); }
    void Clear() { lists().Clear(); }
    void Remove(T* item) { lists().Remove(Item(item)); }
    void DestroyAll() {
        for (auto* list : {&lists()._inUse, &lists()._available})
            for (auto& item : *list)
                if (T* t = item.Get()) GameObject::Destroy(t->gameObject());
    }
    const std::vector<Item>& available() const { return lists()._available; }
    const std::vector<Item>& use() const { return lists()._inUse; }

private:
    static Item Make(const std::string& templateName) {
        if (!templateName.empty()) {
            GameObject* object = Templates::Instantiate(templateName);
            return object ? Item(object->template GetComponent<T>()) : Item();
        }
        return Item(GameObject::Create(ShortTypeName<T>())->template AddComponent<T>());
    }
    // Scene objects belong to one engine, and so do the lists that hold them.
    static detail::PoolLists<Item>& lists() { return Engine::current().Part<detail::PoolLists<Item>>(); }
};

}  // namespace Quorvane
