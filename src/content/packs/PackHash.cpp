/*
 * Computes a pack's hash in one OpenSSL digest call; MD5's 16 bytes exactly fill the array.
 */
#include "content/packs/PackHash.h"

#include <openssl/evp.h>

namespace Quorvane {

PackHash PackHash::Of(std::string_view data) {
    PackHash hash;
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), hash.bytes.data(), &size, EVP_md5(), nullptr);
    return hash;
}

}  // namespace Quorvane
