// In the browser the player's store is the browser's own storage.
#include "backends/web/LocalStorageKeyValueStore.h"
#include "engine/PlayerStore.h"

namespace Quorvane::PlayerStore {

std::unique_ptr<KeyValueStore> Open(ErrorSink errorSink) {
    return std::make_unique<LocalStorageKeyValueStore>(std::move(errorSink));
}

void SetErrorSink(KeyValueStore& store, ErrorSink errorSink) {
    if (auto* web = dynamic_cast<LocalStorageKeyValueStore*>(&store)) web->SetErrorSink(std::move(errorSink));
}

}  // namespace Quorvane::PlayerStore
