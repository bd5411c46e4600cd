/*
 * Keeps stored values in an ordered map in memory, where writes and deletions always report
 * success.
 */
#include "engine/MemoryKeyValueStore.h"

namespace Quorvane {

// Deleting an absent key also counts as success. The map's transparent comparison lets find take
// the view without building a string.
bool MemoryKeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
    return true;
}

bool MemoryKeyValueStore::DeleteAll() {
    m_values.clear();
    return true;
}

std::optional<StoredValue> MemoryKeyValueStore::Read(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) return it->second;
    return std::nullopt;
}

bool MemoryKeyValueStore::Write(std::string_view key, const StoredValue& value) {
    m_values.insert_or_assign(std::string(key), value);
    return true;
}

}  // namespace Quorvane
