/*
 * Turns the command line into a ServerOptions and supplies the help text and default locations.
 * parseServerOptions walks the arguments once, storing each option as it is read, and checks the
 * command's shape only after the walk. The helpers above it check numbers and listening addresses
 * and write their outputs only on success. On an error the options may already be partly filled,
 * so a caller should use them only when the result is true.
 */
#include "server/ServerOptions.h"

#include <cstdlib>

#include "online/ServerConfig.h"

namespace {

// Reads plain decimal digits and accepts the range low to high, both ends included. Signs, spaces
// and an empty text fail, and `out` then keeps its old value.
bool readNumber(const std::string& text, uint32_t low, uint32_t high, uint32_t& out) {
    // Nine digits reach at most 999999999, which fits in 32 bits, so the sum below cannot
    // overflow. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) return false;
    uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value < low || value > high) return false;
    out = value;
    return true;
}

// HOST:PORT where HOST is a name or an IPv4 address; port 0 asks for any.
bool readListen(const std::string& text, std::string& host, uint16_t& port) {
    // The last colon separates the port, so a host may hold colons itself: [::1]:8080 splits into
    // [::1] and 8080. A text with no colon, or with nothing before it, is refused.
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    uint32_t number = 0;
    if (!readNumber(text.substr(colon + 1), 0, 65535, number)) return false;
    std::string name = text.substr(0, colon);
    // The brackets only mark where the host ends and are dropped, so [::1] is stored as ::1.
    if (name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == ':')) return false;
    // Both outputs are set only here, after every check, so a refused text leaves the earlier host
    // and port in place.
    host = name;
    port = static_cast<uint16_t>(number);
    return true;
}

} // namespace

std::string serverUsage() {
    // The defaults in parentheses are typed by hand and must be kept in step with the initial
    // values in ServerOptions, and the option names with the parser below.
    return "usage: didavav-server [OPTIONS] [COMMAND]\n"
           "The score server of Solvind Didavav ED: takes the game's score form, keeps\n"
           "users and scores, serves the pages the game opens and proves scores by replay.\n"
           "\n"
           "Commands (without one, the server runs until SIGTERM or SIGINT):\n"
           "  migrate                  bring the database's schema up to date and stop\n"
           "  adduser MAIL             register MAIL; the password is read from standard input\n"
           "  known-build add FILE     record the integrity value and length of a game program\n"
           "\n"
           "Options:\n"
           "  --listen HOST:PORT       where to listen (127.0.0.1:8080; port 0 picks a free one)\n"
           "  --database URL           sqlite:PATH or postgresql://... (default: sqlite: and\n"
           "                           $XDG_DATA_HOME/didavav/scores.sqlite)\n"
           "  --scramble-key HEX       the form's key, 16 hex digits (or DIDAVAV_SCRAMBLE_KEY)\n"
           "  --current-version-id N   game id of the newest build (1)\n"
           "  --smtp URL               send reset links through this SMTP server (smtp:// or\n"
           "                           smtps://; DIDAVAV_SMTP_USER, DIDAVAV_SMTP_PASSWORD);\n"
           "                           without it the links are written to the log\n"
           "  --mail-from ADDRESS      sender of the reset mails (didavav@localhost)\n"
           "  --public-url URL         the address players reach the server at, for links\n"
           "  --verifier PATH          the replaying program (didavav-headless beside this one)\n"
           "  --web-root DIR           serve the game's browser version from DIR at /spela/\n"
           "                           (default: the web build's site, when it exists)\n"
           "  --replay-time-limit S    seconds one replay may take (30)\n"
           "  --replay-memory-limit M  MiB of memory one replay may take (1024)\n"
           "  --user-rate N            submissions per user and minute (10; 0: no limit)\n"
           "  --address-rate N         submissions per client address and minute (30; 0: no limit)\n"
           "  --threads N              requests served at once (16)\n"
           "  --request-time-limit S   seconds one connection may last (30)\n"
           "  --help, --version\n";
}

