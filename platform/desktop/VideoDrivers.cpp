/*
 * Picks driver names from the environment values alone, without calling SDL; startVideo in
 * main.cpp tries them in order and stops at the first that starts.
 */
#include "platform/desktop/VideoDrivers.h"

namespace desktop {

namespace {

bool isSet(const char* value) { return value && *value; }

} // namespace

std::vector<std::string> videoDriversToTry(const char* chosen, const char* display, const char* waylandDisplay) {
    if (isSet(chosen)) return {chosen};
    std::vector<std::string> drivers;
    if (isSet(display)) drivers.push_back("x11");
    if (isSet(waylandDisplay)) drivers.push_back("wayland");
    return drivers;
}

} // namespace desktop
