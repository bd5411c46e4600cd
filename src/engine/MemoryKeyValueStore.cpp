#include "engine/MemoryKeyValueStore.h"

namespace Quorvane {

void MemoryKeyValueStore::DeleteKey(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) m_values.erase(it);
}

void MemoryKeyValueStore::DeleteAll() {
    m_values.clear();
}

std::optional<StoredValue> MemoryKeyValueStore::Read(std::string_view key) {
    if (auto it = m_values.find(key); it != m_values.end()) return it->second;
    return std::nullopt;
}

void MemoryKeyValueStore::Write(std::string_view key, const StoredValue& value) {
    m_values.insert_or_assign(std::string(key), value);
}

}  // namespace Quorvane
