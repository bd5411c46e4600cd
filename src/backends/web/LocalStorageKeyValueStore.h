#pragma once
// The player's record and settings in the browser's localStorage, under the game's own key
// prefix (DeleteAll clears only the game's keys). localStorage is synchronous: every write is
// stored before it returns, as the desktop's SQLite store commits each one. A value keeps its
// type in its stored text ("i:12", "f:0.5", "s:text"; bytes that are not UTF-8 as "x:" and hex),
// so a value reads back exactly as written; stored text of any other form reads as absent.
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

    // The stored text of a value, and back; nothing for text this store did not write.
    static std::string Encode(const StoredValue& value);
    static std::optional<StoredValue> Decode(std::string_view text);

protected:
    std::optional<StoredValue> Read(std::string_view key) override;
    bool Write(std::string_view key, const StoredValue& value) override;

private:
    void Report(const std::string& message) const;
    ErrorSink errorSink_;
};

}  // namespace Quorvane
