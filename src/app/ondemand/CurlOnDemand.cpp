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

namespace {

struct Curl {
    void* library = nullptr;
    template <class F>
    F Get(const char* name) const {
        void* f = dlsym(library, name);
        if (!f) {
            std::fprintf(stderr, "match3: libcurl has no %s\n", name);
            std::exit(1);
        }
        return reinterpret_cast<F>(f);
    }
};

// The real library, loaded on the first call from any thread. Without it the game cannot make the
// request it was asked for: that is a broken installation, said as such.
const Curl& Real() {
    static const Curl curl = [] {
        Curl loaded;
        loaded.library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!loaded.library) {
            const char* reason = dlerror();
            std::fprintf(stderr, "match3: cannot load libcurl: %s\n", reason ? reason : "unknown error");
            std::exit(1);
        }
        return loaded;
    }();
    return curl;
}

// Each stand-in finds its function once.
#define QUORVANE_CURL(name) static const auto real = Real().Get<decltype(&::name)>(#name)

}  // namespace

extern "C" {

CURLcode curl_global_init(long flags) {
    QUORVANE_CURL(curl_global_init);
    return real(flags);
}

CURL* curl_easy_init() {
    QUORVANE_CURL(curl_easy_init);
    return real();
}

CURLcode curl_easy_setopt(CURL* curl, CURLoption option, ...) {
    QUORVANE_CURL(curl_easy_setopt);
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
    QUORVANE_CURL(curl_easy_getinfo);
    va_list arguments;
    va_start(arguments, info);
    void* out = va_arg(arguments, void*);  // always where to put the answer
    va_end(arguments);
    return real(curl, info, out);
}

void curl_easy_cleanup(CURL* curl) {
    QUORVANE_CURL(curl_easy_cleanup);
    real(curl);
}

const char* curl_easy_strerror(CURLcode code) {
    QUORVANE_CURL(curl_easy_strerror);
    return real(code);
}

char* curl_easy_escape(CURL* curl, const char* text, int length) {
    QUORVANE_CURL(curl_easy_escape);
    return real(curl, text, length);
}

void curl_free(void* p) {
    QUORVANE_CURL(curl_free);
    real(p);
}

curl_slist* curl_slist_append(curl_slist* list, const char* text) {
    QUORVANE_CURL(curl_slist_append);
    return real(list, text);
}

void curl_slist_free_all(curl_slist* list) {
    QUORVANE_CURL(curl_slist_free_all);
    real(list);
}

CURLU* curl_url() {
    QUORVANE_CURL(curl_url);
    return real();
}

void curl_url_cleanup(CURLU* url) {
    QUORVANE_CURL(curl_url_cleanup);
    real(url);
}

CURLUcode curl_url_set(CURLU* url, CURLUPart part, const char* content, unsigned int flags) {
    QUORVANE_CURL(curl_url_set);
    return real(url, part, content, flags);
}

CURLUcode curl_url_get(CURLU* url, CURLUPart part, char** content, unsigned int flags) {
    QUORVANE_CURL(curl_url_get);
    return real(url, part, content, flags);
}

CURLM* curl_multi_init() {
    QUORVANE_CURL(curl_multi_init);
    return real();
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* curl) {
    QUORVANE_CURL(curl_multi_add_handle);
    return real(multi, curl);
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* curl) {
    QUORVANE_CURL(curl_multi_remove_handle);
    return real(multi, curl);
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    QUORVANE_CURL(curl_multi_perform);
    return real(multi, running);
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) {
    QUORVANE_CURL(curl_multi_poll);
    return real(multi, extra, count, timeoutMs, ready);
}

CURLMcode curl_multi_wakeup(CURLM* multi) {
    QUORVANE_CURL(curl_multi_wakeup);
    return real(multi);
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    QUORVANE_CURL(curl_multi_info_read);
    return real(multi, left);
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    QUORVANE_CURL(curl_multi_cleanup);
    return real(multi);
}

}  // extern "C"
