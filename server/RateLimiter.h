// At most so many events per key in any minute: one sliding window per key
// (a user name, a client address), forgotten once it has emptied.
#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
public:
    // `perMinute` 0 lets everything through.
    explicit RateLimiter(uint32_t limit) : perMinute(limit) {}

    // Counts one event for `key` at `nowMs`; false (and not counted) when
    // the key has had its share of the last minute.
    bool allow(const std::string& key, int64_t nowMs);

private:
    uint32_t perMinute;
    std::mutex lock;
    std::unordered_map<std::string, std::deque<int64_t>> windows;
    int64_t lastSweep = 0;
};
