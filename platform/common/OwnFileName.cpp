// The running program's own file, as the kernel names it. Both programs
// measure the same file they run from, so a submitted integrity value and
// length describe the program that sent them.
#include <unistd.h>

#include <climits>

#include "platform/System.h"

namespace platform {

std::string ownFileName() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof path)) return std::string();
    return std::string(path, static_cast<size_t>(length));
}

} // namespace platform
