#include "app/WebPages.h"

#include "online/ServerConfig.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

namespace {

// A page of a server whose setting is broken opens nowhere: the built-in
// default is not what the player asked for either.
void openUnlessBroken(const std::string& problem, const std::string& url) {
    if (problem.empty()) platform::openUrl(url);
    else platform::messageBox(problem, "Solvind Didavav ED");
}

} // namespace

std::string platformHost() { return serverConfig().serverHost; }

void openPlatformPage(const std::string& path) { openUnlessBroken(serverConfig().serverProblem, platformPageUrl(path)); }

void openSponsorHomePage() { openUnlessBroken(serverConfig().sponsorProblem, sponsorHomeUrl()); }

void openDigitalTvPage() { openUnlessBroken(serverConfig().digitalTvProblem, digitalTvUrl()); }
