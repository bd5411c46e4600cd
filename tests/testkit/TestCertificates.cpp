/*
 * Makes two self-signed authorities and three server certificates with OpenSSL, writes them as PEM
 * files and hands out their paths. The first call of Get runs Make and keeps the Holder in a
 * static, whose destructor removes the folder. An authority has to exist before the leaves it
 * signs, since MakeCertificate takes the issuer's name from its certificate and signs with its
 * key. A step that fails under Require throws std::runtime_error.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Quorvane::Testing {
namespace {

namespace fs = std::filesystem;

// Lets unique_ptr free the key through OpenSSL, also when a Require throws halfway through Make.
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
    void operator()(X509* cert) const { X509_free(cert); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

Key MakeKey() {
    Key key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "EC key generation failed");
    return key;
}

// Builds one extension from OpenSSL's text form. The context names the certificates that key
// identifiers come from: "hash" is computed from the subject's public key, "keyid" is copied from
// the issuer's subject key identifier. So the public key must be set before this is called, and
// the issuer must already carry its identifier.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // No configuration database goes with the context, so the value must be complete in itself.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Require(ext != nullptr, "bad certificate extension");
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so this one still has to be freed here.
    X509_EXTENSION_free(ext);
}

// `issuer` null: a self-signed authority. `altNames` empty: no subjectAltName.
Cert MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey,
                     const char* altNames, long serial) {
    Cert cert(X509_new());
    Require(cert != nullptr, "X509_new failed");
    // X.509 counts versions from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from an hour ago until seven days ahead, so a clock that runs a little behind still
    // accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7L * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Quorvane tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate is its own signer, so subject and issuer name come out the
    // same.
    X509* signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    if (!issuer) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    } else {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid");
        if (altNames && *altNames) AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    // X509_sign returns the signature's size, or 0 when it fails.
    Require(X509_sign(cert.get(), issuer ? issuerKey : key, EVP_sha256()) > 0, "signing failed");
    return cert;
}

void WritePem(const fs::path& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr, "cannot write a certificate file");
    // The result is kept until the file is closed; a throw before fclose would leak the handle.
    const bool ok = PEM_write_X509(f, cert) == 1;
    std::fclose(f);
    Require(ok, "PEM_write_X509 failed");
}

void WritePem(const fs::path& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "wb");
    Require(f != nullptr, "cannot write a key file");
    const bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    std::fclose(f);
    Require(ok, "PEM_write_PrivateKey failed");
}

CertificateFiles WriteLeaf(const fs::path& dir, const std::string& stem, EVP_PKEY* key, X509* cert) {
    CertificateFiles files{dir / (stem + ".crt"), dir / (stem + ".key")};
    WritePem(files.certificate, cert);
    WritePem(files.privateKey, key);
    return files;
}

// Keeps the paths together with the folder they point into, so both go at the same time. The error
// code keeps the destructor from throwing.
struct Holder {
    TestCertificates certificates;
    fs::path dir;
    ~Holder() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Holder* Make() {
    auto* holder = new Holder;
    holder->dir = fs::temp_directory_path() / ("quorvane-certs-" + std::to_string(::getpid()));
    // A folder left by an earlier process with the same id would otherwise mix its files with the
    // new ones.
    fs::remove_all(holder->dir);
    fs::create_directories(holder->dir);
    const fs::path& dir = holder->dir;
    TestCertificates& c = holder->certificates;

    Key caKey = MakeKey();
    Cert ca = MakeCertificate(caKey.get(), "Quorvane test authority", nullptr, nullptr, "", 1);
    c.caFile = dir / "ca.crt";
    WritePem(c.caFile, ca.get());

    Key otherCaKey = MakeKey();
    Cert otherCa = MakeCertificate(otherCaKey.get(), "Someone else's authority", nullptr, nullptr, "", 2);
    c.untrustedCaFile = dir / "other-ca.crt";
    WritePem(c.untrustedCaFile, otherCa.get());

    Key key = MakeKey();
    // Serials must differ within one issuer: the first authority uses 1, 10 and 11, the second 2
    // and 12.
    Cert loopback = MakeCertificate(key.get(), "127.0.0.1", ca.get(), caKey.get(),
                                    "IP:127.0.0.1,DNS:localhost", 10);
    c.loopback = WriteLeaf(dir, "loopback", key.get(), loopback.get());

    Key wrongKey = MakeKey();
    Cert wrong = MakeCertificate(wrongKey.get(), "wrong.host.invalid", ca.get(), caKey.get(),
                                 "DNS:wrong.host.invalid", 11);
    c.wrongHost = WriteLeaf(dir, "wrong-host", wrongKey.get(), wrong.get());

    Key untrustedKey = MakeKey();
    // Names the same hosts as loopback, so only the signer sets the two apart.
    Cert untrusted = MakeCertificate(untrustedKey.get(), "127.0.0.1", otherCa.get(), otherCaKey.get(),
                                     "IP:127.0.0.1,DNS:localhost", 12);
    c.untrusted = WriteLeaf(dir, "untrusted", untrustedKey.get(), untrusted.get());
    return holder;
}

}  // namespace

const TestCertificates& TestCertificates::Get() {
    // C++ runs this initialiser once even when threads call at the same time; if Make throws, the
    // next call tries again.
    static std::unique_ptr<Holder> holder(Make());
    return holder->certificates;
}

}  // namespace Quorvane::Testing
