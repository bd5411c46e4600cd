/*
 * Encrypts and decrypts whole packs in memory through OpenSSL's EVP interface. Both public methods
 * go through one routine, Run, which takes a direction flag and makes a new context for each call,
 * so no cipher state carries over from one call to the next. Run reports failure as false with a
 * text; Encrypt turns that into an exception, Decrypt into an empty optional.
 */
#include "content/packs/PackCipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Quorvane {
namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

std::string OpenSslError(const char* what) {
    // OpenSSL queues its errors per thread: the oldest is taken for the text and the rest are
    // dropped, so a later failure does not report a stale one.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (!code) return what;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return std::string(what) + ": " + text;
}

bool Run(bool encrypt, const PackCipher::Key& key, std::string_view in, std::string& out, std::string& error) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        error = OpenSslError("cannot make a cipher context");
        return false;
    }
    // the vector is the key's own bytes
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), key.data(), encrypt ? 1 : 0) != 1) {
        error = OpenSslError("cannot start the cipher");
        return false;
    }
    // Padding adds 1 to 16 bytes: 20 bytes of plain text give 32, and 32 give 48. The buffer is
    // sized for the most and cut to the real length at the end.
    out.resize(in.size() + 16);
    int written = 0, last = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(in.data());
    // EVP lengths are ints; feed large inputs in parts
    std::size_t done = 0;
    while (done < in.size()) {
        const int part = static_cast<int>(std::min<std::size_t>(in.size() - done, 1 << 30));
        int n = 0;
        if (EVP_CipherUpdate(ctx.get(), dst + written, &n, src + done, part) != 1) {
            error = OpenSslError("the cipher failed");
            return false;
        }
        written += n;
        done += static_cast<std::size_t>(part);
    }
    if (EVP_CipherFinal_ex(ctx.get(), dst + written, &last) != 1) {
        error = encrypt ? OpenSslError("the cipher failed")
                        : OpenSslError("the data is damaged or was stored with another key (bad padding)");
        return false;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return true;
}

}  // namespace

std::string PackCipher::Encrypt(const Key& key, std::string_view plain) {
    std::string out, error;
    if (!Run(true, key, plain, out, error)) throw std::runtime_error(error);
    return out;
}

std::optional<std::string> PackCipher::Decrypt(const Key& key, std::string_view cipher, std::string& error) {
    // Even an empty text encrypts to one full block of padding, so zero bytes cannot be the result
    // of Encrypt.
    if (cipher.empty() || cipher.size() % 16 != 0) {
        error = "the data is " + std::to_string(cipher.size()) + " bytes, not a whole number of 16-byte blocks";
        return std::nullopt;
    }
    std::string out;
    if (!Run(false, key, cipher, out, error)) return std::nullopt;
    return out;
}

}  // namespace Quorvane