bool parseServerOptions(const std::vector<std::string>& args, const ScrambleKey& defaultKey, ServerOptions& o, std::string& error) {
    // Set before the loop so that a --scramble-key argument replaces it.
    o.scrambleKey = defaultKey;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The first argument without a leading dash starts the command, and everything after it
        // belongs to the command, even words with a dash. Options must therefore come first: in
        // "migrate --threads 4" all three words become the command, which then fails the check at
        // the end.
        if (!o.command.empty() || a.empty() || a[0] != '-') {
            o.command.push_back(a);
            continue;
        }
        // Reading goes on after --help, so a bad option later on the line is still reported.
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--version") {
            o.version = true;
            continue;
        }
        std::string name = a, value;
        // Splitting at the first equals sign keeps later ones in the value: --database=sqlite:a=b
        // gives the value sqlite:a=b.
        size_t equals = a.find('=');
        bool inline_ = equals != std::string::npos;
        if (inline_) {
            name = a.substr(0, equals);
            value = a.substr(equals + 1);
        }
        // An option that takes a value must be listed here and also have a branch below. Listed
        // only here, it would be accepted and its value ignored; with only a branch, it would be
        // refused as unknown.
        static const char* const VALUED[] = {"--listen", "--database", "--scramble-key", "--current-version-id", "--smtp",
            "--mail-from", "--public-url", "--verifier", "--web-root", "--replay-time-limit", "--replay-memory-limit", "--user-rate",
            "--address-rate", "--threads", "--request-time-limit"};
        bool known = false;
        for (const char* v : VALUED) known = known || name == v;
        if (!known) {
            error = "unknown option " + name + " (see --help)";
            return false;
        }
        if (!inline_) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Steps over the value so that the loop does not read it as an argument of its own. It
            // is taken as it stands, even when it begins with a dash.
            value = args[++i];
        }
        bool ok = true;
        uint32_t n = 0;
        // Each branch stores the value and sets `ok`. A repeated option overwrites the earlier
        // one, so the last wins. The rates accept 0 because it means no limit, while threads and
        // the time limits start at 1.
        if (name == "--listen") ok = readListen(value, o.listenHost, o.listenPort);
        else if (name == "--database") o.database = value, ok = !value.empty();
        else if (name == "--scramble-key") ok = parseScrambleKey(value, o.scrambleKey);
        else if (name == "--current-version-id") ok = readNumber(value, 0, 1000000, n), o.currentVersionId = static_cast<int32_t>(n);
        else if (name == "--smtp") o.smtpUrl = value, ok = value.rfind("smtp://", 0) == 0 || value.rfind("smtps://", 0) == 0;
        else if (name == "--mail-from") o.mailFrom = value, ok = value.find('@') != std::string::npos && value.find_first_of("\r\n<> ") == std::string::npos;
        else if (name == "--public-url") o.publicUrl = value, ok = value.rfind("http://", 0) == 0 || value.rfind("https://", 0) == 0;
        else if (name == "--verifier") o.verifier = value, ok = !value.empty();
        else if (name == "--web-root") o.webRoot = value, o.webRootGiven = true, ok = !value.empty();
        else if (name == "--replay-time-limit") ok = readNumber(value, 1, 3600, o.replayTimeLimitSeconds);
        else if (name == "--replay-memory-limit") ok = readNumber(value, 16, 65536, o.replayMemoryLimitMiB);
        else if (name == "--user-rate") ok = readNumber(value, 0, 1000000, o.userRate);
        else if (name == "--address-rate") ok = readNumber(value, 0, 1000000, o.addressRate);
        else if (name == "--threads") ok = readNumber(value, 1, 1024, o.threads);
        else if (name == "--request-time-limit") ok = readNumber(value, 1, 3600, o.requestTimeLimitSeconds);
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return false;
        }
    }
    // Help and version requests skip the command check, so --help followed by an unknown word
    // still succeeds.
    if (o.help || o.version) return true;
    const std::vector<std::string>& c = o.command;
    // The empty case comes first, which makes c[0] valid in the other tests and in the error text.
    // The word count is part of the match: adduser needs exactly one argument, so adduser alone is
    // refused.
    bool fits = c.empty() || (c[0] == "migrate" && c.size() == 1) || (c[0] == "adduser" && c.size() == 2) ||
        (c[0] == "known-build" && c.size() == 3 && c[1] == "add");
    if (!fits) {
        error = "unknown command: " + c[0] + " (see --help)";
        return false;
    }
    while (!o.publicUrl.empty() && o.publicUrl.back() == '/') o.publicUrl.pop_back();
    return true;
}

#ifndef DIDAVAV_DEFAULT_WEB_ROOT
// Stands in when the build defines no folder of its own.
#define DIDAVAV_DEFAULT_WEB_ROOT ""
#endif

std::string defaultWebRoot() { return DIDAVAV_DEFAULT_WEB_ROOT; }

std::string defaultDatabaseUrl() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is taken; a relative XDG_DATA_HOME is ignored, as the XDG convention
    // asks. With /srv/data the result is sqlite:/srv/data/didavav/scores.sqlite, a form
    // openScoreStore accepts as it is.
    if (data && data[0] == '/') return std::string("sqlite:") + data + "/didavav/scores.sqlite";
    const char* home = std::getenv("HOME");
    // Without HOME the path starts at the working directory.
    return std::string("sqlite:") + (home ? home : ".") + "/.local/share/didavav/scores.sqlite";
}
