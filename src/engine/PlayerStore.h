#pragma once
// The store PlayerPrefs opens when none was set: the player's own, wherever this build of the
// game keeps it (a file in the player's data folder; the browser's storage in the web build).
#include <functional>
#include <memory>
#include <string>

#include "platform/KeyValueStore.h"

namespace Quorvane::PlayerStore {

using ErrorSink = std::function<void(const std::string&)>;

std::unique_ptr<KeyValueStore> Open(ErrorSink errorSink);
// Hands a new error sink to `store` when it is a store this build opens; others are left alone.
void SetErrorSink(KeyValueStore& store, ErrorSink errorSink);

}  // namespace Quorvane::PlayerStore
