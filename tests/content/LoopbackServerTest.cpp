// The loopback servers the network tests stand on: a plain and an HTTPS server a verifying
// client accepts, certificates it must refuse, faults, and a served folder.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <fstream>

#include "LoopbackServer.h"
#include "ResettingServer.h"
#include "TestCertificates.h"

namespace Quorvane::Testing {
namespace {

// Fetches from the test servers with a bare libcurl client and compares the transport result, the
// HTTP status and the body. Keeping the first two apart tells a refused certificate or a broken
// connection from a server that answered with an error. Each Fetch uses its own handle, so no
// connection carries over to the next, and servers get their replies before Start.
struct Fetched {
    CURLcode code = CURLE_OK;
    long status = 0;
    std::string body;
};

// curl may call this several times for one body; returning less than size * n would abort the
// transfer.
size_t Append(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
}

// A verifying client that trusts only the test authority.
Fetched Fetch(const std::string& url, long timeoutMs = 10000) {
    Fetched f;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, TestCertificates::Get().caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to match the host name, which is what the wrong-host case relies
    // on.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &f.body);
    f.code = curl_easy_perform(curl);
    // Stays 0 when no reply came. A 404 or 500 still leaves `code` at CURLE_OK, as curl is not
    // told to fail on them.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
    curl_easy_cleanup(curl);
    return f;
}

TEST(LoopbackServerTest, AVerifyingClientAcceptsOnlyTheLoopbackCertificateOfTheTestAuthority) {
    const TestCertificates& certs = TestCertificates::Get();
    struct Case {
        const char* name;
        const CertificateFiles* certificate;  // null: plain HTTP
        CURLcode expected;
    };
    const Case cases[] = {
        {"plain", nullptr, CURLE_OK},
        {"loopback", &certs.loopback, CURLE_OK},
        {"wrong host name", &certs.wrongHost, CURLE_PEER_FAILED_VERIFICATION},
        {"untrusted authority", &certs.untrusted, CURLE_PEER_FAILED_VERIFICATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto server = c.certificate ? LoopbackServer::Https(*c.certificate) : LoopbackServer::Plain();
        server->Reply("/hello", 200, "{\"hello\":1}");
        server->Start();
        const Fetched f = Fetch(server->url("/hello"));
        EXPECT_EQ(f.code, c.expected) << curl_easy_strerror(f.code);
        if (c.expected == CURLE_OK) {
            EXPECT_EQ(f.status, 200);
            EXPECT_EQ(f.body, "{\"hello\":1}");
            EXPECT_EQ(server->requestCount("/hello"), 1);
        }
    }
}

TEST(LoopbackServerTest, FaultsAreWhatTheyClaim) {
    auto server = LoopbackServer::Https();
    server->Reply("/broken", 500, "fault");
    server->ReplyAfter("/slow", std::chrono::seconds(30), "late");
    server->Start();

    EXPECT_EQ(Fetch(server->url("/broken")).status, 500);
    // 200 ms runs out long before the 30 s hold.
    EXPECT_EQ(Fetch(server->url("/slow"), 200).code, CURLE_OPERATION_TIMEDOUT);
    server->ReleaseHeld();
    // Fetch gives up after 10 s, so getting "late" shows that the release also covers requests
    // made after it.
    EXPECT_EQ(Fetch(server->url("/slow")).body, "late");
    EXPECT_EQ(Fetch(server->url("/nothing-here")).status, 404);
    // /broken, /slow twice and /nothing-here: the request that timed out and the one without a
    // reply set up count too.
    EXPECT_EQ(server->requestCount(), 4);

    ResettingServer resetting;
    // The connection is accepted and then dropped, so curl fails on receiving, not on connecting.
    EXPECT_EQ(Fetch(resetting.url("/x")).code, CURLE_RECV_ERROR);
    EXPECT_EQ(resetting.connectionCount(), 1);
}

TEST(LoopbackServerTest, ServesAFolderAsStaticFiles) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "loopback-folder";
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "file.txt") << "contents";
    auto server = LoopbackServer::Https();
    server->ServeFolder("/root", dir);
    server->Start();
    // The prefix "/root" stands for the folder itself, so this path reads sub/file.txt inside it.
    EXPECT_EQ(Fetch(server->url("/root/sub/file.txt")).body, "contents");
    EXPECT_EQ(Fetch(server->url("/root/sub/missing.txt")).status, 404);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Quorvane::Testing
