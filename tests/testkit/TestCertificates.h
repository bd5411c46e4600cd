#pragma once
// Certificates for the loopback HTTPS servers of the tests, made once per test process with
// OpenSSL and written as PEM files to a throw-away folder:
//
//   caFile          the test authority the clients are told to trust
//   loopback        signed by that authority, valid for the address 127.0.0.1 (and "localhost")
//   wrongHost       signed by that authority, valid only for the name "wrong.host.invalid"
//   untrusted       valid for 127.0.0.1, but signed by a second authority no client trusts
//   untrustedCaFile that second authority, for tests that need to name it
//
// Keys are P-256 so that making them costs next to nothing.
#include <filesystem>
#include <string>

namespace Quorvane::Testing {

struct CertificateFiles {
    std::filesystem::path certificate;  // PEM, the leaf only
    std::filesystem::path privateKey;   // PEM, unencrypted
};

struct TestCertificates {
    std::filesystem::path caFile;
    std::filesystem::path untrustedCaFile;
    CertificateFiles loopback;
    CertificateFiles wrongHost;
    CertificateFiles untrusted;

    // The process's certificates, made on first use; the folder goes when the process ends.
    static const TestCertificates& Get();
};

}  // namespace Quorvane::Testing
