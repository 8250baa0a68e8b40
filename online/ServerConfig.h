// Where the game's online pages and its score submission go, and the key
// the submitted form is scrambled with. Each value has a default built in
// and can be replaced at run time from the environment:
//   DIDAVAV_SERVER        HOST or HOST:PORT of the platform's web server
//   DIDAVAV_SPONSOR_HOST  the sponsor's web server
//   DIDAVAV_DTV_HOST      the digital-TV information site
//   DIDAVAV_SCRAMBLE_KEY  the 8-byte scramble key as 16 hex digits
// A malformed value is ignored and the default kept. The default hosts all
// lie under the reserved .example domain, so that nothing, least of all a
// player's password, goes to a stranger's machine until a real server is
// configured.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr uint16_t SERVER_DEFAULT_PORT = 80;

struct ServerConfig {
    std::string serverHost;
    uint16_t serverPort = SERVER_DEFAULT_PORT;
    std::string sponsorHost;
    std::string digitalTvHost;
    std::array<uint8_t, 8> scrambleKey{};
};

// The configuration in force; read from the environment on first use.
const ServerConfig& serverConfig();
// Reads the defaults and the environment again (after the environment
// changed, as tests do).
void reloadServerConfig();

// "http://HOST[:PORT]/path" on the platform's web server; `path` is relative
// to its root, with or without the leading slash ("registrera/", "/").
// The port is written only when it is not 80.
std::string platformPageUrl(const std::string& path);
// The sponsor's home page, "http://HOST/".
std::string sponsorHomeUrl();
// The digital-TV information site: its host name alone, "http://HOST".
std::string digitalTvUrl();

// `text` as the value of a URL query: every byte but letters, digits and
// "-._~@" as %XX, so that a typed address cannot add parameters or leave
// the page it was meant for.
std::string urlQueryValue(const std::string& text);

// HOST or HOST:PORT into host and port (80 when none is given). False for
// an empty host, a host with characters no host name has, or a port that is
// not 1..65535.
bool parseServerAddress(const std::string& text, std::string& host, uint16_t& port);
// 16 hexadecimal digits into 8 bytes. False for anything else.
bool parseScrambleKey(const std::string& text, std::array<uint8_t, 8>& key);
