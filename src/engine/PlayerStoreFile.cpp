/*
 * Provides the player's store as an SQLite store in the user data folder.
 */
#include "engine/PlayerStore.h"

#include "engine/SqliteKeyValueStore.h"

namespace Quorvane::PlayerStore {

std::unique_ptr<KeyValueStore> Open(ErrorSink errorSink) {
    return std::make_unique<SqliteKeyValueStore>(Paths::UserDataDir(), std::move(errorSink));
}

void SetErrorSink(KeyValueStore& store, ErrorSink errorSink) {
    // Any other store type makes the cast null.
    if (auto* file = dynamic_cast<SqliteKeyValueStore*>(&store)) file->SetErrorSink(std::move(errorSink));
}

}  // namespace Quorvane::PlayerStore
