#pragma once
// The player's record and settings in the browser's localStorage, under the game's own key
// prefix (DeleteAll clears only the game's keys). localStorage is synchronous: every write is
// stored before it returns, as the desktop's SQLite store commits each one. A value keeps its
// type in its stored text (StoredValueText), so it reads back exactly as written.
#include <functional>
#include <string>

#include "platform/KeyValueStore.h"

namespace Quorvane {

class LocalStorageKeyValueStore final : public KeyValueStore {
public:
    using ErrorSink = std::function<void(const std::string&)>;
    explicit LocalStorageKeyValueStore(ErrorSink errorSink = {}) : errorSink_(std::move(errorSink)) {}
    void SetErrorSink(ErrorSink errorSink) { errorSink_ = std::move(errorSink); }

    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;

protected:
    std::optional<StoredValue> Read(std::string_view key) override;
    bool Write(std::string_view key, const StoredValue& value) override;

private:
    void Report(const std::string& message) const;
    ErrorSink errorSink_;
};

}  // namespace Quorvane
