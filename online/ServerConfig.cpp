/*
 * Builds the server settings from build-time defaults and environment variables, and makes the web
 * addresses that follow from them. The first call of serverConfig loads the settings through
 * reloadServerConfig; later calls return the same object. The parsers write their outputs only
 * once the whole text has passed, so a refused override leaves the default standing. A refused
 * server or host also leaves a problem text beside it.
 */
#include "online/ServerConfig.h"

#include <cstdlib>

// Build-time defaults; a build for a real server passes its own.
#ifndef DIDAVAV_DEFAULT_SERVER
#define DIDAVAV_DEFAULT_SERVER "www.plomek.example"
#endif
#ifndef DIDAVAV_DEFAULT_SPONSOR_HOST
#define DIDAVAV_DEFAULT_SPONSOR_HOST "www.solvind.example"
#endif
#ifndef DIDAVAV_DEFAULT_DTV_HOST
#define DIDAVAV_DEFAULT_DTV_HOST "www.digitaltv.example"
#endif
#ifndef DIDAVAV_DEFAULT_SCRAMBLE_KEY
// Must be 16 hexadecimal digits, because parseScrambleKey refuses anything else.
#define DIDAVAV_DEFAULT_SCRAMBLE_KEY "3C9A51E708B46D2F"
#endif

namespace {

ServerConfig config;
bool loaded = false;

bool isHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// Letters, digits, dots and hyphens only: a host taken from outside can
// then never carry a path, a query, user information or a second URL.
bool isHostName(const std::string& host) {
    // 253 characters is the longest a DNS name can be in text form.
    if (host.empty() || host.size() > 253) return false;
    for (char c : host)
        if (!isHostCharacter(c)) return false;
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// An unset variable and an empty one look the same to the callers, and both mean no override.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// What the player is told about a setting that cannot be used. The value is
// shown only as far as it is printable and short.
std::string problemWith(const char* variable, const std::string& value) {
    std::string shown;
    for (unsigned char c : value) {
        if (shown.size() >= 60) {
            shown += "...";
            break;
        }
        // Replacement goes byte by byte, so a letter of two bytes in UTF-8 shows as two question
        // marks.
        shown += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return std::string(variable) + " är ogiltig / is invalid: \"" + shown + "\"";
}

void overrideHost(const char* variable, std::string& host, std::string& problem) {
    std::string value = environment(variable);
    if (value.empty()) return;
    if (isHostName(value)) host = value;
    else problem = problemWith(variable, value);
}

uint32_t timeoutSeconds(uint32_t fallback) {
    std::string text = environment("DIDAVAV_HTTP_TIMEOUT_SECONDS");
    // At most four digits reach stoul, so it can neither fail to find a number nor overflow.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) return fallback;
    uint32_t seconds = static_cast<uint32_t>(std::stoul(text));
    if (seconds < 1 || seconds > 3600) return fallback;
    // The setting can shorten a timeout but not lengthen it: with a fallback of 30, "10" gives 10
    // and "60" gives 30.
    return seconds < fallback ? seconds : fallback;
}

std::string portSuffix(uint16_t port, bool tls) {
    return port == (tls ? SERVER_DEFAULT_TLS_PORT : SERVER_DEFAULT_PORT) ? std::string() : ":" + std::to_string(port);
}

} // namespace

bool parseServerAddress(const std::string& text, std::string& host, uint16_t& port) {
    size_t colon = text.find(':');
    // Without a colon, substr takes the whole text as the name and the port stays at the default.
    std::string name = text.substr(0, colon);
    if (!isHostName(name)) return false;
    uint32_t number = SERVER_DEFAULT_PORT;
    if (colon != std::string::npos) {
        std::string digits = text.substr(colon + 1);
        // Five digits reach 99999 at most, so the sum below cannot overflow before the range
        // check.
        if (digits.empty() || digits.size() > 5) return false;
        number = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            number = number * 10 + static_cast<uint32_t>(c - '0');
        }
        if (number < 1 || number > 65535) return false;
    }
    host = name;
    port = static_cast<uint16_t>(number);
    return true;
}

bool parseServerSetting(const std::string& text, std::string& host, uint16_t& port, bool& tls) {
    std::string rest = text;
    bool secure = false;
    if (rest.rfind("https://", 0) == 0) {
        secure = true;
        rest = rest.substr(8);
    } else if (rest.rfind("http://", 0) == 0) {
        rest = rest.substr(7);
    }
    // Only one closing slash is dropped; a path or a second slash makes parseServerAddress refuse
    // the text.
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string name;
    uint16_t number = 0;
    if (!parseServerAddress(rest, name, number)) return false;
    if (secure && rest.find(':') == std::string::npos) number = SERVER_DEFAULT_TLS_PORT;
    host = name;
    port = number;
    tls = secure;
    return true;
}

bool parseScrambleKey(const std::string& text, std::array<uint8_t, 8>& key) {
    if (text.size() != 16) return false;
    std::array<uint8_t, 8> bytes{};
    for (size_t i = 0; i < 8; ++i) {
        int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    key = bytes;
    return true;
}

void reloadServerConfig() {
    ServerConfig fresh;
    parseServerAddress(DIDAVAV_DEFAULT_SERVER, fresh.serverHost, fresh.serverPort);
    fresh.sponsorHost = DIDAVAV_DEFAULT_SPONSOR_HOST;
    fresh.digitalTvHost = DIDAVAV_DEFAULT_DTV_HOST;
    parseScrambleKey(DIDAVAV_DEFAULT_SCRAMBLE_KEY, fresh.scrambleKey);

    std::string server = environment("DIDAVAV_SERVER");
    if (!server.empty() && !parseServerSetting(server, fresh.serverHost, fresh.serverPort, fresh.serverTls))
        fresh.serverProblem = problemWith("DIDAVAV_SERVER", server);
    overrideHost("DIDAVAV_SPONSOR_HOST", fresh.sponsorHost, fresh.sponsorProblem);
    overrideHost("DIDAVAV_DTV_HOST", fresh.digitalTvHost, fresh.digitalTvProblem);
    // Text that is not a full key leaves the build's key in place.
    parseScrambleKey(environment("DIDAVAV_SCRAMBLE_KEY"), fresh.scrambleKey);
    fresh.connectSeconds = timeoutSeconds(HTTP_CONNECT_SECONDS);
    fresh.replySeconds = timeoutSeconds(HTTP_REPLY_SECONDS);

    // Assigning the finished settings in one go keeps references from serverConfig valid; they see
    // the new values.
    config = fresh;
    loaded = true;
}

const ServerConfig& serverConfig() {
    if (!loaded) reloadServerConfig();
    return config;
}

std::string platformPageUrl(const std::string& path) {
    const ServerConfig& c = serverConfig();
    // The address below brings its own slash, so "/a.asp" and "a.asp" give the same result.
    std::string relative = !path.empty() && path[0] == '/' ? path.substr(1) : path;
    return (c.serverTls ? "https://" : "http://") + c.serverHost + portSuffix(c.serverPort, c.serverTls) + "/" + relative;
}

std::string sponsorHomeUrl() { return "http://" + serverConfig().sponsorHost + "/"; }

std::string urlQueryValue(const std::string& text) {
    static const char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned bytes keep c >> 4 within 0 to 15 for the table. Encoding goes byte by byte: a space
    // becomes %20, and "é" in UTF-8 becomes %C3%A9.
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || c == '@';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string digitalTvUrl() { return "http://" + serverConfig().digitalTvHost; }
