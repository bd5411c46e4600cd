/*
 * Passes typed reads and writes to one shared key-value store, opened on first use. Reads go
 * through WithStore, which holds the lock for the whole call; sets and deletes go through
 * ChangingStore, which also moves the generation counter. Replacing the store moves the counter
 * too, so values kept by readers are known to be stale.
 */
#include "engine/PlayerPrefs.h"

#include <atomic>
#include <mutex>

#include "engine/PlayerStore.h"

namespace Quorvane {
namespace {

// Settings are read from the main thread, but loaders finishing on other threads may save
// too; one lock keeps the store and its replacement consistent.
struct Current {
    // Guards `store` and `errorSink`; `generation` is atomic so that it can be read without
    // waiting for a store call.
    std::mutex mutex;
    std::unique_ptr<KeyValueStore> store;
    PlayerStore::ErrorSink errorSink;
    std::atomic<uint64_t> generation{0};
};

Current& TheCurrent() {
    static Current current;
    return current;
}

template <typename Action>
auto WithStore(Action action) {
    Current& current = TheCurrent();
    std::lock_guard lock(current.mutex);
    // Opened under the lock, so two threads making the first call cannot each open a store. The
    // mutex is not recursive: an action must not call PlayerPrefs again.
    if (!current.store) current.store = PlayerStore::Open(current.errorSink);
    return action(*current.store);
}

// A change: readers that keep values learn, once it is made, that theirs may be out of date.
template <typename Action>
auto ChangingStore(Action action) {
    auto result = WithStore(action);
    // Counted after the change, since a reader that saw the new number earlier could read the old
    // value and keep it as current. A failed save counts as well.
    ++TheCurrent().generation;
    return result;
}

}  // namespace

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return ChangingStore([&](KeyValueStore& store) { return store.SetInt(key, value); });
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
    return ChangingStore([&](KeyValueStore& store) { return store.SetFloat(key, value); });
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    return ChangingStore([&](KeyValueStore& store) { return store.SetString(key, value); });
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return WithStore([&](KeyValueStore& store) { return store.GetInt(key, defaultValue); });
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return WithStore([&](KeyValueStore& store) { return store.GetFloat(key, defaultValue); });
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return WithStore([&](KeyValueStore& store) { return store.GetString(key, defaultValue); });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return WithStore([&](KeyValueStore& store) { return store.HasKey(key); });
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    return ChangingStore([&](KeyValueStore& store) { return store.DeleteKey(key); });
}

bool PlayerPrefs::DeleteAll() {
    return ChangingStore([](KeyValueStore& store) { return store.DeleteAll(); });
}

void PlayerPrefs::SetStore(std::unique_ptr<KeyValueStore> store) {
    Current& current = TheCurrent();
    std::lock_guard lock(current.mutex);
    // An empty pointer is fine here: the next WithStore call opens a store again.
    current.store = std::move(store);
    ++current.generation;
}

uint64_t PlayerPrefs::Generation() {
    return TheCurrent().generation.load();
}

void PlayerPrefs::SetErrorSink(std::function<void(const std::string&)> errorSink) {
    Current& current = TheCurrent();
    std::lock_guard lock(current.mutex);
    current.errorSink = std::move(errorSink);
    // The open store gets a copy, while `errorSink` stays for stores opened later.
    if (current.store) PlayerStore::SetErrorSink(*current.store, current.errorSink);
}

}  // namespace Quorvane
