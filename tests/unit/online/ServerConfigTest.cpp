/*
 * Checks how environment variables become the server configuration, and how addresses, keys and
 * query values are parsed or encoded on the way. The fixture tests set variables, call
 * reloadServerConfig and then read the shared configuration and the URLs built from it. The
 * remaining tests call the parsers directly, need no environment and compare tables of accepted
 * and refused texts.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "online/ServerConfig.h"
#include "unit/TestEnvironment.h"

namespace {

class ServerSettings : public ::testing::Test {
protected:
    // Cleared on both sides of a test: before, so that variables from the calling shell cannot
    // colour the defaults, and after, so that later tests do not inherit these.
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }
    static void clear() {
        for (const char* name : {"DIDAVAV_SERVER", "DIDAVAV_SPONSOR_HOST", "DIDAVAV_DTV_HOST", "DIDAVAV_SCRAMBLE_KEY", "DIDAVAV_HTTP_TIMEOUT_SECONDS"})
            clearEnvironment(name);
        // Must come after the variables are gone, or the shared configuration would keep their
        // values.
        reloadServerConfig();
    }
};

TEST_F(ServerSettings, DefaultsLieUnderTheReservedExampleDomain) {
    const ServerConfig& c = serverConfig();
    EXPECT_EQ(c.serverHost, "www.plomek.example");
    EXPECT_EQ(c.serverPort, 80);
    // The three paths show that host and path are joined by exactly one slash, whether or not the
    // path brings its own.
    EXPECT_EQ(platformPageUrl("registrera/"), "http://www.plomek.example/registrera/");
    EXPECT_EQ(platformPageUrl("/"), "http://www.plomek.example/");
    EXPECT_EQ(platformPageUrl("/useradm/challenge/"), "http://www.plomek.example/useradm/challenge/");
    EXPECT_EQ(sponsorHomeUrl(), "http://www.solvind.example/");
    EXPECT_EQ(digitalTvUrl(), "http://www.digitaltv.example");
}

TEST_F(ServerSettings, EnvironmentOverridesAndMalformedHostsAreReportedNotReplaced) {
    // A copy taken while nothing is set, to compare with after the reloads below.
    std::array<uint8_t, 8> defaultKey = serverConfig().scrambleKey;

    setEnvironment("DIDAVAV_SERVER", "127.0.0.1:8080");
    setEnvironment("DIDAVAV_SPONSOR_HOST", "sponsor.test");
    setEnvironment("DIDAVAV_DTV_HOST", "tv.test");
    // Lower-case digits are accepted as well: ff becomes 0xFF.
    setEnvironment("DIDAVAV_SCRAMBLE_KEY", "00112233445566ff");
    reloadServerConfig();
    EXPECT_EQ(platformPageUrl("dll/"), "http://127.0.0.1:8080/dll/");
    EXPECT_EQ(sponsorHomeUrl(), "http://sponsor.test/");
    EXPECT_EQ(digitalTvUrl(), "http://tv.test");
    EXPECT_EQ(serverConfig().scrambleKey, (std::array<uint8_t, 8>{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0xFF}));

    EXPECT_TRUE(serverConfig().serverProblem.empty());

    setEnvironment("DIDAVAV_SERVER", "evil.test/x?y=");
    // The control byte appears as '?' in the reported text, which keeps the message printable.
    setEnvironment("DIDAVAV_SPONSOR_HOST", "a b\x01");
    setEnvironment("DIDAVAV_DTV_HOST", ""); // empty counts as not set
    // Four digits are too few for a key, so the default key is expected back rather than a partly
    // filled one or the one from the first round.
    setEnvironment("DIDAVAV_SCRAMBLE_KEY", "0011");
    reloadServerConfig();
    const ServerConfig& c = serverConfig();
    EXPECT_EQ(c.serverProblem, "DIDAVAV_SERVER är ogiltig / is invalid: \"evil.test/x?y=\"");
    EXPECT_EQ(c.sponsorProblem, "DIDAVAV_SPONSOR_HOST är ogiltig / is invalid: \"a b?\"");
    EXPECT_TRUE(c.digitalTvProblem.empty());
    EXPECT_EQ(digitalTvUrl(), "http://www.digitaltv.example");
    EXPECT_EQ(c.scrambleKey, defaultKey);
}

TEST_F(ServerSettings, TlsServerAndTimeOuts) {
    setEnvironment("DIDAVAV_SERVER", "https://scores.test");
    setEnvironment("DIDAVAV_HTTP_TIMEOUT_SECONDS", "45");
    reloadServerConfig();
    EXPECT_TRUE(serverConfig().serverTls);
    // No port was given, so the scheme decides: 443 with https, 80 without.
    EXPECT_EQ(serverConfig().serverPort, 443);
    EXPECT_EQ(platformPageUrl("dll/"), "https://scores.test/dll/");
    // The setting shortens the deadlines; it never lengthens them.
    EXPECT_EQ(serverConfig().connectSeconds, 45u);
    // 45 is below the 60 seconds allowed for connecting and replaces them, but above the 30 for
    // the reply, which therefore stay.
    EXPECT_EQ(serverConfig().replySeconds, 30u);

    setEnvironment("DIDAVAV_SERVER", "https://scores.test:8443/");
    // Zero does not mean an instant deadline: connecting goes back to 60 seconds.
    setEnvironment("DIDAVAV_HTTP_TIMEOUT_SECONDS", "0");
    reloadServerConfig();
    // The slash that ends the setting is not doubled in the URL.
    EXPECT_EQ(platformPageUrl("/"), "https://scores.test:8443/");
    EXPECT_EQ(serverConfig().connectSeconds, 60u);
}

TEST(ServerSetting, TakesAnAddressWithOrWithoutItsScheme) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
        bool tls;
    };
    // Scheme and port are independent: https with port 80 keeps both TLS and 80. The scheme must
    // be in lower case, and a path beyond a single closing slash or a user name makes the setting
    // invalid.
    const Case cases[] = {
        {"scores.test", true, "scores.test", 80, false},
        {"http://scores.test:8080", true, "scores.test", 8080, false},
        {"https://scores.test", true, "scores.test", 443, true},
        {"https://10.0.0.2:80/", true, "10.0.0.2", 80, true},
        {"ftp://scores.test", false, "", 0, false},
        {"https://", false, "", 0, false},
        {"https://user@scores.test", false, "", 0, false},
        {"https://scores.test/r0003.asp", false, "", 0, false},
        {"HTTPS://scores.test", false, "", 0, false},
    };
    for (const Case& c : cases) {
        std::string host = "unchanged";
        uint16_t port = 7;
        bool tls = false;
        EXPECT_EQ(parseServerSetting(c.text, host, port, tls), c.ok) << c.text;
        // For refused texts only the return value is checked; the empty columns in the table are
        // fillers.
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
        EXPECT_EQ(tls, c.tls) << c.text;
    }
}

TEST(ServerAddress, ParsesHostAndPort) {
    struct Case {
        const char* text;
        bool ok;
        const char* host;
        uint16_t port;
    };
    // Ports run from 1 to 65535. 65536 would wrap to 0 in a uint16_t, so the range has to be
    // checked before narrowing, and "8o" must not pass as 8.
    const Case cases[] = {
        {"www.plomek.example", true, "www.plomek.example", 80},
        {"localhost:1", true, "localhost", 1},
        {"10.0.0.2:65535", true, "10.0.0.2", 65535},
        {"host:0", false, "", 0},
        {"host:65536", false, "", 0},
        {"host:", false, "", 0},
        {"host:8o", false, "", 0},
        {":80", false, "", 0},
        {"", false, "", 0},
        {"user@host", false, "", 0},
        {"host/path", false, "", 0},
        {"host:80:81", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string host = "unchanged";
        uint16_t port = 7;
        EXPECT_EQ(parseServerAddress(c.text, host, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(host, c.host) << c.text;
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            // A refused address must leave the caller's host as it was.
            EXPECT_EQ(host, "unchanged") << c.text;
        }
    }
}

TEST(ScrambleKeySetting, TakesExactlySixteenHexDigits) {
    std::array<uint8_t, 8> key{};
    EXPECT_TRUE(parseScrambleKey("0123456789abcDEF", key));
    EXPECT_EQ(key, (std::array<uint8_t, 8>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
    // In turn: empty, 15 digits, 17 digits, a letter beyond F, and 16 characters that start with a
    // blank.
    for (const char* bad : {"", "0123456789ABCDE", "0123456789ABCDEF0", "0123456789ABCDEG", " 123456789ABCDEF"})
        EXPECT_FALSE(parseScrambleKey(bad, key)) << bad;
    // The first byte parsed above survives the refused texts.
    EXPECT_EQ(key[0], 0x01);
}

TEST(UrlQueryValue, EncodesWhatWouldChangeTheUrl) {
    EXPECT_EQ(urlQueryValue("anna.b-c_d~e@example.se"), "anna.b-c_d~e@example.se");
    // A blank becomes %20, not '+', and a real '+' becomes %2B, so the two cannot be confused when
    // decoded.
    EXPECT_EQ(urlQueryValue("a&admin=1#x y+z/%?"), "a%26admin%3D1%23x%20y%2Bz%2F%25%3F");
    // Encoding works byte by byte, so a lone byte that is not valid UTF-8 still passes through as
    // %E5.
    EXPECT_EQ(urlQueryValue("\xE5\n"), "%E5%0A");
}

} // namespace
