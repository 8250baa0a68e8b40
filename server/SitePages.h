// The pages of the platform's web site as the game opens them: plain HTML
// made on the server, Swedish with English beside it, readable without
// scripts. Every value from outside goes through escapeHtml; the forms carry
// the visitor's anti-forgery token.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "server/ScoreStore.h"

std::string escapeHtml(const std::string& text);

// A note in both languages above a page's content.
struct PageNote {
    std::string swedish;
    std::string english;
    bool error = false;
};

// `game`: the browser version is served at /spela/, and the page links it.
std::string homePage(bool game = false);
std::string registrationPage(const std::string& csrf, const std::string& mail, const std::vector<PageNote>& notes, bool done);
std::string passwordRequestPage(const std::string& csrf, const std::string& mail, const std::vector<PageNote>& notes, bool sent);
std::string newPasswordPage(const std::string& csrf, const std::string& token, const std::vector<PageNote>& notes, bool done);
// One page of the ranking; `page` counts from 1.
std::string rankingPage(const std::vector<RankedScore>& rows, int64_t page, int64_t pages);
std::string rankingJson(const std::vector<RankedScore>& rows);
std::string libraryPage();
std::string versionPage(int64_t gameId, int32_t currentVersionId);
std::string notFoundPage();

// "ann…@example.com": the address with its local part cut, so that the
// ranking shows who is who to the players themselves and little to others.
std::string shortenedAddress(const std::string& mail);
// Milliseconds as minutes and seconds, "12:05".
std::string playTimeText(int32_t milliseconds);
// Seconds since the epoch as "2026-12-21 14:03" (UTC).
std::string dateText(int64_t seconds);
