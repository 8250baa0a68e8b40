#include "server/ScoreServer.h"

#include <httplib.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "online/ScoreSubmission.h"
#include "platform/System.h"
#include "server/AccountRules.h"
#include "server/ScoreForm.h"
#include "server/Secrets.h"
#include "server/SitePages.h"

namespace {

const char* const CSRF_COOKIE = "didavav_csrf";
const int64_t RANKING_PAGE_ROWS = 50;

// What the request's handler wants said in its log line.
thread_local std::string logNote;
thread_local int64_t requestStartMs = 0;

std::mutex logLock;

std::string isoTime() {
    time_t now = time(nullptr);
    tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void setPage(httplib::Response& res, int status, const std::string& html) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    // Reset links carry their token in the address; it must not travel on.
    res.set_header("Referrer-Policy", "no-referrer");
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; frame-ancestors 'none'");
    res.set_content(html, "text/html; charset=utf-8");
}

// The game reads the reply as text; the HTTP status is for everyone else.
void setReply(httplib::Response& res, int status, const std::string& text) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(text, "text/plain; charset=windows-1252");
}

std::string cookie(const httplib::Request& req, const std::string& name) {
    std::string all = req.get_header_value("Cookie");
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(';', at);
        if (end == std::string::npos) end = all.size();
        std::string part = all.substr(at, end - at);
        at = end + 1;
        size_t first = part.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        part = part.substr(first);
        if (part.compare(0, name.size() + 1, name + "=") == 0) return part.substr(name.size() + 1);
    }
    return std::string();
}

bool isToken(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string field(const httplib::Request& req, const char* name) { return req.has_param(name) ? req.get_param_value(name) : std::string(); }

PageNote note(const char* swedish, const char* english, bool error = true) { return PageNote{swedish, english, error}; }

PageNote passwordNote(PasswordProblem problem) {
    switch (problem) {
    case PasswordProblem::TOO_SHORT: return note("Lösenordet är för kort: minst 6 tecken.", "The password is too short: at least 6 characters.");
    case PasswordProblem::TOO_LONG: return note("Lösenordet är för långt: spelet skickar högst 16 tecken.", "The password is too long: the game sends 16 characters at most.");
    default: return note("Lösenordet har tecken som spelet inte kan skriva.", "The password has characters the game cannot type.");
    }
}

PageNote storageNote() { return note("Servern kan inte spara just nu. Försök igen senare.", "The server cannot save right now. Please try again later."); }

const char* statusWord(StoreStatus s) {
    switch (s) {
    case StoreStatus::FULL: return "storage full";
    case StoreStatus::FAILED: return "storage failed";
    default: return "storage";
    }
}

int64_t positiveNumber(const std::string& text, int64_t fallback) {
    if (text.empty() || text.size() > 9) return fallback;
    int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return fallback;
        n = n * 10 + (c - '0');
    }
    return n < 1 ? fallback : n;
}

} // namespace

void ScoreServer::log(const std::string& line) {
    std::string whole = isoTime() + " " + line + "\n";
    std::lock_guard<std::mutex> hold(logLock);
    std::fwrite(whole.data(), 1, whole.size(), stderr);
    std::fflush(stderr);
}

static std::string verifierPath(const ServerOptions& options) {
    if (!options.verifier.empty()) return options.verifier;
    std::filesystem::path self = platform::ownFileName();
    return (self.parent_path() / "didavav-headless").string();
}

ScoreServer::ScoreServer(const ServerOptions& given, ScoreStore& scores)
    : options(given), store(scores), perUser(given.userRate), perAddress(given.addressRate), formPosts(given.addressRate),
      verifier(verifierPath(given), given.replayTimeLimitSeconds * 1000, static_cast<uint64_t>(given.replayMemoryLimitMiB) << 20, 2),
      site(given.webRootGiven ? given.webRoot : defaultWebRoot()), logKey(randomToken(32)), cacheKey(randomToken(32)) {}

ScoreServer::~ScoreServer() = default;

