#pragma once
// Broken internal contracts: a caller breaking a precondition the code relies on, or a state that
// cannot happen. Debug and sanitizer builds stop at once with the condition and the place, so a
// test run shows the fault where it happens instead of a wrong value several frames later;
// release builds do not evaluate the condition. Outside input (documents, tables, stored records,
// replies) never goes through these: it gets a clear error instead.
#include <source_location>

// QUORVANE_CONTRACTS is 1 where contracts are checked (a build without NDEBUG, or one that asks
// for them, as the sanitizer builds do), else 0.
#if !defined(QUORVANE_CONTRACTS)
#if defined(NDEBUG)
#define QUORVANE_CONTRACTS 0
#else
#define QUORVANE_CONTRACTS 1
#endif
#endif

namespace Quorvane::Contracts {

// Writes "contract broken: CONDITION (MESSAGE) at FILE:LINE in FUNCTION" to standard error and aborts.
[[noreturn]] void Broken(const char* condition, const char* message, std::source_location where);

}  // namespace Quorvane::Contracts

#if QUORVANE_CONTRACTS
#define QUORVANE_ASSERT(condition, message)                                                   \
    ((condition) ? static_cast<void>(0)                                                       \
                 : ::Quorvane::Contracts::Broken(#condition, message, std::source_location::current()))
#else
#define QUORVANE_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
