// A helper program under limits: fork, limits set in the child, exec
// without a shell, output read through a pipe with a deadline, and the
// child's whole process group killed when it runs out of time.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/ServerSystem.h"

namespace platform {

namespace {

int64_t nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

} // namespace

LimitedRun runLimited(const std::string& program, const std::vector<std::string>& args, uint32_t timeLimitMs,
    uint64_t memoryBytes, size_t outputLimit) {
    LimitedRun run;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return run;
    }
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        setpgid(0, 0);
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 2);
        }
        dup2(out[1], 1);
        rlimit memory{static_cast<rlim_t>(memoryBytes), static_cast<rlim_t>(memoryBytes)};
        setrlimit(RLIMIT_AS, &memory);
        rlim_t seconds = static_cast<rlim_t>(timeLimitMs / 1000 + 1);
        rlimit cpu{seconds, seconds + 1};
        setrlimit(RLIMIT_CPU, &cpu);
        rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    setpgid(child, child); // also from here, so the kill below never misses
    close(out[1]);
    run.started = true;

    int64_t deadline = nowMs() + timeLimitMs;
    char buffer[4096];
    bool open = true;
    while (open) {
        int64_t left = deadline - nowMs();
        if (left <= 0) {
            run.timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        ssize_t got = read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            open = false;
            break;
        }
        size_t room = outputLimit > run.output.size() ? outputLimit - run.output.size() : 0;
        run.output.append(buffer, static_cast<size_t>(got) < room ? static_cast<size_t>(got) : room);
    }
    close(out[0]);

    // The output closed (or time ran out): the program gets what is left of
    // its time to exit, then the whole group is killed.
    int status = 0;
    for (;;) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 && errno != EINTR) break;
        if (run.timedOut || nowMs() >= deadline) {
            run.timedOut = true;
            kill(-child, SIGKILL);
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        usleep(2000);
    }
    if (WIFEXITED(status) && !run.timedOut) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    if (run.exitCode == 127 && run.output.empty()) run.started = false;
    return run;
}

} // namespace platform