bool ScoreServer::bind(std::string& error) {
    http = std::make_unique<httplib::Server>();
    uint32_t threads = options.threads;
    http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http->set_payload_max_length(REPLAY_MAX_BYTES);
    http->set_read_timeout(10, 0);
    http->set_write_timeout(10, 0);
    http->set_keep_alive_timeout(5);
    // Headers and body go out in two writes; without this the body waits
    // for the client's delayed acknowledgement of the headers.
    http->set_tcp_nodelay(true);
    routes();
    int port = options.listenPort == 0 ? http->bind_to_any_port(options.listenHost) : (http->bind_to_port(options.listenHost, options.listenPort) ? options.listenPort : -1);
    if (port <= 0) {
        error = "cannot listen on " + options.listenHost + ":" + std::to_string(options.listenPort);
        return false;
    }
    boundPort = static_cast<uint16_t>(port);
    if (options.publicUrl.empty()) {
        bool v6 = options.listenHost.find(':') != std::string::npos;
        options.publicUrl = "http://" + (v6 ? "[" + options.listenHost + "]" : options.listenHost) + ":" + std::to_string(boundPort);
    }
    while (!options.publicUrl.empty() && options.publicUrl.back() == '/') options.publicUrl.pop_back();
    return true;
}

void ScoreServer::run() {
    watchdog = std::thread([this] { watchConnections(); });
    mailer = std::thread([this] { sendMails(); });
    std::atomic<bool> listening{true};
    std::thread listener([this, &listening] {
        http->listen_after_bind();
        listening = false;
        stop();
    });
    {
        std::unique_lock<std::mutex> hold(stopLock);
        stopped.wait(hold, [this] { return stopping.load(); });
    }
    // A stop that comes before the listener has started would be lost, and
    // a second one while it finishes its requests is not allowed: the
    // listener is told once, as soon as it runs.
    while (listening) {
        if (http->is_running()) {
            http->stop();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    listener.join();
    mailReady.notify_all();
    watchdog.join();
    mailer.join();
}

void ScoreServer::stop() {
    {
        std::lock_guard<std::mutex> hold(stopLock);
        stopping = true;
    }
    stopped.notify_all();
    mailReady.notify_all();
}

std::string ScoreServer::userTag(const std::string& mail) const { return "#" + digestOf(normalisedMail(mail), logKey).substr(0, 12); }

void ScoreServer::routes() {
    httplib::Server& s = *http;
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        logNote.clear();
        requestStartMs = platform::monotonicMilliseconds();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        // The path only: queries carry addresses and tokens.
        int64_t took = requestStartMs ? platform::monotonicMilliseconds() - requestStartMs : 0;
        std::string path = req.path.size() > 200 ? req.path.substr(0, 200) + "..." : req.path;
        for (char& c : path)
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) c = '?';
        log(req.remote_addr + " " + req.method + " " + path + " " + std::to_string(res.status) + " " + std::to_string(res.body.size()) + "B " +
            std::to_string(took) + "ms" + (logNote.empty() ? "" : " " + logNote));
        logNote.clear();
        requestStartMs = 0;
    });
    s.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        if (req.path == "/r0003.asp" || req.path == "/replay.asp") {
            setReply(res, res.status, res.status == 413 ? "4 refused: too large" : "4 refused: bad request");
        } else if (res.status == 404) {
            setPage(res, 404, notFoundPage());
        } else {
            res.set_content(std::to_string(res.status) + "\n", "text/plain");
        }
        return httplib::Server::HandlerResponse::Handled;
    }));

    s.Post("/r0003.asp", [this](const httplib::Request& req, httplib::Response& res) { submit(req, res); });
    s.Post("/replay.asp", [this](const httplib::Request& req, httplib::Response& res) { replay(req, res); });
    bool game = site.present();
    s.Get("/", [game](const httplib::Request&, httplib::Response& res) { setPage(res, 200, homePage(game)); });
    if (game) {
        // The game at /spela/: the form it sends then goes to its own origin.
        s.Get("/spela", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/spela/", 301); });
        s.Get("/spela/", [this](const httplib::Request&, httplib::Response& res) { gameFile("", res); });
        s.Get(R"(/spela/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) { gameFile(req.matches[1], res); });
    }
    s.Get("/registrera/", [this](const httplib::Request& req, httplib::Response& res) { registration(req, res); });
    s.Post("/registrera/", [this](const httplib::Request& req, httplib::Response& res) { registration(req, res); });
    s.Get("/getpass.asp", [this](const httplib::Request& req, httplib::Response& res) { passwordRequest(req, res); });
    s.Post("/getpass.asp", [this](const httplib::Request& req, httplib::Response& res) { passwordRequest(req, res); });
    s.Get("/nytt-losenord/", [this](const httplib::Request& req, httplib::Response& res) { newPassword(req, res); });
    s.Post("/nytt-losenord/", [this](const httplib::Request& req, httplib::Response& res) { newPassword(req, res); });
    s.Get("/useradm/challenge/", [this](const httplib::Request& req, httplib::Response& res) { ranking(req, res); });
    s.Get("/dll/", [](const httplib::Request&, httplib::Response& res) { setPage(res, 200, libraryPage()); });
    s.Get("/version.asp", [this](const httplib::Request& req, httplib::Response& res) {
        setPage(res, 200, versionPage(positiveNumber(field(req, "gameid"), options.currentVersionId), options.currentVersionId));
    });
    s.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) {
        bool up = store.ping() == StoreStatus::OK;
        res.status = up ? 200 : 503;
        res.set_content(up ? "ok\n" : "database unavailable\n", "text/plain");
    });
    // The folders without their final slash, as people type them.
    for (const char* folder : {"/registrera", "/nytt-losenord", "/useradm/challenge", "/dll"}) {
        std::string target = std::string(folder) + "/";
        s.Get(folder, [target](const httplib::Request&, httplib::Response& res) { res.set_redirect(target, 301); });
    }
}

