/*
 * Fetches one URL into memory on a worker thread of its own. Start copies the address and the
 * certificate setting into a shared state, and Run checks the address, transfers the reply and
 * publishes either the bytes or an error before raising the done flag. The curl callbacks watch
 * the cancel flag in that state, which is how the destructor stops a running transfer before
 * joining the thread.
 */
#include "content/packs/PackDownload.h"

#include <curl/curl.h>

#include <mutex>

namespace Quorvane {
namespace {

std::mutex& settingsLock() {
    static std::mutex m;
    return m;
}
std::string& caFileSetting() {
    static std::string path;
    return path;
}

// curl's global set-up must be finished before other curl calls; call_once also makes threads that
// arrive together wait for it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The prefix alone is not enough, since a host name may begin with "127." too: only digits and
// exactly three dots pass, so the short form "127.1" is refused.
bool IsLoopbackHost(std::string host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host == "::1") return true;
    // 127.0.0.0/8 in dotted form
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.') ++dots;
        else if (c < '0' || c > '9') return false;
    }
    return dots == 3;
}

struct Sink {
    std::string* bytes;
    std::atomic<bool>* cancel;
    bool tooBig = false;
};

// Returning less than was offered makes curl abort the transfer. tooBig records the reason, which
// curl itself would report only as a write error.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->cancel->load()) return 0;
    // Tested before appending, so the buffer never grows past the limit.
    if (static_cast<long long>(sink->bytes->size() + n) > PackDownload::MAX_BYTES) {
        sink->tooBig = true;
        return 0;
    }
    sink->bytes->append(data, n);
    return n;
}

// curl calls this even while no data arrives, so a cancel also takes effect on a stalled
// connection; a non-zero result aborts.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

// Start takes a copy of the setting, so a change affects only downloads started later.
void PackDownload::SetCertificateAuthorityFile(std::string path) {
    std::lock_guard lock(settingsLock());
    caFileSetting() = std::move(path);
}

// An empty result means the address is allowed. No scheme is guessed, so an address without one is
// refused as not a URL.
std::string PackDownload::CheckURL(const std::string& url) {
    GlobalInit();
    CURLU* parsed = curl_url();
    std::string why;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        why = "not a URL: " + url;
    } else if (std::string(scheme) == "https") {
    } else if (std::string(scheme) == "http") {
        if (!IsLoopbackHost(host)) why = "plain HTTP is only allowed to a loopback address; use https: " + url;
    } else {
        why = "only https (or http to a loopback address) is allowed: " + url;
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return why;
}

PackDownload::PackDownload(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<PackDownload> PackDownload::Start(std::string url) {
    GlobalInit();
    auto state = std::make_shared<State>();
    state->url = std::move(url);
    {
        std::lock_guard lock(settingsLock());
        state->caFile = caFileSetting();
    }
    std::unique_ptr<PackDownload> download(new PackDownload(state));
    // Run is static and holds its own reference to the state, so it does not depend on the
    // PackDownload object.
    download->worker_ = std::thread(&PackDownload::Run, state);
    return download;
}

PackDownload::~PackDownload() {
    // The flag goes up first; otherwise the join would wait for the whole transfer.
    state_->cancel = true;
    if (worker_.joinable()) worker_.join();
}

void PackDownload::Run(std::shared_ptr<State> state) {
    std::string error = CheckURL(state->url);
    std::string bytes;
    if (error.empty()) {
        CURL* curl = curl_easy_init();
        char message[CURL_ERROR_SIZE] = {0};
        Sink sink{&bytes, &state->cancel};
        curl_easy_setopt(curl, CURLOPT_URL, state->url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are not followed, so only the address checked above is requested; a 302 ends
        // as the error "HTTP 302".
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!state->caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, state->caFile.c_str());
        // Keeps curl from using signals for its timeouts, which would be unsafe in a process with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
        // a server that stops sending for 30 s has gone
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 30L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        // Despite its name this must be 0, or curl does not call the progress function and a
        // cancel goes unseen while no data comes.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state->cancel);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // Tested first because the abort it caused also sets a curl error, whose text would hide
        // the real reason.
        if (sink.tooBig) {
            error = "the reply is bigger than " + std::to_string(MAX_BYTES >> 20) + " MiB";
        } else if (code != CURLE_OK) {
            error = message[0] ? message : curl_easy_strerror(code);
        } else if (status != 200) {
            // curl counts a delivered 404 page as success, so the status needs its own test.
            error = "HTTP " + std::to_string(status);
        }
        curl_easy_cleanup(curl);
    }
    // A partial reply or an error page is dropped, so bytes are never published along with an
    // error.
    if (!error.empty()) bytes.clear();
    state->error = std::move(error);
    state->bytes = std::move(bytes);
    // Must stay last: the release order lets a thread that reads done as true with acquire order
    // see the finished error and bytes.
    state->done.store(true, std::memory_order_release);
}

}  // namespace Quorvane
