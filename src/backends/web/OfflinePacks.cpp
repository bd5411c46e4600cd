// Content packs arrive over HTTP, which the browser build does not have (OfflineNetwork.cpp), so
// it ships without the zip, AES and MD5 libraries that open, store and check them: no pack can
// be opened or read here, and the loaders report that as they report a damaged pack.
#include "content/packs/PackArchive.h"
#include "content/packs/PackCipher.h"
#include "content/packs/PackHash.h"

#include <stdexcept>

namespace Quorvane {
namespace {

constexpr const char* kNoPacks = "content packs are not part of the browser build";

}  // namespace

// --- archives
std::optional<PackArchive> PackArchive::Open(std::string_view, std::string& error) {
    error = kNoPacks;
    return std::nullopt;
}

std::string PackArchive::Build(const std::vector<std::pair<std::string, std::string>>&) {
    throw std::runtime_error(kNoPacks);
}

// --- the stored packs' cipher (its key is still checked as on the desktop: PackCipherKey.cpp)
std::string PackCipher::Encrypt(const Key&, std::string_view) {
    throw std::runtime_error(kNoPacks);
}

std::optional<std::string> PackCipher::Decrypt(const Key&, std::string_view, std::string& error) {
    error = kNoPacks;
    return std::nullopt;
}

// --- hashes: no pack is ever checked, so none is ever computed
PackHash PackHash::Of(std::string_view) {
    throw std::runtime_error(kNoPacks);
}

}  // namespace Quorvane