void ScoreServer::gameFile(const std::string& name, httplib::Response& res) {
    std::string body, type;
    if (!site.file(name, body, type)) {
        setPage(res, 404, notFoundPage());
        return;
    }
    res.status = 200;
    // A new build replaces the files under the same names: ask every time.
    res.set_header("Cache-Control", "no-cache");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("X-Frame-Options", "DENY");
    res.set_header("Referrer-Policy", "no-referrer");
    // The page runs its own script and .wasm, draws, plays and speaks only
    // to this server.
    res.set_header("Content-Security-Policy", "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
                                              "img-src 'self' data:; connect-src 'self'; media-src 'self'; base-uri 'none'; "
                                              "form-action 'none'; frame-ancestors 'none'");
    res.set_content(body, type);
}

bool ScoreServer::passwordAccepted(const StoredUser& user, const std::string& password) {
    std::string digest = digestOf(user.passwordHash + '\n' + password, cacheKey);
    {
        std::lock_guard<std::mutex> hold(cacheLock);
        auto it = checkedPasswords.find(user.id);
        if (it != checkedPasswords.end() && sameSecret(it->second, digest)) return true;
    }
    if (!passwordMatches(user.passwordHash, password)) return false;
    std::lock_guard<std::mutex> hold(cacheLock);
    if (checkedPasswords.size() > 100000) checkedPasswords.clear();
    checkedPasswords[user.id] = digest;
    return true;
}

StoreStatus ScoreServer::buildKnown(uint32_t integrity, uint32_t length, bool& known) {
    // Nearly every submission comes from one of a few builds; what the
    // store said of a build holds for a few seconds, so that a build added
    // from the command line counts soon without a query per submission.
    int64_t now = platform::monotonicMilliseconds();
    uint64_t key = static_cast<uint64_t>(integrity) << 32 | length;
    {
        std::lock_guard<std::mutex> hold(buildLock);
        if (now - buildsCheckedAt > 5000) {
            knownBuilds.clear();
            buildsCheckedAt = now;
        }
        auto it = knownBuilds.find(key);
        if (it != knownBuilds.end()) {
            known = it->second;
            return StoreStatus::OK;
        }
    }
    StoreStatus status = store.isKnownBuild(integrity, length, known);
    if (status != StoreStatus::OK) return status;
    std::lock_guard<std::mutex> hold(buildLock);
    if (knownBuilds.size() < 1000) knownBuilds[key] = known;
    return status;
}

