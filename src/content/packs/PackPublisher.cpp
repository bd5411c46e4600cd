/*
 * Turns folders of assets into a published tree of packs, manifests and one index pack, and checks
 * such a tree afterwards. Publish builds every pack in memory, hashes it, puts that hash in both
 * the manifest and the index, and writes to disk only once all names, tables and dependencies have
 * passed. Check goes the other way: it opens each platform's index and compares every pack and
 * manifest listed there with it. Publish stops at the first error, while Check collects problems
 * and goes on.
 */
#include "content/packs/PackPublisher.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "content/packs/AssetBundleUtility.h"
#include "content/packs/PackArchive.h"
#include "content/packs/PackIndex.h"
#include "content/packs/PackManifest.h"
#include "framework/TableManager.h"
#include "platform/StoredFile.h"

namespace Quorvane::PackPublisher {

namespace fs = std::filesystem;

namespace {

// Check walks this same layout level by level instead of calling this function, so a change to the
// folder order must be made in both.
fs::path PlatformFolder(const fs::path& out, const std::string& version, const std::string& platform) {
    return out / version / "AssetBundle" / AssetBundleUtility::JSON_DATA / platform;
}

// The path is added to the list only after the file is in place, so when a publish fails midway
// the list holds what was already written.
bool WritePublished(const fs::path& path, const std::string& bytes, std::string& error,
                    std::vector<std::string>* written) {
    if (!StoredFile::WriteAtomically(path, bytes, error)) return false;
    // any web server's user must be able to read what it serves
    std::error_code ec;
    // The mode is 644. The error code keeps this call from throwing, and a failure to set the mode
    // does not fail the publish.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read, ec);
    if (written) written->push_back(path.string());
    return true;
}

std::string PackNameOf(const fs::path& folder) {
    // A trailing slash leaves the last component empty: "assets/jsontable/" is cut to
    // "assets/jsontable" and gives "jsontable". The has_relative_path test ends the loop at a bare
    // root, whose parent is itself.
    fs::path trimmed = folder;
    while (trimmed.has_relative_path() && trimmed.filename().empty()) trimmed = trimmed.parent_path();
    return trimmed.filename().string();
}

}  // namespace

// Works in three stages: build all packs in memory, check the dependencies, then write. A request
// refused in the first two stages leaves the output folder untouched. False comes with the reason
// in error.
bool Publish(const Request& request, std::string& error, std::vector<std::string>* written) {
    std::string why;
    if (!AssetBundleUtility::IsSafePackName(request.version, &why)) {
        error = "the version \"" + request.version + "\" cannot be a folder name: " + why;
        return false;
    }
    if (!AssetBundleUtility::IsSafePackName(request.platform, &why)) {
        error = "the platform \"" + request.platform + "\" cannot be a folder name: " + why;
        return false;
    }
    if (request.folders.empty()) {
        error = "no folder of assets to publish";
        return false;
    }
    PackIndex index;
    struct Built {
        std::string name, bytes, manifest;
    };
    std::vector<Built> packs;
    for (const fs::path& folder : request.folders) {
        const std::string name = PackNameOf(folder);
        // The index pack is stored under the platform's name in the same folder as the packs, so a
        // pack of that name would be overwritten by it.
        if (!AssetBundleUtility::IsSafePackName(name, &why) || name == request.platform) {
            error = "the folder " + folder.string() + " cannot be a pack name: " +
                    (name == request.platform ? "it is the name of the index pack" : why);
            return false;
        }
        // Only the last folder name counts, so "a/shared" and "b/shared" collide here.
        if (index.Find(name)) {
            error = "two folders make the pack \"" + name + "\"";
            return false;
        }
        std::error_code ec;
        std::vector<std::string> files;
        // The error-code forms do not throw; a failure while opening or advancing ends the loop
        // and is reported just after it. Subfolders are not entered, since only regular files are
        // taken.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string file = it->path().filename().string();
            if (!StoredFile::IsRegularFile(it->path()) || file.starts_with(".") || file.ends_with(".meta")) continue;
            files.push_back(file);
        }
        if (ec) {
            error = "cannot read the folder " + folder.string() + ": " + ec.message();
            return false;
        }
        // Directory order is unspecified. Build stores entries in the order given, so without the
        // sort the same files could give different bytes and a new hash for an unchanged pack.
        std::sort(files.begin(), files.end());
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> assetPaths;
        for (const std::string& file : files) {
            std::string bytes;
            auto content = StoredFile::Read(folder / file, error);
            if (!content) return false;
            // a table that does not parse would stop every game that downloads it at start-up
            if (file.ends_with(".json") && !nlohmann::json::accept(*content)) {
                error = "the table " + (folder / file).string() + " is not valid JSON";
                return false;
            }
            // The folder before the file name must be the pack's name, because AssetNames keeps
            // only such paths. The same string goes into the archive and the manifest, so the two
            // agree.
            const std::string path = std::string("Assets/") + AssetBundleUtility::PROJECT_RESOURCE_FOLDER + name +
                                     "/" + file;
            entries.emplace_back(path, std::move(*content));
            assetPaths.push_back(path);
        }
        PackIndexEntry entry;
        entry.name = name;
        // These names are not checked yet, since a pack may depend on one whose folder comes later
        // in the request.
        if (auto deps = request.dependencies.find(name); deps != request.dependencies.end())
            entry.dependencies = deps->second;
        Built built{name, {}, {}};
        try {
            built.bytes = PackArchive::Build(entries);
        } catch (const std::exception& e) {
            error = "cannot build the pack \"" + name + "\": " + e.what();
            return false;
        }
        // The hash covers the finished archive bytes, so it can be taken only after Build, and the
        // bytes must not change between here and the write.
        entry.hash = PackHash::Of(built.bytes);
        built.manifest = AssetBundleManifestUtility::Write(entry.hash, assetPaths, entry.dependencies);
        index.packs.push_back(entry);
        packs.push_back(std::move(built));
    }
    // By now the index holds every pack of the request, so both the keys and the names they depend
    // on can be looked up, whatever the folder order.
    for (const auto& [pack, deps] : request.dependencies) {
        if (!index.Find(pack)) {
            error = "a dependency is given for \"" + pack + "\", which is not published";
            return false;
        }
        for (const auto& dep : deps)
            if (!index.Find(dep)) {
                error = "the pack \"" + pack + "\" depends on \"" + dep + "\", which is not published";
                return false;
            }
    }
    // Built before anything is written, so a failure here still leaves the published files as they
    // were.
    std::string indexBytes;
    try {
        indexBytes = PackArchive::Build({{PackIndex::ENTRY_NAME, index.ToJson()}});
    } catch (const std::exception& e) {
        error = std::string("cannot build the index pack: ") + e.what();
        return false;
    }

