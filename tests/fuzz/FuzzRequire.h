#pragma once
// What a fuzz target asserts about the reader it drives: a broken promise names itself and aborts,
// so libFuzzer keeps the input that broke it. (assert would vanish from the throughput build.)
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                                  \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)
