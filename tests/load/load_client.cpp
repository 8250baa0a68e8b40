// Many players at once: each client thread posts the game's own score form
// (built and scrambled by the game's code, the reply read as the game reads
// it) to one or more servers on loopback, as fast as they answer. Every
// submission carries its own number in the total play time, so that the
// database can be checked afterwards against what was acknowledged.
//
// usage: load_client --target HOST:PORT [--target ...] --users N
//          [--clients 64] [--count 10000] [--first 1] [--time-limit S]
//          [--password P] [--acked FILE]
// Prints one JSON object of counts and the rate; writes "number mail score"
// for each acknowledged submission to FILE.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/ScoreSubmission.h"

namespace {

struct Target {
    std::string host;
    int port = 0;
};

struct Options {
    std::vector<Target> targets;
    int users = 8;
    int clients = 64;
    int64_t count = 10000;
    int64_t first = 1;
    double timeLimit = 120;
    std::string password = "hemligt1";
    std::string acked;
};

struct Acked {
    int64_t number;
    int user;
    int32_t score;
};

// What one client saw; added up at the end.
struct Tally {
    int64_t sent = 0;
    int64_t acked = 0;
    int64_t refused = 0;     // "4 refused: ..."
    int64_t unavailable = 0; // "5 unavailable: ..."
    int64_t diskFull = 0;    // the 5s that name a full disk
    int64_t otherReply = 0;  // a known code other than 0, or no code at all
    int64_t noReply = 0;     // refused connection, cut connection, time-out
    std::vector<Acked> acks;
    std::map<std::string, int64_t> otherTexts;
};

std::string mailOf(int user) { return "load" + std::to_string(user) + "@example.se"; }

// A score that differs from submission to submission and that no two
// neighbours share, so that a user's best moves around under load.
int32_t scoreOf(int64_t number) { return static_cast<int32_t>((number * 7919) % 99991) + 1; }

bool readArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (a == "--target") {
            size_t colon = v.rfind(':');
            if (colon == std::string::npos) return false;
            o.targets.push_back({v.substr(0, colon), std::atoi(v.c_str() + colon + 1)});
        } else if (a == "--users") o.users = std::atoi(v.c_str());
        else if (a == "--clients") o.clients = std::atoi(v.c_str());
        else if (a == "--count") o.count = std::atoll(v.c_str());
        else if (a == "--first") o.first = std::atoll(v.c_str());
        else if (a == "--time-limit") o.timeLimit = std::atof(v.c_str());
        else if (a == "--password") o.password = v;
        else if (a == "--acked") o.acked = v;
        else return false;
    }
    return !o.targets.empty() && o.users > 0 && o.clients > 0 && o.count > 0 && o.timeLimit > 0;
}

void client(const Options& o, int index, std::atomic<int64_t>& next, std::chrono::steady_clock::time_point deadline, Tally& t) {
    const Target& target = o.targets[static_cast<size_t>(index) % o.targets.size()];
    httplib::Client http(target.host, target.port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_connection_timeout(10, 0);
    http.set_read_timeout(30, 0);
    http.set_write_timeout(30, 0);
    int user = index % o.users;
    const int32_t speed = 5000;
    const uint32_t integrity = 987654, fileLength = 123456;
    while (std::chrono::steady_clock::now() < deadline) {
        int64_t number = next.fetch_add(1);
        if (number >= o.first + o.count) break;
        ScoreSubmission record;
        prepareSubmissionRecord(record);
        record.userName = mailOf(user);
        record.password = o.password;
        record.score = scoreOf(number);
        record.bestPlayTime = 60000 + static_cast<int32_t>(number % 1000);
        record.totalPlayTime = static_cast<int32_t>(number);
        std::string body = buildScoreForm(record, speed, integrity, fileLength);
        ++t.sent;
        httplib::Result reply = http.Post("/r0003.asp", body, "application/x-www-form-urlencoded");
        if (!reply) {
            // The server is down or was killed mid-answer: this one is not
            // acknowledged. Wait a little rather than spin on a closed port.
            ++t.noReply;
            ++t.otherTexts["no reply: " + httplib::to_string(reply.error())];
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        readScoreReply(record, reply->body);
        if (record.resultCode == 0) {
            ++t.acked;
            t.acks.push_back({number, user, record.score});
        } else if (record.resultCode == 4) {
            ++t.refused;
            ++t.otherTexts[record.resultText.substr(0, record.resultText.find_first_of("\r\n"))];
        } else if (record.resultCode == 5) {
            ++t.unavailable;
            if (record.resultText.find("disk full") != std::string::npos) ++t.diskFull;
            ++t.otherTexts[record.resultText.substr(0, record.resultText.find_first_of("\r\n"))];
        } else {
            ++t.otherReply;
            ++t.otherTexts[record.resultText.substr(0, std::min<size_t>(60, record.resultText.find_first_of("\r\n")))];
        }
    }
}

std::string jsonText(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += c;
        else if (static_cast<unsigned char>(c) < 0x20) out += ' ';
        else out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!readArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: load_client --target HOST:PORT [--target ...] --users N [--clients N] [--count N] "
                             "[--first N] [--time-limit S] [--password P] [--acked FILE]\n");
        return 2;
    }
    std::atomic<int64_t> next{o.first};
    std::vector<Tally> tallies(static_cast<size_t>(o.clients));
    auto started = std::chrono::steady_clock::now();
    auto deadline = started + std::chrono::milliseconds(static_cast<int64_t>(o.timeLimit * 1000));
    std::vector<std::thread> threads;
    for (int i = 0; i < o.clients; ++i) threads.emplace_back(client, std::cref(o), i, std::ref(next), deadline, std::ref(tallies[static_cast<size_t>(i)]));
    for (std::thread& t : threads) t.join();
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    Tally all;
    for (const Tally& t : tallies) {
        all.sent += t.sent;
        all.acked += t.acked;
        all.refused += t.refused;
        all.unavailable += t.unavailable;
        all.diskFull += t.diskFull;
        all.otherReply += t.otherReply;
        all.noReply += t.noReply;
        all.acks.insert(all.acks.end(), t.acks.begin(), t.acks.end());
        for (const auto& [text, n] : t.otherTexts) all.otherTexts[text] += n;
    }
    if (!o.acked.empty()) {
        FILE* f = std::fopen(o.acked.c_str(), "w");
        if (!f) {
            std::fprintf(stderr, "load_client: cannot write %s\n", o.acked.c_str());
            return 1;
        }
        for (const Acked& a : all.acks) std::fprintf(f, "%lld %s %d\n", static_cast<long long>(a.number), mailOf(a.user).c_str(), a.score);
        std::fclose(f);
    }
    std::string texts;
    for (const auto& [text, n] : all.otherTexts) texts += (texts.empty() ? "" : ",") + jsonText(text) + ":" + std::to_string(n);
    std::printf("{\"sent\":%lld,\"acked\":%lld,\"refused\":%lld,\"unavailable\":%lld,\"diskFull\":%lld,\"otherReply\":%lld,"
                "\"noReply\":%lld,\"seconds\":%.3f,\"ackedPerSecond\":%.1f,\"replies\":{%s}}\n",
        static_cast<long long>(all.sent), static_cast<long long>(all.acked), static_cast<long long>(all.refused),
        static_cast<long long>(all.unavailable), static_cast<long long>(all.diskFull), static_cast<long long>(all.otherReply),
        static_cast<long long>(all.noReply), seconds, seconds > 0 ? static_cast<double>(all.acked) / seconds : 0.0, texts.c_str());
    return 0;
}
