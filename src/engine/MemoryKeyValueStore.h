#pragma once
// A key-value store that lives only as long as the process: tests and headless bots use it
// so that they neither read nor change a player's saved settings.
#include <map>

#include "platform/KeyValueStore.h"

namespace Quorvane {

class MemoryKeyValueStore final : public KeyValueStore {
public:
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

protected:
    std::optional<StoredValue> Read(std::string_view key) override;
    bool Write(std::string_view key, const StoredValue& value) override;

private:
    std::map<std::string, StoredValue, std::less<>> m_values;
};

}  // namespace Quorvane
