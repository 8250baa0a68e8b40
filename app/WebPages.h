// Web pages the menu and the dialogs open in the user's browser, plain
// HTTP, without waiting for them.
#pragma once
#include <string>

// `path` relative to the root of the platform's web server ("/" is its
// home page).
void openPlatformPage(const std::string& path);
void openSponsorHomePage();
void openDigitalTvPage();
// The platform's web server, as shown in the menu ("Visit <host>").
std::string platformHost();
