/*
 * Checks the HTML and JSON the site produces from given values, as plain strings without a running
 * server. Text from outside must not be able to open a tag in a page or in the JSON, and mail
 * addresses are shown only in shortened form.
 */
#include "server/SitePages.h"

#include <gtest/gtest.h>

TEST(SitePages, EscapesEveryValueFromOutside) {
    EXPECT_EQ(escapeHtml("<a href=\"x\">&'"), "&lt;a href=&quot;x&quot;&gt;&amp;&#39;");
    std::string hostile = "\"><script>alert(1)</script>";
    for (const std::string& page : {registrationPage(hostile, hostile, {{hostile, hostile, true}}, false), passwordRequestPage(hostile, hostile, {}, false),
             newPasswordPage(hostile, hostile, {}, false), rankingPage({RankedScore{1, hostile + "@x.se", 5, 1000, 0, true}}, 1, 1)})
        EXPECT_EQ(page.find("<script>"), std::string::npos) << page;
    std::string json = rankingJson({RankedScore{1, "a\"b\\c</script>@x.se", 5, 1000, 0, false}});
    EXPECT_EQ(json.find("</script>"), std::string::npos);
    // Shortening comes first and keeps a"b, then the quote is escaped; the backslash and the tag
    // are already cut away.
    EXPECT_NE(json.find("\"user\":\"a\\\"b…@x.se\""), std::string::npos) << json;
}

TEST(SitePages, ShortensTheLocalPartOfAddresses) {
    struct Case {
        const char* mail;
        const char* shown;
    };
    // Half of the local part is kept, at least one and at most three characters: 1 of 2, 2 of 4, 3
    // of 17. Characters count, not bytes, so "åsa" stays whole.
    for (const Case& c : {Case{"a@x.se", "a…@x.se"}, Case{"bo@x.se", "b…@x.se"}, Case{"anna@x.se", "an…@x.se"},
             Case{"cecilia.lindqvist@x.se", "cec…@x.se"}, Case{"åsaöberg@x.se", "åsa…@x.se"}, Case{"noatsign", "noa…"}})
        EXPECT_EQ(shortenedAddress(c.mail), c.shown);
}

TEST(SitePages, RankingJsonHasTheRowsFields) {
    std::string json = rankingJson({RankedScore{3, "anna@example.se", 120, 65432, 1766275200, true}});
    EXPECT_EQ(json, "[\n{\"rank\":3,\"user\":\"an…@example.se\",\"score\":120,\"bestPlayTime\":65432,\"submitted\":\"2025-12-21 00:00\",\"verified\":true}\n]\n");
    EXPECT_EQ(rankingJson({}), "[]\n");
    // 65432 ms is 65 whole seconds, shown as 1:05.
    EXPECT_EQ(playTimeText(65432), "1:05");
}

TEST(SitePages, TheHomePageLinksTheBrowserGameOnlyWhenItIsServed) {
    EXPECT_NE(homePage(true).find("href=\"/spela/\""), std::string::npos);
    EXPECT_EQ(homePage(false).find("/spela/"), std::string::npos);
}
