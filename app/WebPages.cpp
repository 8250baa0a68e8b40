#include "app/WebPages.h"

#include "online/ServerConfig.h"
#include "platform/Shell.h"

std::string platformHost() { return serverConfig().serverHost; }

void openPlatformPage(const std::string& path) { platform::openUrl(platformPageUrl(path)); }

void openSponsorHomePage() { platform::openUrl(sponsorHomeUrl()); }

void openDigitalTvPage() { platform::openUrl(digitalTvUrl()); }
