// A signed 32-bit integer kept together with a transformed shadow copy, so
// that a value poked into memory from outside (a score, a counter, a clock)
// is noticed the next time the game reads or adds to it.
//
// Counters kept in a GuardedInt store their number plus one: a stored 1 is
// zero, add(n) adds n - 1, and readers subtract one (see countOf).
#pragma once
#include <cstdint>

// Raised when a GuardedInt is found with value and shadow disagreeing.
// Only a new game clears it; it travels with a submitted score.
extern bool tamperFlag;

// The stored form of a counter's number: number + 1.
constexpr int32_t storedCount(int32_t number) { return number + 1; }

class GuardedInt {
public:
    GuardedInt();
    virtual ~GuardedInt() = default;

    void set(int32_t v);
    // The value; raises tamperFlag when the shadow disagrees.
    int32_t get();
    // Checks like get, then stores value + n - 1: n is itself a stored
    // number, so add(1) changes nothing and add(storedCount(10)) adds ten.
    void add(int32_t n);
    // The counter's number: get() - 1.
    int32_t countOf() { return get() - 1; }

    int32_t value;
    int32_t shadow;
};
