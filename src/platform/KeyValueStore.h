#pragma once
// The game's persistent key-value store: small settings and the player's progress, kept
// between runs. Every value keeps the type it was written with; reading a key as another
// type answers the default, the same as reading a missing key, so a stale or mistyped key
// can never feed garbage into the game.
//
// Implementations provide only the untyped Read/Write and the deletes; the typed
// operations below are the same for every store.
//
// Every write and delete says whether it was saved: false means the value did not reach the
// store's file (the store has already reported why), so a caller whose data matters (the
// player's record) can tell the player.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Quorvane {

using StoredValue = std::variant<int, float, std::string>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    bool SetInt(std::string_view key, int value) { return Write(key, StoredValue(value)); }
    bool SetFloat(std::string_view key, float value) { return Write(key, StoredValue(value)); }
    bool SetString(std::string_view key, std::string_view value) {
        return Write(key, StoredValue(std::string(value)));
    }

    int GetInt(std::string_view key, int defaultValue = 0) { return Get(key, defaultValue); }
    float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Get(key, defaultValue); }
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Get(key, std::string(defaultValue));
    }

    // True for a key of any type.
    bool HasKey(std::string_view key) { return Read(key).has_value(); }
    virtual bool DeleteKey(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;

protected:
    // The stored value, or nothing when the key is absent or cannot be read. Reads are not
    // const: a store may have to repair itself when it finds its file damaged.
    virtual std::optional<StoredValue> Read(std::string_view key) = 0;
    // Replaces whatever the key held, of any type; false when it could not be saved.
    virtual bool Write(std::string_view key, const StoredValue& value) = 0;

private:
    template <typename T>
    T Get(std::string_view key, T defaultValue) {
        auto value = Read(key);
        if (!value) return defaultValue;
        if (auto* typed = std::get_if<T>(&*value)) return std::move(*typed);
        return defaultValue;
    }
};

}  // namespace Quorvane
