/*
 * Turns the text of a pack index into a list of entries and back. Parse reads the entries in one
 * pass, collecting their names, and checks the dependencies in a second pass once every name is
 * known. The first problem fills the error and returns nothing, so a caller never gets a partial
 * index.
 */
#include "content/packs/PackIndex.h"

#include <nlohmann/json.hpp>

#include <set>

#include "content/packs/AssetBundleUtility.h"

namespace Quorvane {

// Searches in list order. The result points into `packs`, so adding to that list can leave it
// dangling.
const PackIndexEntry* PackIndex::Find(std::string_view name) const {
    for (const auto& pack : packs)
        if (pack.name == name) return &pack;
    return nullptr;
}

std::optional<PackIndex> PackIndex::Parse(std::string_view text, std::string& error) {
    using Json = nlohmann::json;
    Json document;
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = std::string("the index is not valid JSON: ") + e.what();
        return std::nullopt;
    }
    // find is called only on an object. For any other document the iterator is a filler that the
    // next condition never examines, because it tests is_object first.
    auto list = document.is_object() ? document.find("packs") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        error = "the index has no array \"packs\"";
        return std::nullopt;
    }
    PackIndex index;
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // The same pattern as above: name and hash may be used only after the combined check below
        // has passed.
        const Json& j = (*list)[i];
        const std::string where = "packs[" + std::to_string(i) + "]";
        auto name = j.is_object() ? j.find("name") : j.end();
        auto hash = j.is_object() ? j.find("hash") : j.end();
        if (!j.is_object() || name == j.end() || !name->is_string() || hash == j.end() || !hash->is_string()) {
            error = where + " needs a text \"name\" and a text \"hash\"";
            return std::nullopt;
        }
        PackIndexEntry entry;
        entry.name = name->get<std::string>();
        std::string why;
        if (!AssetBundleUtility::IsSafePackName(entry.name, &why)) {
            // Dumping the name as JSON quotes it and escapes control characters. The replace
            // handler substitutes bytes that are not valid UTF-8, where the default handler would
            // throw.
            error = where + " has the unsafe pack name " + Json(entry.name).dump(-1, ' ', false,
                                                                                  Json::error_handler_t::replace) +
                    ": " + why;
            return std::nullopt;
        }
        // insert reports false for a name already in the set, which makes the second entry the one
        // named in the error.
        if (!names.insert(entry.name).second) {
            error = where + " names the pack \"" + entry.name + "\" a second time";
            return std::nullopt;
        }
        auto parsed = PackHash::Parse(hash->get<std::string>());
        if (!parsed) {
            error = where + " (\"" + entry.name + "\") has a hash that is not 32 hexadecimal digits";
            return std::nullopt;
        }
        entry.hash = *parsed;
        // A missing "dependencies" is accepted and means none, but a present one must be an array,
        // so null is refused.
        if (auto deps = j.find("dependencies"); deps != j.end()) {
            if (!deps->is_array()) {
                error = where + " (\"" + entry.name + "\") has \"dependencies\" that are not a list";
                return std::nullopt;
            }
            for (const Json& d : *deps) {
                if (!d.is_string()) {
                    error = where + " (\"" + entry.name + "\") has a dependency that is not a text";
                    return std::nullopt;
                }
                entry.dependencies.push_back(d.get<std::string>());
            }
        }
        index.packs.push_back(std::move(entry));
    }
    // This has to wait for the full set of names, since a pack may depend on one listed after it.
    for (const auto& pack : index.packs)
        for (const auto& dep : pack.dependencies)
            if (!names.contains(dep)) {
                error = "the pack \"" + pack.name + "\" depends on " +
                        Json(dep).dump(-1, ' ', false, Json::error_handler_t::replace) +
                        ", which the index does not list";
                return std::nullopt;
            }
    return index;
}

std::string PackIndex::ToJson() const {
    nlohmann::json list = nlohmann::json::array();
    // An empty dependency list is still written, as []. The array keeps the order of `packs`, so
    // equal indexes give equal text.
    for (const auto& pack : packs)
        list.push_back({{"name", pack.name}, {"hash", pack.hash.ToString()}, {"dependencies", pack.dependencies}});
    return nlohmann::json{{"packs", list}}.dump(1, '\t');
}

}  // namespace Quorvane
