/*
 * Keeps typed values in the browser's storage by turning them into text with StoredValueText and
 * passing that to the page's qv_store functions. A failed write or delete goes through Report and
 * comes back as false, while a read that finds nothing or cannot be decoded gives an empty result
 * without a message.
 */
#include "backends/web/LocalStorageKeyValueStore.h"

#include <cstdio>
#include <cstdlib>

#include "backends/web/WebPage.h"
#include "backends/web/StoredValueText.h"

namespace Quorvane {
namespace {

std::string KeyText(std::string_view key) {
    return std::string(key);
}

}  // namespace

std::optional<StoredValue> LocalStorageKeyValueStore::Read(std::string_view key) {
    int length = 0;
    char* text = qv_store_read(KeyText(key).c_str(), &length);
    if (!text) return std::nullopt;
    // The length is passed along because a stored string is taken by its size, not up to a
    // terminator. Decode copies what it keeps, so the page's buffer, which this method owns, can
    // be freed right after.
    std::optional<StoredValue> value = StoredValueText::Decode(std::string_view(text, static_cast<std::size_t>(length)));
    std::free(text);
    return value;
}

bool LocalStorageKeyValueStore::Write(std::string_view key, const StoredValue& value) {
    const std::string text = StoredValueText::Encode(value);
    if (qv_store_write(KeyText(key).c_str(), text.data(), static_cast<int>(text.size()))) return true;
    Report("Cannot save \"" + std::string(key) + "\": the browser refused to store it (its storage is full or "
           "switched off)");
    return false;
}

bool LocalStorageKeyValueStore::DeleteKey(std::string_view key) {
    if (qv_store_delete(KeyText(key).c_str())) return true;
    Report("Cannot delete \"" + std::string(key) + "\" from the browser's storage");
    return false;
}

bool LocalStorageKeyValueStore::DeleteAll() {
    if (qv_store_delete_all()) return true;
    Report("Cannot clear the game's keys from the browser's storage");
    return false;
}

void LocalStorageKeyValueStore::Report(const std::string& message) const {
    // Without a sink the message still reaches stderr.
    if (errorSink_)
        errorSink_(message);
    else
        std::fprintf(stderr, "%s\n", message.c_str());
}

}  // namespace Quorvane
