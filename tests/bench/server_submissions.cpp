// Score submissions per second through the whole server (form, user, rate
// limits, password check, SQLite insert, log line) against an empty
// cpp-httplib handler, each served by one thread pinned to one core while
// the client runs on another; the replay proof is left out of the
// submission and measured on its own, per record.
//
// The proof runs the replaying program the server would run. Without
// DIDAVAV_BENCH_VERIFIER it is a stand-in that answers at once, which
// measures what the server adds around a replay (writing the record, the
// limited process, reading its verdict); with DIDAVAV_BENCH_VERIFIER=PROGRAM
// DIDAVAV_BENCH_RECORD=FILE DIDAVAV_BENCH_SCORE=N it is the real replay.
//
// Run by hand with the log thrown away: bench_server_submissions 2>/dev/null
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"
#include "server/ReplayVerifier.h"
#include "server/ScoreServer.h"
#include "server/Secrets.h"
#include "server/SqliteStore.h"
#include "tests/bench/RatioReporter.h"

namespace {

const char* const USER = "bench@example.se";
const char* const PASSWORD = "hemligt1";

// The first two processors this process may use: one serves, one sends.
int processor(int which) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    int seen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &allowed) && seen++ == which) return cpu;
    return -1;
}

void pinTo(int cpu) {
    if (cpu < 0) return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
}

// Pins the calling thread, and every thread it starts later, to `cpu`
// while `work` runs.
template <typename Work>
void pinnedWhile(int cpu, Work work) {
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    pinTo(cpu);
    work();
    sched_setaffinity(0, sizeof before, &before);
}

// The game's own form, as the game builds and scrambles it.
std::string form(int32_t score) {
    ScoreSubmission record;
    prepareSubmissionRecord(record);
    record.userName = USER;
    record.password = PASSWORD;
    record.score = score;
    record.bestPlayTime = 61000;
    record.totalPlayTime = 99000;
    return buildScoreForm(record, 5000, 987654, 123456);
}

// Players posting one after another as fast as the server answers, each
// on a connection of its own as the game does (it opens, posts and closes),
// with Nagle's delay off as in the game's HTTP library.
void post(benchmark::State& state, uint16_t port) {
    pinTo(processor(1));
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(false);
    client.set_tcp_nodelay(true);
    int32_t score = 0;
    for (auto _ : state) {
        auto reply = client.Post("/r0003.asp", form(++score % 5000 + 1), "application/x-www-form-urlencoded");
        if (!reply || reply->body.empty() || reply->body[0] != '0') {
            state.SkipWithError("a submission was not accepted");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void emptyHandler(benchmark::State& state) {
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(1); };
    server.Post("/r0003.asp", [](const httplib::Request&, httplib::Response& res) { res.set_content("0\r\n1", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { pinnedWhile(processor(0), [&] { server.listen_after_bind(); }); });
    post(state, static_cast<uint16_t>(port));
    server.stop();
    serving.join();
}

// A fresh SQLite database in a folder of its own, with the one player;
// null (and the benchmark skipped) when it cannot be made.
std::unique_ptr<SqliteStore> benchStore(benchmark::State& state, const std::filesystem::path& dir, const std::string& passwordHash) {
    std::string error;
    std::unique_ptr<SqliteStore> store = SqliteStore::open((dir / "scores.sqlite").string(), error);
    int version = 0;
    if (!store || store->migrate(version) != StoreStatus::OK || store->addUser(USER, passwordHash, 0) != StoreStatus::OK) {
        state.SkipWithError(("no database: " + error).c_str());
        return nullptr;
    }
    return store;
}

void submission(benchmark::State& state) {
    startSecrets();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("didavav-bench-" + randomToken(6));
    std::unique_ptr<SqliteStore> store = benchStore(state, dir, hashPassword(PASSWORD));
    if (!store) return;
    std::string error;
    ServerOptions options;
    options.listenPort = 0;
    options.threads = 1;
    options.userRate = 0;
    options.addressRate = 0;
    options.scrambleKey = serverConfig().scrambleKey;
    {
        ScoreServer server(options, *store);
        if (!server.bind(error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::thread serving([&] { pinnedWhile(processor(0), [&] { server.run(); }); });
        post(state, server.port());
        server.stop();
        serving.join();
    }
    store.reset();
    std::filesystem::remove_all(dir);
}

// The database's share of a submission: the three calls the server makes
// for one (the user, the build, the insert), without HTTP.
void storeCalls(benchmark::State& state) {
    startSecrets();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("didavav-bench-" + randomToken(6));
    std::unique_ptr<SqliteStore> store = benchStore(state, dir, "not a hash");
    if (!store) return;
    pinnedWhile(processor(0), [&] {
        NewSubmission s;
        s.processor = "CPU INTEL PENTIUM";
        s.verification = Verification::PENDING;
        int64_t n = 0;
        for (auto _ : state) {
            StoredUser user;
            int64_t id = 0;
            bool ok = store->findUser(USER, user) == StoreStatus::OK && store->isKnownBuild(987654, 123456, s.buildKnown) == StoreStatus::OK;
            s.userId = user.id;
            s.score = static_cast<int32_t>(++n % 5000);
            s.replayTokenHash = digestOf(randomToken(32));
            if (!ok || store->addSubmission(s, id) != StoreStatus::OK) {
                state.SkipWithError("the store did not take the submission");
                break;
            }
        }
    });
    state.SetItemsProcessed(state.iterations());
    store.reset();
    std::filesystem::remove_all(dir);
}

void replayProof(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("didavav-bench-" + randomToken(6));
    std::filesystem::create_directories(dir);
    const char* program = std::getenv("DIDAVAV_BENCH_VERIFIER");
    const char* recordFile = std::getenv("DIDAVAV_BENCH_RECORD");
    const char* scoreText = std::getenv("DIDAVAV_BENCH_SCORE");
    std::string verifier, record = "stand-in record";
    int32_t score = 1234;
    if (program && recordFile && scoreText) {
        verifier = program;
        std::ifstream in(recordFile, std::ios::binary);
        record.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        score = std::atoi(scoreText);
    } else {
        verifier = (dir / "verifier").string();
        std::ofstream(verifier) << "#!/bin/sh\necho '{\"event\":\"replayEnd\",\"bestScore\":1234,\"matches\":true}'\n";
        std::filesystem::permissions(verifier, std::filesystem::perms::owner_all);
    }
    ReplayVerifier proof(verifier, 30000, 1024ull << 20, 1);
    pinnedWhile(processor(0), [&] {
        for (auto _ : state) {
            ReplayVerdict verdict = proof.verify(record, score);
            if (!verdict.verified) {
                state.SkipWithError(("the record was not verified: " + verdict.reason).c_str());
                break;
            }
        }
    });
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(program ? "real replay" : "stand-in verifier");
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(emptyHandler)->UseRealTime()->MinTime(3.0);
BENCHMARK(submission)->UseRealTime()->MinTime(3.0);
BENCHMARK(storeCalls)->UseRealTime()->MinTime(2.0);
BENCHMARK(replayProof)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Time of the empty handler over time of a submission: the submission
    // rate as a share of the empty handler's (the goal is 0.5 or more).
    reporter.printRatio("submission rate / empty handler rate", "emptyHandler", "submission");
    reporter.printRatio("store calls / submission", "storeCalls", "submission");
    reporter.printRatio("replay proof per record / submission", "replayProof", "submission");
    return 0;
}
