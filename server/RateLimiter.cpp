#include "server/RateLimiter.h"

namespace {
const int64_t MINUTE_MS = 60000;
}

bool RateLimiter::allow(const std::string& key, int64_t nowMs) {
    if (perMinute == 0) return true;
    std::lock_guard<std::mutex> hold(lock);
    if (nowMs - lastSweep > MINUTE_MS) {
        // Keys that went quiet would otherwise pile up for ever.
        for (auto it = windows.begin(); it != windows.end();) {
            if (it->second.empty() || nowMs - it->second.back() >= MINUTE_MS) it = windows.erase(it);
            else ++it;
        }
        lastSweep = nowMs;
    }
    std::deque<int64_t>& times = windows[key];
    while (!times.empty() && nowMs - times.front() >= MINUTE_MS) times.pop_front();
    if (times.size() >= perMinute) return false;
    times.push_back(nowMs);
    return true;
}
