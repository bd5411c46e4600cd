#pragma once
// One URL fetched in the background for the content-pack loader, the platform's URL downloader:
//
//     auto download = PackDownload::Start(url);
//     co_await Until([d = download.get()] { return d->isDone(); });
//     if (!download->error().empty()) ...
//
// HTTPS with the certificate chain and the host name always verified; plain HTTP only to a
// loopback address (local testing). No redirects are followed. Any reply but 200 is an error
// ("HTTP 500"), as is a body cut short. Destroying the download cancels it and waits for its
// worker, which ends within a fraction of a second.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace Quorvane {

class PackDownload {
public:
    // A download bigger than this is cut off with an error.
    static constexpr long long MAX_BYTES = 256LL << 20;

    static std::unique_ptr<PackDownload> Start(std::string url);
    ~PackDownload();
    PackDownload(const PackDownload&) = delete;
    PackDownload& operator=(const PackDownload&) = delete;

    bool isDone() const { return state_->done.load(std::memory_order_acquire); }
    // Read these only once isDone().
    const std::string& error() const { return state_->error; }
    const std::string& bytes() const { return state_->bytes; }
    const std::string& url() const { return state_->url; }

    // A file of trusted certificate authorities used instead of the system's (tests, a
    // private content server); empty restores the system's.
    static void SetCertificateAuthorityFile(std::string path);
    // Why the URL may not be fetched (not http/https, plain HTTP to a host that is not a
    // loopback address); empty when it may.
    static std::string CheckURL(const std::string& url);

private:
    struct State {
        std::string url, caFile, error, bytes;
        std::atomic<bool> done{false}, cancel{false};
    };
    explicit PackDownload(std::shared_ptr<State> state);
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::thread worker_;
};

}  // namespace Quorvane