void ScoreServer::submit(const httplib::Request& req, httplib::Response& res) {
    std::string version = std::to_string(options.currentVersionId);
    int64_t now = platform::monotonicMilliseconds();
    if (!perAddress.allow(req.remote_addr, now)) {
        logNote = "refused=too-many-from-address";
        return setReply(res, 429, "4 refused: too many");
    }
    ScoreForm form;
    std::string reason;
    if (!readScoreForm(req.body, options.scrambleKey, form, reason)) {
        logNote = "refused=\"" + reason + "\"";
        return setReply(res, reason == "too large" ? 413 : 400, "4 refused: " + reason);
    }
    std::string mail = normalisedMail(form.userName);
    logNote = "user=" + userTag(mail);
    if (!perUser.allow(mail, now)) {
        logNote += " refused=too-many-for-user";
        return setReply(res, 429, "4 refused: too many");
    }
    StoredUser user;
    StoreStatus found = store.findUser(mail, user);
    if (found == StoreStatus::NOT_FOUND) {
        logNote += " result=2";
        return setReply(res, 200, "2\r\n" + version);
    }
    if (found != StoreStatus::OK) {
        logNote += std::string(" result=5 ") + statusWord(found);
        return setReply(res, 503, "5 unavailable: try again later\r\n" + version);
    }
    if (!passwordAccepted(user, form.password)) {
        logNote += " result=3";
        return setReply(res, 200, "3\r\n" + version);
    }
    NewSubmission s;
    s.userId = user.id;
    s.address = req.remote_addr;
    s.score = form.score;
    s.bestPlayTime = form.bestPlayTime;
    s.totalPlayTime = form.totalPlayTime;
    s.processorSpeed = form.processorSpeed;
    s.processor = form.processor;
    s.integrity = form.integrity;
    s.fileLength = form.fileLength;
    s.tampered = form.score < 0;
    s.submittedAt = platform::unixSeconds();
    StoreStatus known = buildKnown(form.integrity, form.fileLength, s.buildKnown);
    std::string token;
    if (known == StoreStatus::OK && !s.tampered) {
        token = randomToken(32);
        s.replayTokenHash = digestOf(token);
        s.replayExpires = s.submittedAt + REPLAY_TOKEN_SECONDS;
        s.verification = Verification::PENDING;
    }
    int64_t id = 0;
    StoreStatus stored = known == StoreStatus::OK ? store.addSubmission(s, id) : known;
    if (stored != StoreStatus::OK) {
        logNote += std::string(" result=5 ") + statusWord(stored);
        if (stored == StoreStatus::FULL) log("cannot store a submission: the database's disk is full");
        return setReply(res, 503, std::string("5 unavailable: ") + (stored == StoreStatus::FULL ? "server disk full" : "try again later") + "\r\n" + version);
    }
    logNote += " result=0 submission=" + std::to_string(id) + " score=" + std::to_string(form.score) + (s.tampered ? " tampered" : "") + (s.buildKnown ? "" : " unknown-build");
    setReply(res, 200, "0\r\n" + version + (token.empty() ? "" : "\r\nreplay " + token));
}

void ScoreServer::replay(const httplib::Request& req, httplib::Response& res) {
    std::string token = field(req, "token");
    if (!isToken(token)) {
        logNote = "refused=bad-token";
        return setReply(res, 400, "4 refused: bad token");
    }
    if (req.body.empty()) {
        logNote = "refused=empty-record";
        return setReply(res, 400, "4 refused: empty record");
    }
    PendingReplay pending;
    StoreStatus taken = store.takeReplay(digestOf(token), platform::unixSeconds(), pending);
    if (taken == StoreStatus::NOT_FOUND) {
        logNote = "refused=unknown-token";
        return setReply(res, 404, "4 refused: unknown or used token");
    }
    if (taken != StoreStatus::OK) {
        logNote = std::string("result=5 ") + statusWord(taken);
        return setReply(res, 503, "5 unavailable: try again later");
    }
    int64_t started = platform::monotonicMilliseconds();
    ReplayVerdict verdict = verifier.verify(req.body, pending.score);
    Verification result = verdict.verified ? Verification::VERIFIED : verdict.conclusive ? Verification::FLAGGED
                                                                                         : Verification::NONE;
    StoreStatus marked = store.setVerification(pending.submissionId, result);
    logNote = "submission=" + std::to_string(pending.submissionId) + " replay=" + verificationName(result) + " replayMs=" +
        std::to_string(platform::monotonicMilliseconds() - started) + (verdict.reason.empty() ? "" : " reason=\"" + verdict.reason + "\"");
    if (marked != StoreStatus::OK) return setReply(res, 503, "5 unavailable: try again later");
    if (verdict.verified) return setReply(res, 200, "0 verified");
    setReply(res, 200, std::string(verdict.conclusive ? "1 flagged: " : "1 not verified: ") + verdict.reason);
}

