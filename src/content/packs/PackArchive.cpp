/*
 * Unpacks a zip pack from memory into a path-to-bytes map, and builds such packs from a list of
 * entries, both through libzip. Open treats its input as all or nothing: any damaged, oversized or
 * repeated entry rejects the whole pack with a text in error, and no partial pack is returned.
 * Build reports failure by throwing instead. Most of the care goes into who owns each libzip
 * source, since that changes with the success or failure of each call.
 */
#include "content/packs/PackArchive.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace Quorvane {
namespace {

// Copies the text, because libzip's string belongs to the error object and ends with
// zip_error_fini.
std::string ZipErrorText(zip_error_t* error) {
    std::string text = zip_error_strerror(error);
    return text;
}

// Discards instead of closing, as a read archive has nothing to write back. This also releases the
// source the archive took over.
struct ArchiveClose {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archive = std::unique_ptr<zip_t, ArchiveClose>;

struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using File = std::unique_ptr<zip_file_t, FileClose>;

}  // namespace

std::optional<PackArchive> PackArchive::Open(std::string_view bytes, std::string& error) {
    if (bytes.empty()) {
        error = "the pack is empty";
        return std::nullopt;
    }
    zip_error_t zerror;
    zip_error_init(&zerror);
    // The final 0 tells libzip not to free the bytes, which it reads in place. They must stay
    // valid during Open; the returned pack holds its own copies.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerror);
    if (!source) {
        error = "cannot read the pack: " + ZipErrorText(&zerror);
        zip_error_fini(&zerror);
        return std::nullopt;
    }
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror));
    if (!archive) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and freeing it here would be a double free.
        zip_source_free(source);
        error = "the pack is not a whole zip archive: " + ZipErrorText(&zerror);
        zip_error_fini(&zerror);
        return std::nullopt;
    }
    zip_error_fini(&zerror);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // The negative case is tested first, since the cast would turn it into a huge number.
    if (count < 0 || static_cast<std::size_t>(count) > MAX_ENTRIES) {
        error = "the pack has too many entries";
        return std::nullopt;
    }
    PackArchive pack;
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name ||
            !(st.valid & ZIP_STAT_SIZE)) {
            error = "entry " + std::to_string(i) + " of the pack cannot be read: " +
                    zip_strerror(archive.get());
            return std::nullopt;
        }
        std::string path = st.name;
        if (path.empty() || path.back() == '/') continue;  // a folder
        // Written as a subtraction so that a huge stated size cannot wrap the sum; total never
        // exceeds the limit. With a limit of 100 and 90 used, an entry of 20 fails as 20 > 10. It
        // comes before the buffer is allocated.
        if (st.size > MAX_TOTAL_BYTES - total) {
            error = "the pack unpacks to more than " + std::to_string(MAX_TOTAL_BYTES >> 20) + " MiB";
            return std::nullopt;
        }
        File file(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) {
            error = "entry \"" + path + "\" of the pack cannot be opened: " + zip_strerror(archive.get());
            return std::nullopt;
        }
        std::string data(static_cast<std::size_t>(st.size), '\0');
        zip_int64_t got = data.empty() ? 0 : zip_fread(file.get(), data.data(), data.size());
        // one more read finds a CRC mismatch or data beyond the stated size
        char probe = 0;
        // Zero means a proper end of data, 1 means more data than stated and a negative value a
        // read error. The probe also runs for empty entries, but not after a short read, which is
        // already a failure.
        const zip_int64_t extra = got == static_cast<zip_int64_t>(data.size()) ? zip_fread(file.get(), &probe, 1) : 0;
        if (got != static_cast<zip_int64_t>(data.size()) || extra != 0) {
            error = "entry \"" + path + "\" of the pack is damaged: " + zip_file_strerror(file.get());
            return std::nullopt;
        }
        total += data.size();
        // The path is copied in, as it is still needed for the error text and for paths_, which
        // keeps the archive's order.
        if (!pack.entries_.emplace(path, std::move(data)).second) {
            error = "the pack holds \"" + path + "\" twice";
            return std::nullopt;
        }
        pack.paths_.push_back(std::move(path));
    }
    return pack;
}

std::string PackArchive::Build(const std::vector<std::pair<std::string, std::string>>& entries) {
    // libzip writes nothing for an archive without entries: that is the end record alone
    if (entries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    zip_error_t zerror;
    zip_error_init(&zerror);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerror);
    if (!buffer) throw std::runtime_error("cannot make a zip buffer: " + ZipErrorText(&zerror));
    // The extra reference keeps the buffer alive past zip_close, which releases the archive's own,
    // so the result can be read back.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerror);
    if (!archive) {
        zip_source_free(buffer);
        throw std::runtime_error("cannot start a zip archive: " + ZipErrorText(&zerror));
    }
    auto fail = [&](const std::string& what) {
        // The text is built before the discard, because zip_strerror points into the archive.
        const std::string text = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        zip_source_free(buffer);
        throw std::runtime_error(text);
    };
    for (const auto& [path, data] : entries) {
        // The data is not copied, so the caller's entries must stay unchanged until zip_close has
        // read them.
        zip_source_t* file = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (!file) fail("cannot add \"" + path + "\"");
        // On success the archive owns the file source, hence the free only on failure. A repeated
        // path replaces the earlier entry, whereas Open rejects duplicates.
        const zip_int64_t index = zip_file_add(archive, path.c_str(), file, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(file);
            fail("cannot add \"" + path + "\"");
        }
        // a fixed time stamp (1 January 2020) keeps the bytes, and so the hash, stable
        zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 1577836800, 0);
    }
    // The entries are read and written only here. A failed close leaves the archive open, so fail
    // can still discard it.
    if (zip_close(archive) != 0) fail("cannot finish the zip archive");
    std::string out;
    if (zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw std::runtime_error("cannot read back the zip archive");
    }
    char chunk[65536];
    // Declared outside the loop because its last value tells the end of the data (0) from a read
    // error (negative), which is checked after the buffer is released.
    zip_int64_t n;
    while ((n = zip_source_read(buffer, chunk, sizeof chunk)) > 0) out.append(chunk, static_cast<std::size_t>(n));
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (n < 0) throw std::runtime_error("cannot read back the zip archive");
    return out;
}

}  // namespace Quorvane
