// libcurl, loaded on the game's first request. libcurl and the thirty libraries it brings (TLS,
// Kerberos, LDAP, SSH, IDN, ...) took about half of a headless start-up that never makes a
// request, so match3 links these stand-ins instead: each loads the real library on its first call
// and hands on to it. They are the executable's own (not exported: the library's calls into
// itself must stay its own). Only the calls the game makes are here; a new one fails match3's link
// until it is added.
#define CURL_DISABLE_TYPECHECK  // the stand-ins are functions of these names, not checked macros
#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Every function the stand-ins hand on to: all of them are looked up at once, with the library, so a
// library that lacks one (a libcurl older than 7.68 has no curl_multi_poll) is found out before the
// first request and every request then fails cleanly, instead of the process ending on a worker
// thread in the middle of a game.
constexpr const char* kFunctions[] = {
    "curl_global_init", "curl_easy_init",     "curl_easy_setopt",  "curl_easy_getinfo",
    "curl_easy_cleanup", "curl_easy_strerror", "curl_easy_escape",  "curl_free",
    "curl_slist_append", "curl_slist_free_all", "curl_url",         "curl_url_cleanup",
    "curl_url_set",      "curl_url_get",       "curl_multi_init",   "curl_multi_add_handle",
    "curl_multi_remove_handle", "curl_multi_perform", "curl_multi_poll", "curl_multi_wakeup",
    "curl_multi_info_read", "curl_multi_cleanup",
};

struct Curl {
    void* library = nullptr;
    bool whole = false;  // the library loaded and has every function
    void* functions[std::size(kFunctions)] = {};

    // The function of that name when the library is whole, else null.
    void* Find(const char* name) const {
        if (!whole) return nullptr;
        for (std::size_t i = 0; i < std::size(kFunctions); ++i)
            if (std::strcmp(kFunctions[i], name) == 0) return functions[i];
        return nullptr;
    }
};

// The real library, loaded on the first call from any thread ($QUORVANE_LIBCURL names another
// file, for tests and unusual installs). What is wrong with it is said once.
const Curl& Real() {
    static const Curl curl = [] {
        Curl loaded;
        const char* file = std::getenv("QUORVANE_LIBCURL");
        if (!file || !*file) file = "libcurl.so.4";
        loaded.library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
        if (!loaded.library) {
            const char* reason = dlerror();
            std::fprintf(stderr, "match3: cannot load libcurl: %s; no request can be made\n",
                         reason ? reason : "unknown error");
            return loaded;
        }
        for (std::size_t i = 0; i < std::size(kFunctions); ++i) {
            loaded.functions[i] = dlsym(loaded.library, kFunctions[i]);
            if (!loaded.functions[i]) {
                std::fprintf(stderr, "match3: libcurl (%s) has no %s; no request can be made\n", file, kFunctions[i]);
                return loaded;
            }
        }
        loaded.whole = true;
        return loaded;
    }();
    return curl;
}

// Each stand-in finds its function once; without it, it answers what libcurl answers on failure.
#define QUORVANE_CURL(name, failed)                                                 \
    static const auto real = reinterpret_cast<decltype(&::name)>(Real().Find(#name)); \
    if (!real) return failed

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    QUORVANE_CURL(curl_global_init, CURLE_FAILED_INIT);
    return real(flags);
}

CURL* curl_easy_init() {
    QUORVANE_CURL(curl_easy_init, nullptr);
    return real();
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    QUORVANE_CURL(curl_easy_setopt, CURLE_FAILED_INIT);
    // One argument, of the type the option's number range names (as libcurl itself reads it).
    va_list arguments;
    va_start(arguments, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        result = real(curl, option, va_arg(arguments, long));
    } else if (option < CURLOPTTYPE_OFF_T) {
        result = real(curl, option, va_arg(arguments, void*));  // objects, strings, lists, functions
    } else if (option < CURLOPTTYPE_BLOB) {
        result = real(curl, option, va_arg(arguments, curl_off_t));
    } else {
        result = real(curl, option, va_arg(arguments, void*));
    }
    va_end(arguments);
    return result;
}

CURLcode curl_easy_getinfo(CURL* curl, CURLINFO info, ...) {
    QUORVANE_CURL(curl_easy_getinfo, CURLE_FAILED_INIT);
    va_list arguments;
    va_start(arguments, info);
    void* out = va_arg(arguments, void*);  // always where to put the answer
    va_end(arguments);
    return real(curl, info, out);
}

void curl_easy_cleanup(CURL* curl) {
    QUORVANE_CURL(curl_easy_cleanup, );
    real(curl);
}

const char* curl_easy_strerror(CURLcode code) {
    QUORVANE_CURL(curl_easy_strerror, "libcurl is not available");
    return real(code);
}

char* curl_easy_escape(CURL* curl, const char* text, int length) {
    QUORVANE_CURL(curl_easy_escape, nullptr);
    return real(curl, text, length);
}

void curl_free(void* p) {
    QUORVANE_CURL(curl_free, );
    real(p);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    QUORVANE_CURL(curl_slist_append, nullptr);
    return real(list, text);
}

void curl_slist_free_all(curl_slist* list) {
    QUORVANE_CURL(curl_slist_free_all, );
    real(list);
}

CURLU* curl_url() {
    QUORVANE_CURL(curl_url, nullptr);
    return real();
}

void curl_url_cleanup(CURLU* url) {
    QUORVANE_CURL(curl_url_cleanup, );
    real(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
    QUORVANE_CURL(curl_url_set, CURLUE_OUT_OF_MEMORY);
    return real(url, part, content, flags);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
    QUORVANE_CURL(curl_url_get, CURLUE_OUT_OF_MEMORY);
    return real(url, part, content, flags);
}

CURLM* curl_multi_init() {
    QUORVANE_CURL(curl_multi_init, nullptr);
    return real();
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    QUORVANE_CURL(curl_multi_add_handle, CURLM_INTERNAL_ERROR);
    return real(multi, curl);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    QUORVANE_CURL(curl_multi_remove_handle, CURLM_INTERNAL_ERROR);
    return real(multi, curl);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    QUORVANE_CURL(curl_multi_perform, CURLM_INTERNAL_ERROR);
    return real(multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
    QUORVANE_CURL(curl_multi_poll, CURLM_INTERNAL_ERROR);
    return real(multi, extra, count, timeoutMs, ready);
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    QUORVANE_CURL(curl_multi_wakeup, CURLM_INTERNAL_ERROR);
    return real(multi);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    QUORVANE_CURL(curl_multi_info_read, nullptr);
    return real(multi, left);
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    QUORVANE_CURL(curl_multi_cleanup, CURLM_INTERNAL_ERROR);
    return real(multi);
}

}  // extern "C"
