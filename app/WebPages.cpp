#include "app/WebPages.h"

#include "platform/Shell.h"

namespace {

// Until the online room's server settings are in place.
const char* PLATFORM_HOST = "www.plomek.example";
const char* SPONSOR_HOST = "www.solvind.example";
const char* DIGITAL_TV_HOST = "digital-tv.example";

} // namespace

std::string platformHost() { return PLATFORM_HOST; }

void openPlatformPage(const std::string& path) {
    std::string url = "http://" + platformHost();
    if (path.empty() || path[0] != '/') url += "/";
    platform::openUrl(url + path);
}

void openSponsorHomePage() { platform::openUrl(std::string("http://") + SPONSOR_HOST + "/"); }

void openDigitalTvPage() { platform::openUrl(std::string("http://") + DIGITAL_TV_HOST); }
