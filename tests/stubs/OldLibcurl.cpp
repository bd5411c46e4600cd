// A libcurl as an old installation has it: it starts, but lacks the functions the game needs
// (curl_multi_poll came with 7.66, curl_url with 7.62). The game must find that out before its
// first request and fail its requests cleanly.
extern "C" int curl_global_init(long) {
    return 0;
}
