// Score submissions per second through the whole server (form, user, rate
// limits, password check, SQLite insert, log line) against an empty
// cpp-httplib handler on the same machine, each served by one thread. Run it
// pinned to one core (taskset -c 3) with the log sent to /dev/null; the
// ratio of the two rates is the figure that counts.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "server/ScoreForm.h"
#include "server/ScoreServer.h"
#include "server/Secrets.h"
#include "server/SqliteStore.h"

namespace {

const ScrambleKey KEY = {0x3C, 0x9A, 0x51, 0xE7, 0x08, 0xB4, 0x6D, 0x2F};

std::string form(int32_t score) {
    std::string user = "bench@example.se";
    auto s = [](const std::string& t) { return scrambleWith(t, KEY); };
    return "f1=" + s(user) + "&f2=11&f3=" + s("hemligt1") + "&f4=" + s(std::to_string(score)) + "&f5=" + s("61000") + "&f5b=" + s("99000") +
        "&f6=" + s("5000") + "&f7=" + s("CPU INTEL PENTIUM") + "&f8=" + s("987654") + "&f9=" + s("123456") + "&fa=" +
        s(std::to_string(score) + user) + "&fb=" + s(std::to_string(123456 + score));
}

// One submission as the game makes it: a connection of its own, the whole
// request in one write, the reply read to the end.
std::string submitOnce(uint16_t port, const std::string& request) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && send(s, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        ssize_t got;
        while ((got = recv(s, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(got));
    }
    close(s);
    return reply;
}

bool accepted(uint16_t port, int32_t score) {
    std::string body = form(score);
    std::string request = "POST /r0003.asp HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                          "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    std::string reply = submitOnce(port, request);
    size_t at = reply.find("\r\n\r\n");
    return at != std::string::npos && reply.compare(at + 4, 3, "0\r\n") == 0;
}

void post(benchmark::State& state, uint16_t port) {
    // The first submission checks the password with Argon2id; a player's
    // later ones do not, and they are what is measured.
    if (!accepted(port, 1)) state.SkipWithError("the first submission was not accepted");
    int32_t score = 1;
    for (auto _ : state) {
        if (!accepted(port, ++score % 5000)) {
            state.SkipWithError("a submission was not accepted");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void EmptyHandler(benchmark::State& state) {
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(1); };
    server.set_tcp_nodelay(true);
    server.Post("/r0003.asp", [](const httplib::Request&, httplib::Response& res) { res.set_content("0\r\n1", "text/plain"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    post(state, static_cast<uint16_t>(port));
    server.stop();
    serving.join();
}

void Submission(benchmark::State& state) {
    startSecrets();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("didavav-bench-" + randomToken(6));
    std::string error;
    std::unique_ptr<SqliteStore> store = SqliteStore::open((dir / "s.sqlite").string(), error);
    int version = 0;
    store->migrate(version);
    store->addUser("bench@example.se", hashPassword("hemligt1"), 0);
    ServerOptions options;
    options.listenPort = 0;
    options.threads = 1;
    options.userRate = 0;
    options.addressRate = 0;
    options.scrambleKey = KEY;
    {
        ScoreServer server(options, *store);
        server.bind(error);
        std::thread serving([&] { server.run(); });
        post(state, server.port());
        server.stop();
        serving.join();
    }
    store.reset();
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(EmptyHandler)->UseRealTime()->MinTime(3.0);
BENCHMARK(Submission)->UseRealTime()->MinTime(3.0);
BENCHMARK_MAIN();
