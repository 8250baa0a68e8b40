// Proves a score by playing its record again: the record goes to the game's
// headless program in a process of its own, under limits of time and memory,
// so that a hostile record can neither crash nor hang the server. Only a
// replay that matches and ends with the submitted best score verifies it.
#pragma once
#include <cstdint>
#include <mutex>
#include <condition_variable>
#include <string>

struct ReplayVerdict {
    bool verified = false;
    bool conclusive = true; // false when the replay could not even be tried
    std::string reason;     // why not, for the log and the reply
};

class ReplayVerifier {
public:
    ReplayVerifier(std::string program, uint32_t timeLimitMs, uint64_t memoryBytes, int atOnce);

    ReplayVerdict verify(const std::string& record, int32_t score);

private:
    std::string program;
    uint32_t timeLimitMs;
    uint64_t memoryBytes;
    std::mutex lock;
    std::condition_variable freed;
    int free;
};

// Reads the verifier's last "replayEnd" line into `matches` and
// `bestScore`. False when there is no such line or it lacks either field.
bool readReplayEnd(const std::string& output, bool& matches, int64_t& bestScore);
