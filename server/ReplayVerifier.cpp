#include "server/ReplayVerifier.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/ServerSystem.h"
#include "server/Secrets.h"

namespace {

const size_t OUTPUT_LIMIT = 65536;

// The value after "NAME": in a flat JSON object of numbers and booleans.
bool fieldValue(const std::string& line, const std::string& name, std::string& value) {
    size_t at = line.find("\"" + name + "\"");
    if (at == std::string::npos) return false;
    at = line.find(':', at + name.size() + 2);
    if (at == std::string::npos) return false;
    ++at;
    while (at < line.size() && line[at] == ' ') ++at;
    size_t end = line.find_first_of(",}", at);
    if (end == std::string::npos) return false;
    value = line.substr(at, end - at);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return !value.empty();
}

} // namespace

bool readReplayEnd(const std::string& output, bool& matches, int64_t& bestScore) {
    size_t end = output.size();
    while (end > 0) {
        size_t start = output.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::string line = output.substr(start, end - start);
        end = start > 0 ? start - 1 : 0;
        std::string event;
        if (!fieldValue(line, "event", event) || event != "\"replayEnd\"") {
            if (start == 0) break;
            continue;
        }
        std::string m, b;
        if (!fieldValue(line, "matches", m) || !fieldValue(line, "bestScore", b)) return false;
        if (m != "true" && m != "false") return false;
        char* stop = nullptr;
        long long n = std::strtoll(b.c_str(), &stop, 10);
        if (stop == b.c_str() || *stop != '\0') return false;
        matches = m == "true";
        bestScore = n;
        return true;
    }
    return false;
}

ReplayVerifier::ReplayVerifier(std::string verifier, uint32_t timeLimit, uint64_t memoryLimit, int atOnce)
    : program(std::move(verifier)), timeLimitMs(timeLimit), memoryBytes(memoryLimit), free(atOnce) {}

ReplayVerdict ReplayVerifier::verify(const std::string& record, int32_t score) {
    ReplayVerdict verdict;
    std::error_code failed;
    std::filesystem::path file = std::filesystem::temp_directory_path(failed) / ("didavav-replay-" + randomToken(12) + ".rec");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(record.data(), static_cast<std::streamsize>(record.size()));
        if (!out) {
            std::filesystem::remove(file, failed);
            verdict.reason = "record could not be written";
            verdict.conclusive = false;
            return verdict;
        }
    }
    platform::LimitedRun run;
    {
        // Replays take a processor each; a queue keeps them from taking all.
        std::unique_lock<std::mutex> hold(lock);
        freed.wait(hold, [this] { return free > 0; });
        --free;
    }
    run = platform::runLimited(program, {"--replay", file.string(), "--verify"}, timeLimitMs, memoryBytes, OUTPUT_LIMIT);
    {
        std::lock_guard<std::mutex> hold(lock);
        ++free;
    }
    freed.notify_one();
    std::filesystem::remove(file, failed);

    bool matches = false;
    int64_t best = 0;
    if (!run.started) {
        verdict.reason = "verifier could not be started";
        verdict.conclusive = false;
    } else if (run.timedOut) verdict.reason = "replay ran out of time";
    else if (run.signal != 0) verdict.reason = "replay ended by signal " + std::to_string(run.signal);
    else if (run.exitCode == 2) verdict.reason = "record unreadable";
    else if (!readReplayEnd(run.output, matches, best)) verdict.reason = "no replay result";
    else if (run.exitCode != 0 || !matches) verdict.reason = "replay does not match";
    else if (best != score) verdict.reason = "replay best score " + std::to_string(best) + " is not " + std::to_string(score);
    else verdict.verified = true;
    return verdict;
}