// The anti-forgery token of this visitor: a random value in a cookie that
// only our own pages can read back into their forms (SameSite keeps other
// sites' forms from sending it).
static std::string csrfToken(const httplib::Request& req, httplib::Response& res, bool secure) {
    std::string value = cookie(req, CSRF_COOKIE);
    if (isToken(value)) return value;
    value = randomToken(32);
    res.set_header("Set-Cookie", std::string(CSRF_COOKIE) + "=" + value + "; Path=/; HttpOnly; SameSite=Strict" + (secure ? "; Secure" : ""));
    return value;
}

static bool csrfValid(const httplib::Request& req) {
    std::string value = cookie(req, CSRF_COOKIE);
    return isToken(value) && sameSecret(value, field(req, "csrf"));
}

static PageNote expiredFormNote() {
    return note("Formuläret kunde inte kontrolleras. Ladda om sidan och försök igen.", "The form could not be checked. Reload the page and try again.");
}

void ScoreServer::registration(const httplib::Request& req, httplib::Response& res) {
    bool secure = options.publicUrl.rfind("https://", 0) == 0;
    std::string csrf = csrfToken(req, res, secure);
    std::string mail = normalisedMail(field(req, "mail"));
    if (req.method != "POST") return setPage(res, 200, registrationPage(csrf, mail, {}, false));
    if (!csrfValid(req)) {
        logNote = "refused=csrf";
        return setPage(res, 403, registrationPage(csrf, mail, {expiredFormNote()}, false));
    }
    if (!formPosts.allow(req.remote_addr, platform::monotonicMilliseconds())) {
        logNote = "refused=too-many";
        return setPage(res, 429, registrationPage(csrf, mail, {note("För många försök. Vänta en minut.", "Too many attempts. Please wait a minute.")}, false));
    }
    std::string password = field(req, "password");
    std::vector<PageNote> problems;
    if (!plausibleMail(mail)) problems.push_back(note("Skriv en riktig e-postadress (högst 64 tecken).", "Enter a real e-mail address (64 characters at most)."));
    PasswordProblem p = passwordProblem(password);
    if (p != PasswordProblem::NONE) problems.push_back(passwordNote(p));
    if (password != field(req, "password2")) problems.push_back(note("Lösenorden är inte lika.", "The passwords are not the same."));
    if (!problems.empty()) {
        logNote = "result=rejected";
        return setPage(res, 400, registrationPage(csrf, mail, problems, false));
    }
    std::string hash = hashPassword(password);
    StoreStatus added = hash.empty() ? StoreStatus::FAILED : store.addUser(mail, hash, platform::unixSeconds());
    logNote = "user=" + userTag(mail);
    if (added == StoreStatus::DUPLICATE) {
        logNote += " result=duplicate";
        return setPage(res, 409, registrationPage(csrf, mail, {note("Adressen är redan registrerad. Har du glömt lösenordet, be om ett nytt.", "This address is registered already. If you have forgotten the password, ask for a new one.")}, false));
    }
    if (added != StoreStatus::OK) {
        logNote += std::string(" result=") + statusWord(added);
        return setPage(res, 503, registrationPage(csrf, mail, {storageNote()}, false));
    }
    logNote += " result=registered";
    setPage(res, 200, registrationPage(csrf, mail, {note("Välkommen! Du är registrerad och kan skicka din poäng från spelet.", "Welcome! You are registered and can send your score from the game.", false)}, true));
}

