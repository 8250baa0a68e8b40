// Where the game's online pages and its score submission go, and the key
// the submitted form is scrambled with. Each value has a default built in
// and can be replaced at run time from the environment:
//   DIDAVAV_SERVER        HOST[:PORT], http://HOST[:PORT] or https://HOST[:PORT]
//                         of the platform's web server
//   DIDAVAV_SPONSOR_HOST  the sponsor's web server
//   DIDAVAV_DTV_HOST      the digital-TV information site
//   DIDAVAV_SCRAMBLE_KEY  the 8-byte scramble key as 16 hex digits
//   DIDAVAV_HTTP_TIMEOUT_SECONDS  1..3600: shortens the time-outs of the
//                         exchange (60 s to connect, 30 s for the reply)
// A host setting that is set but malformed is never replaced by the
// default: the program says so and goes nowhere with it, so that a
// password cannot end up on a server the player did not choose. A malformed
// key or time-out keeps the default. The default hosts all lie under the
// reserved .example domain, so that nothing goes to a stranger's machine
// until a real server is configured.
#pragma once
#include <array>
#include <cstdint>
#include <string>

constexpr uint16_t SERVER_DEFAULT_PORT = 80;
constexpr uint16_t SERVER_DEFAULT_TLS_PORT = 443;
constexpr uint32_t HTTP_CONNECT_SECONDS = 60;
constexpr uint32_t HTTP_REPLY_SECONDS = 30;

struct ServerConfig {
    std::string serverHost;
    uint16_t serverPort = SERVER_DEFAULT_PORT;
    bool serverTls = false;
    std::string sponsorHost;
    std::string digitalTvHost;
    std::array<uint8_t, 8> scrambleKey{};
    uint32_t connectSeconds = HTTP_CONNECT_SECONDS;
    uint32_t replySeconds = HTTP_REPLY_SECONDS;
    // What is wrong with a setting, for the player; empty when it is fine.
    std::string serverProblem;
    std::string sponsorProblem;
    std::string digitalTvProblem;
};

// The configuration in force; read from the environment on first use.
const ServerConfig& serverConfig();
// Reads the defaults and the environment again (after the environment
// changed, as tests do).
void reloadServerConfig();

// "http://HOST[:PORT]/path" on the platform's web server ("https://" when
// it is reached over TLS); `path` is relative to its root, with or without
// the leading slash ("registrera/", "/"). The port is written only when it
// is not the scheme's own.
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
// The same, also after "http://", or after "https://" (then `tls` and port
// 443 unless given). One slash may end it.
bool parseServerSetting(const std::string& text, std::string& host, uint16_t& port, bool& tls);
// 16 hexadecimal digits into 8 bytes. False for anything else.
bool parseScrambleKey(const std::string& text, std::array<uint8_t, 8>& key);