    const fs::path target = PlatformFolder(request.out, request.version, request.platform);
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) {
        error = "cannot create " + target.string() + ": " + ec.message();
        return false;
    }
    // packs and manifests first, the index last: a server never lists a pack it does not have
    for (const Built& built : packs) {
        if (!WritePublished(target / built.name, built.bytes, error, written) ||
            !WritePublished(target / (built.name + AssetBundleUtility::MANIFEST_EXTENSION), built.manifest, error,
                            written))
            return false;
    }
    // The index is named after the platform, without an extension, and gets no manifest of its
    // own.
    return WritePublished(target / request.platform, indexBytes, error, written);
}

// An empty result means that no problem was found. The count takes in each pack listed in a
// readable index, including those whose file turns out to be missing.
std::vector<std::string> Check(const fs::path& out, int* checked) {
    std::vector<std::string> problems;
    int count = 0;
    std::error_code ec;
    int platforms = 0;
    for (fs::directory_iterator version(out, ec), end; !ec && version != end; version.increment(ec)) {
        const fs::path kinds = version->path() / "AssetBundle" / AssetBundleUtility::JSON_DATA;
        // Kept apart from ec so that trouble inside one version does not end the walk over the
        // others. A version without this folder is passed over.
        std::error_code inner;
        if (!fs::is_directory(kinds, inner)) continue;
        for (fs::directory_iterator platform(kinds, inner); !inner && platform != end; platform.increment(inner)) {
            if (!fs::is_directory(platform->path())) continue;
            ++platforms;
            const fs::path folder = platform->path();
            const std::string platformName = folder.filename().string();
            const std::string where = fs::relative(folder, out).generic_string() + ": ";
            std::string error;
            auto indexBytes = StoredFile::Read(folder / platformName, error);
            if (!indexBytes) {
                problems.push_back(where + "abm_ is null (no index pack): " + error);
                continue;
            }
            auto indexArchive = PackArchive::Open(*indexBytes, error);
            // A failed step leaves a null that carries through to the index test below, and error
            // then holds the reason from the step that failed: opening, finding the entry or
            // parsing.
            const std::string* entry = indexArchive ? indexArchive->Entry(PackIndex::ENTRY_NAME) : nullptr;
            if (indexArchive && !entry) error = std::string("it has no \"") + PackIndex::ENTRY_NAME + "\"";
            std::optional<PackIndex> index = entry ? PackIndex::Parse(*entry, error) : std::nullopt;
            if (!index) {
                problems.push_back(where + "abm_ is null (the index pack is unreadable): " + error);
                continue;
            }
            for (const PackIndexEntry& pack : index->packs) {
                ++count;
                const std::string at = where + pack.name + ": ";
                auto bytes = StoredFile::Read(folder / pack.name, error);
                if (!bytes) {
                    problems.push_back(at + "missing: " + error);
                    continue;
                }
                auto archive = PackArchive::Open(*bytes, error);
                // The hash is compared only for an archive that opens, so a damaged pack gives one
                // message here instead of two. Its manifest is still checked.
                if (!archive) problems.push_back(at + error);
                else if (PackHash::Of(*bytes) != pack.hash)
                    problems.push_back(at + "its hash " + PackHash::Of(*bytes).ToString() + " is not the index's " +
                                       pack.hash.ToString());
                auto manifest = StoredFile::Read(folder / (pack.name + AssetBundleUtility::MANIFEST_EXTENSION), error);
                if (!manifest) {
                    problems.push_back(at + "no manifest: " + error);
                    continue;
                }
                // The hash stands in three places: computed from the pack, listed in the index and
                // written in the manifest. Together with the comparison above, this makes all
                // three agree.
                if (AssetBundleUtility::GetAssetBundleHash(*manifest) != pack.hash)
                    problems.push_back(at + "the manifest does not carry the index's hash " + pack.hash.ToString());
                // A table the game's reader would refuse (a duplicate id, a wrong type) is as broken
                // as one that does not parse: the game would fall back to its built-in tables.
                if (archive)
                    for (const char* table : {"config", "shop", "stringtable"})
                        if (const std::string* text = archive->FindAsset(table))
                            if (const std::string problem = TableManager::TableProblem(table, *text); !problem.empty())
                                problems.push_back(at + "the table " + table + " " + problem);
                // The comparison is by asset name, not by full path: a manifest line ending in
                // "jsontable/config.json" is satisfied by any entry whose asset name is "config".
                if (archive)
                    for (const std::string& asset : AssetBundleManifestUtility::AssetNames(*manifest, pack.name))
                        if (!archive->FindAsset(asset))
                            problems.push_back(at + "the manifest names the asset \"" + asset +
                                               "\", which the pack does not hold");
                // Two packs that depend directly on each other are reported once, at the name that
                // sorts first: for "a" and "b" the test passes at "a" and fails at "b".
                for (const std::string& dep : pack.dependencies)
                    if (const PackIndexEntry* other = index->Find(dep); other && pack.name < dep &&
                        std::find(other->dependencies.begin(), other->dependencies.end(), pack.name) !=
                            other->dependencies.end())
                        problems.push_back(where + "AssetBundle dependency each other [ " + pack.name + " , " + dep +
                                           " ]");
            }
        }
    }
    // A folder that cannot be read gives this message alone, not also the one about missing
    // platforms. A platform folder counts as found even when its index is unreadable, since that
    // has its own message.
    if (ec) problems.push_back("cannot read " + out.string() + ": " + ec.message());
    else if (platforms == 0)
        problems.push_back(out.string() + " holds no <version>/AssetBundle/JsonData/<platform>/ folder");
    if (checked) *checked = count;
    return problems;
}

}  // namespace Quorvane::PackPublisher