void ScoreServer::sendResetLink(const StoredUser& user, const std::string& link) {
    if (options.smtpUrl.empty()) {
        // No mail server: whoever runs this server hands the link on.
        log("password reset link for " + userTag(user.mail) + ": " + link);
        return;
    }
    platform::MailMessage m;
    m.from = options.mailFrom;
    m.to = user.mail;
    m.subject = "Nytt lösenord / New password - Solvind Didavav ED";
    m.text = "Hej!\n\nNågon (förhoppningsvis du) bad om ett nytt lösenord till Solvind Didavav ED.\n"
             "Öppna länken inom en timme för att välja det. Länken fungerar en gång.\n\n" +
        link +
        "\n\nBad du inte om det kan du strunta i det här brevet.\n\n"
        "Hello!\n\nSomeone (hopefully you) asked for a new password for Solvind Didavav ED.\n"
        "Open the link within an hour to choose it. The link works once.\n\n" +
        link + "\n\nIf you did not ask for it, you can ignore this mail.\n";
    std::lock_guard<std::mutex> hold(mailLock);
    if (outbox.size() < 1000) outbox.push_back(m);
    mailReady.notify_one();
}

void ScoreServer::sendMails() {
    std::string user = std::getenv("DIDAVAV_SMTP_USER") ? std::getenv("DIDAVAV_SMTP_USER") : "";
    std::string password = std::getenv("DIDAVAV_SMTP_PASSWORD") ? std::getenv("DIDAVAV_SMTP_PASSWORD") : "";
    for (;;) {
        platform::MailMessage m;
        {
            std::unique_lock<std::mutex> hold(mailLock);
            // The stop is signalled under another lock, so the wait looks
            // again now and then rather than miss it.
            mailReady.wait_for(hold, std::chrono::milliseconds(200), [this] { return stopping || !outbox.empty(); });
            if (outbox.empty()) {
                if (stopping) return;
                continue;
            }
            m = outbox.front();
            outbox.pop_front();
        }
        std::string error;
        if (platform::sendMail(options.smtpUrl, user, password, m, error)) log("reset mail sent to " + userTag(m.to));
        else log("reset mail to " + userTag(m.to) + " failed: " + error);
    }
}

void ScoreServer::passwordRequest(const httplib::Request& req, httplib::Response& res) {
    bool secure = options.publicUrl.rfind("https://", 0) == 0;
    std::string csrf = csrfToken(req, res, secure);
    std::string mail = normalisedMail(field(req, "mail"));
    if (req.method != "POST") return setPage(res, 200, passwordRequestPage(csrf, mail, {}, false));
    if (!csrfValid(req)) {
        logNote = "refused=csrf";
        return setPage(res, 403, passwordRequestPage(csrf, mail, {expiredFormNote()}, false));
    }
    int64_t now = platform::monotonicMilliseconds();
    if (!formPosts.allow(req.remote_addr, now) || !perUser.allow("reset " + mail, now)) {
        logNote = "refused=too-many";
        return setPage(res, 429, passwordRequestPage(csrf, mail, {note("För många försök. Vänta en minut.", "Too many attempts. Please wait a minute.")}, false));
    }
    logNote = "user=" + userTag(mail);
    StoredUser user;
    if (plausibleMail(mail) && store.findUser(mail, user) == StoreStatus::OK) {
        std::string token = randomToken(32);
        if (store.addReset(user.id, digestOf(token), platform::unixSeconds() + RESET_LINK_SECONDS) == StoreStatus::OK)
            sendResetLink(user, options.publicUrl + "/nytt-losenord/?token=" + token);
    }
    // The same answer whether or not the address is known, so that the
    // page tells nobody who plays.
    setPage(res, 200, passwordRequestPage(csrf, mail, {note("Om adressen är registrerad får den nu ett brev med en länk. Länken fungerar en gång, i en timme.", "If the address is registered, a mail with a link is on its way to it. The link works once, for one hour.", false)}, true));
}

void ScoreServer::newPassword(const httplib::Request& req, httplib::Response& res) {
    bool secure = options.publicUrl.rfind("https://", 0) == 0;
    std::string csrf = csrfToken(req, res, secure);
    std::string token = field(req, "token");
    PageNote invalid = note("Länken gäller inte: den är redan använd, har gått ut eller är felskriven. Be om en ny.", "The link is not valid: it was used already, has expired or is mistyped. Ask for a new one.");
    if (!isToken(token)) return setPage(res, 404, newPasswordPage(csrf, "", {invalid}, true));
    if (req.method != "POST") return setPage(res, 200, newPasswordPage(csrf, token, {}, false));
    if (!csrfValid(req)) {
        logNote = "refused=csrf";
        return setPage(res, 403, newPasswordPage(csrf, token, {expiredFormNote()}, false));
    }
    std::string password = field(req, "password");
    PasswordProblem p = passwordProblem(password);
    if (p != PasswordProblem::NONE) return setPage(res, 400, newPasswordPage(csrf, token, {passwordNote(p)}, false));
    if (password != field(req, "password2")) return setPage(res, 400, newPasswordPage(csrf, token, {note("Lösenorden är inte lika.", "The passwords are not the same.")}, false));
    std::string hash = hashPassword(password);
    StoreStatus used = hash.empty() ? StoreStatus::FAILED : store.useReset(digestOf(token), platform::unixSeconds(), hash);
    if (used == StoreStatus::NOT_FOUND) {
        logNote = "result=invalid-link";
        return setPage(res, 410, newPasswordPage(csrf, "", {invalid}, true));
    }
    if (used != StoreStatus::OK) {
        logNote = std::string("result=") + statusWord(used);
        return setPage(res, 503, newPasswordPage(csrf, token, {storageNote()}, false));
    }
    logNote = "result=password-set";
    setPage(res, 200, newPasswordPage(csrf, "", {note("Ditt nya lösenord är sparat. Använd det i spelet nästa gång du skickar.", "Your new password is saved. Use it in the game the next time you send your score.", false)}, true));
}

void ScoreServer::ranking(const httplib::Request& req, httplib::Response& res) {
    int64_t page = positiveNumber(field(req, "page"), 1);
    std::vector<RankedScore> rows;
    int64_t total = 0;
    StoreStatus status = store.ranking((page - 1) * RANKING_PAGE_ROWS, RANKING_PAGE_ROWS, rows, total);
    bool json = field(req, "format") == "json";
    if (status != StoreStatus::OK) {
        if (json) {
            res.status = 503;
            return res.set_content("{\"error\":\"database unavailable\"}\n", "application/json");
        }
        return setPage(res, 503, rankingPage({}, page, 1));
    }
    if (json) {
        res.set_header("Cache-Control", "no-store");
        res.set_header("X-Content-Type-Options", "nosniff");
        return res.set_content(rankingJson(rows), "application/json; charset=utf-8");
    }
    setPage(res, 200, rankingPage(rows, page, (total + RANKING_PAGE_ROWS - 1) / RANKING_PAGE_ROWS));
}

void ScoreServer::watchConnections() {
    // A client that dribbles its request a byte at a time would hold one of
    // the serving threads for ever; past the time limit its connection is
    // cut, whatever it is doing.
    std::map<std::pair<intptr_t, std::string>, int64_t> firstSeen;
    int64_t limit = static_cast<int64_t>(options.requestTimeLimitSeconds) * 1000;
    while (!stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        int64_t now = platform::monotonicMilliseconds();
        std::map<std::pair<intptr_t, std::string>, int64_t> seen;
        for (const platform::OpenConnection& c : platform::openConnections(boundPort)) {
            auto key = std::make_pair(c.socket, c.peer);
            auto it = firstSeen.find(key);
            int64_t since = it == firstSeen.end() ? now : it->second;
            if (now - since > limit) {
                platform::abortConnection(c.socket);
                log(c.peer.substr(0, c.peer.rfind(':')) + " connection cut after " + std::to_string(options.requestTimeLimitSeconds) + "s");
                since = now; // once is enough
            }
            seen[key] = since;
        }
        firstSeen.swap(seen);
    }
}
