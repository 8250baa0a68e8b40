// Score submissions through the real HTTP library to a server on loopback
// that reads the form as the platform's server does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstring>

#include "LoopbackServer.h"
#include "online/HttpSession.h"
#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"
#include "platform/System.h"
#include "platform/common/CurlHttp.h"
#include "unit/online/FormFields.h"

namespace {

// Sends submissions through libcurl to a loopback server and checks both ends: the request as it
// arrived and the result left with the caller. The Submission tests go through submitScore() or a
// session with settings from the environment; the record becomes a scrambled form, which
// receivedForm() splits and unscrambles again. The Exchange tests call curlExchange() directly
// with a request of their own. The server's answer has to be chosen before the request is sent,
// and a changed server, key or time-out setting takes a reloadServerConfig() before it is used.
const std::array<uint8_t, 8> TEST_KEY = {0x5A, 0xC3, 0x0F, 0x96, 0x21, 0xE8, 0x7D, 0x44};

// Each test gets a new server on its own port and a new record, but the configuration and the
// session are global, so they are renewed before and after.
class Submission : public ::testing::Test {
protected:
    void SetUp() override {
        // A proxy in the environment would stand between us and loopback.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) unsetenv(name);
        setenv("DIDAVAV_SERVER", server.address().c_str(), 1);
        // The same eight bytes as TEST_KEY, in hex. If the two differed, receivedForm() would turn
        // the fields into nonsense.
        setenv("DIDAVAV_SCRAMBLE_KEY", "5AC30F9621E87D44", 1);
        reloadServerConfig();
        httpSession = HttpSession();
        record = ScoreSubmission();
        prepareSubmissionRecord(record);
        record.userName = "anna@example.se";
        record.password = "hemligt";
        // These three values are looked for again as f4, f5 and f5b; the score is also part of fa
        // and fb.
        record.score = 120;
        record.bestPlayTime = 83000;
        record.totalPlayTime = 912345;
    }
    void TearDown() override {
        // http_proxy is in the list because one test sets it; left behind, it would divert the
        // requests of later tests.
        for (const char* name : {"DIDAVAV_SERVER", "DIDAVAV_SCRAMBLE_KEY", "DIDAVAV_HTTP_TIMEOUT_SECONDS", "http_proxy"}) unsetenv(name);
        reloadServerConfig();
        httpSession = HttpSession();
    }

    // The one request the server received, its form read back.
    FormFields receivedForm() {
        std::vector<ReceivedRequest> requests = server.received();
        // An ASSERT cannot be used in a function that returns a value, so the empty case is
        // handled separately: the empty form then makes field() answer "<missing>".
        EXPECT_EQ(requests.size(), 1u);
        if (requests.empty()) return {};
        FormFields fields = splitForm(requests[0].body);
        // f2 travels unscrambled, so putting it through unscramble() would spoil it.
        for (auto& [name, value] : fields)
            if (name != "f2") value = unscramble(value, TEST_KEY);
        return fields;
    }

    // "<missing>" keeps a field that was never sent apart from one sent empty.
    static std::string field(const FormFields& fields, const std::string& name) {
        for (const auto& [key, value] : fields)
            if (key == name) return value;
        return "<missing>";
    }

    LoopbackServer server;
    ScoreSubmission record;
};

TEST_F(Submission, AcceptedScoreArrivesAsTheServerExpectsIt) {
    server.answer(200, "0");
    EXPECT_EQ(submitScore(record), 0);
    EXPECT_EQ(record.resultCode, 0);
    EXPECT_EQ(record.versionGameId, 0);
    EXPECT_TRUE(record.replyArrived);

    std::vector<ReceivedRequest> requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    const ReceivedRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.target, "/r0003.asp");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("User-Agent"), "ZavaDave");
    // The request carries no accept types, and nothing waits for a "100 Continue".
    EXPECT_EQ(request.header("Accept"), "<none>");
    EXPECT_EQ(request.header("Expect"), "<none>");

    FormFields fields = receivedForm();
    std::vector<std::string> names;
    for (const auto& entry : fields) names.push_back(entry.first);
    // Comparing the whole list checks the order and number of the fields as well as their names.
    EXPECT_EQ(names, formFieldNames());
    EXPECT_EQ(field(fields, "f1"), "anna@example.se");
    EXPECT_EQ(field(fields, "f2"), "11");
    EXPECT_EQ(field(fields, "f3"), "hemligt");
    EXPECT_EQ(field(fields, "f4"), "120");
    EXPECT_EQ(field(fields, "f5"), "83000");
    EXPECT_EQ(field(fields, "f5b"), "912345");
    std::string speed = field(fields, "f6");
    EXPECT_FALSE(speed.empty());
    // The speed depends on the machine, so only its form is checked: digits alone, and a value
    // above zero.
    EXPECT_EQ(speed.find_first_not_of("0123456789"), std::string::npos) << speed;
    EXPECT_GT(std::atol(speed.c_str()), 0);
    EXPECT_EQ(field(fields, "f7"), "CPU INTEL PENTIUM");
    // The integrity value and the length describe the program's own file:
    // here the test program itself.
    const uintmax_t length = std::filesystem::file_size(platform::ownFileName());
    EXPECT_GT(length, 0u);
    EXPECT_EQ(field(fields, "f9"), std::to_string(length));
    EXPECT_EQ(field(fields, "f8").find_first_not_of("0123456789"), std::string::npos);
    // The integrity value changes with each build of the test program, so it cannot be compared
    // with a fixed number.
    EXPECT_NE(field(fields, "f8"), "0");
    // The score and the user name are joined with nothing between them.
    EXPECT_EQ(field(fields, "fa"), "120anna@example.se");
    // fb is the file length plus the score: a program of 1000000 bytes would give 1000120.
    EXPECT_EQ(field(fields, "fb"), std::to_string(length + 120));
}

TEST_F(Submission, RepliesBecomeResultCodes) {
    struct Case {
        int status;
        std::string reply;
        int32_t returned, resultCode, versionGameId;
    };
    // submitScore() returns 0 only for result 0, and -2 for the other replies. The first line
    // gives the result, blanks around it being ignored, and the second the version: "1\r\n12\r\n"
    // gives 1 and 12, while "2" has no second line and leaves the version at 0.
    const Case cases[] = {
        {200, "1\r\n12\r\n", -2, 1, 12},
        {200, "2", -2, 2, 0},
        {200, " 3\r\n", -2, 3, 0},
        {200, "0\r\n1", 0, 0, 1},
        // An error page is still a reply, and never an acceptance.
        {500, "<html><body><h1>500 Internal Server Error</h1></body></html>", -2, RESULT_NOT_A_NUMBER, 0},
        {404, "", -2, RESULT_NOT_A_NUMBER, 0},
    };
    for (const Case& c : cases) {
        server.answer(c.status, c.reply);
        // submitScore() writes its results into the record, so each case works on a copy of the
        // prepared one.
        ScoreSubmission r = record;
        EXPECT_EQ(submitScore(r), c.returned) << c.reply;
        EXPECT_EQ(r.resultCode, c.resultCode) << c.reply;
        EXPECT_EQ(r.versionGameId, c.versionGameId) << c.reply;
        EXPECT_TRUE(r.replyArrived) << c.reply;
    }
    // One request for each case: a refusal or an error page is not sent again.
    EXPECT_EQ(server.received().size(), std::size(cases));
}

TEST_F(Submission, TamperedScoreGoesOutNegatedAndStaysNegated) {
    record.tampered = true;
    submitScore(record);
    // The sign is changed in the caller's record too, not just in the form.
    EXPECT_EQ(record.score, -120);
    FormFields fields = receivedForm();
    EXPECT_EQ(field(fields, "f4"), "-120");
    EXPECT_EQ(field(fields, "fa"), "-120anna@example.se");
    const uintmax_t length = std::filesystem::file_size(platform::ownFileName());
    // Here the score added to the length is -120, so 1000000 bytes would give 999880. The length
    // is unsigned, hence the cast before subtracting.
    EXPECT_EQ(field(fields, "fb"), std::to_string(static_cast<long long>(length) - 120));
}

TEST_F(Submission, EmptyUserNameSendsAnEmptyFirstField) {
    record.userName.clear();
    submitScore(record);
    std::vector<ReceivedRequest> requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    // rfind() from position 0 tests for a prefix. An empty name stays empty when scrambled, so
    // nothing stands between "f1=" and the next field.
    EXPECT_EQ(requests[0].body.rfind("f1=&f2=11&f3=", 0), 0u) << requests[0].body;
    EXPECT_EQ(field(receivedForm(), "fa"), "120");
}

TEST_F(Submission, OneReadOfAtMost16383Bytes) {
    // Exactly the limit, one byte above it, and far more than one read can take.
    for (size_t size : {size_t(16383), size_t(16384), size_t(200000)}) {
        std::string reply(size, 'x');
        // A running alphabet shows lost or shifted bytes that a reply of equal letters would hide.
        // The last byte kept, at index 16382, is 'c'; the 'd' after it is the first to be cut.
        for (size_t i = 0; i < size; ++i) reply[i] = static_cast<char>('a' + i % 26);
        server.answer(200, reply);
        HttpSession session;
        ScoreSubmission r = record;
        ASSERT_TRUE(session.open(r));
        std::optional<std::string> got = session.postRequest(r, "/r0003.asp", "Content-Type: text/plain", "x=1");
        // Closed before the assertion, which would leave the function at once if it failed.
        session.close();
        ASSERT_TRUE(got.has_value()) << size;
        // For 16383 bytes substr() gives the whole reply, for 16384 all but the last byte.
        EXPECT_EQ(*got, reply.substr(0, 16383)) << size;
    }
}

struct NoReplyCase {
    const char* what;
    bool quietServer;
};

TEST_F(Submission, WithoutAReplyTheErrorIsRecordedAndTheScoreKept) {
    // The silent server would hold the test up for as long as the time-out lasts. The 20 seconds
    // allowed below leave room for a slow machine.
    setenv("DIDAVAV_HTTP_TIMEOUT_SECONDS", "2", 1);
    reloadServerConfig();
    const NoReplyCase cases[] = {{"a server that never answers", true}, {"no server at all", false}};
    for (const NoReplyCase& c : cases) {
        if (c.quietServer) {
            server.stayQuiet();
        } else {
            // The first case needs the fixture's server, so the address is changed only for this
            // last one.
            setenv("DIDAVAV_SERVER", ("127.0.0.1:" + std::to_string(LoopbackServer::closedPort())).c_str(), 1);
            reloadServerConfig();
        }
        ScoreSubmission r = record;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(submitScore(r), -2) << c.what;
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 20) << c.what;
        // The return value -2 also stands for a refusal; this code and replyArrived tell that no
        // reply came.
        EXPECT_EQ(r.resultCode, RESULT_TRANSPORT_ERROR) << c.what;
        EXPECT_FALSE(r.replyArrived) << c.what;
        EXPECT_FALSE(r.resultText.empty()) << c.what;
        EXPECT_LE(r.resultText.size(), 127u) << c.what;
        // Without a reply the version is 1, unlike the 0 that a reply of one line leaves.
        EXPECT_EQ(r.versionGameId, 1) << c.what;
        EXPECT_EQ(r.score, 120) << c.what;
    }
}

TEST_F(Submission, SystemProxySettingsApply) {
    // The platform's server cannot be resolved; only the proxy can reach it.
    setenv("DIDAVAV_SERVER", "www.plomek.example", 1);
    reloadServerConfig();
    // No reload is needed after this line: libcurl reads the variable from the environment itself.
    setenv("http_proxy", ("http://" + server.address()).c_str(), 1);
    EXPECT_EQ(submitScore(record), 0);
    std::vector<ReceivedRequest> requests = server.received();
    ASSERT_EQ(requests.size(), 1u);
    // A proxy is sent the whole URL as the target, where a server asked directly gets only the
    // path.
    EXPECT_EQ(requests[0].target, "http://www.plomek.example/r0003.asp");
}

TEST_F(Submission, WithoutLibcurlTheGameSaysSoAndTriesAgainLater) {
    // No library of this name can be loaded, which stands for a machine without libcurl. The
    // return value is then -1, not the -2 of a failed exchange.
    platform::setCurlLibraryNames({"libdidavav-no-such-curl.so.4"});
    EXPECT_EQ(submitScore(record), -1);
    EXPECT_EQ(record.resultCode, RESULT_NO_HTTP);
    EXPECT_EQ(record.resultText, "Kunde inte hitta WinInet.dll");
    EXPECT_TRUE(server.received().empty());

    // The list of names is not part of the fixture, so it has to be put back here for later tests
    // too. The same record then goes through, so the earlier failure is not held against it.
    platform::setCurlLibraryNames({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
    EXPECT_EQ(submitScore(record), 0);
    EXPECT_EQ(server.received().size(), 1u);
}

// The exchange itself, as both programs' backends run it.
class Exchange : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
        request.host = "127.0.0.1";
        request.port = server.port();
        request.path = "/r0003.asp";
        request.body = "x=1";
        request.userAgent = "ZavaDave";
    }
    // Keeps fractions of a second, which the limit of 1.9 needs; the steady clock is not moved by
    // changes to the system time.
    static double secondsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    LoopbackServer server;
    platform::HttpRequest request;
};

TEST_F(Exchange, AnyStatusIsAReplyAndNoServerIsAFailureWithItsReason) {
    server.answer(500, "<html>Internal</html>");
    platform::HttpResult page = platform::curlExchange(request, nullptr);
    // The status does not decide the outcome: a 500 with its page counts as a reply like any
    // other.
    EXPECT_EQ(page.outcome, platform::HttpOutcome::REPLY);
    EXPECT_EQ(page.status, 500);
    EXPECT_EQ(page.body, "<html>Internal</html>");

    request.port = LoopbackServer::closedPort();
    platform::HttpResult none = platform::curlExchange(request, nullptr);
    EXPECT_EQ(none.outcome, platform::HttpOutcome::FAILED);
    EXPECT_FALSE(none.failureText.empty());
}

TEST_F(Exchange, TlsIsSpokenWhenAskedFor) {
    // A plain server cannot answer a TLS greeting: nothing goes out in clear.
    server.answer(200, "0");
    request.tls = true;
    platform::HttpResult result = platform::curlExchange(request, nullptr);
    EXPECT_EQ(result.outcome, platform::HttpOutcome::FAILED);
    // The server may have kept the TLS greeting as some odd request, so the list need not be
    // empty; it just must not hold the POST.
    for (const ReceivedRequest& received : server.received()) EXPECT_NE(received.method, "POST");
}

TEST_F(Exchange, AReplyThatTricklesInMeetsTheDeadlineOfTheWholeReply) {
    // Each byte comes well within any time-out of silence.
    server.trickle(200, std::string(200, '0'), 250);
    request.replySeconds = 2;
    auto start = std::chrono::steady_clock::now();
    platform::HttpResult result = platform::curlExchange(request, nullptr);
    double seconds = secondsSince(start);
    EXPECT_EQ(result.outcome, platform::HttpOutcome::FAILED);
    EXPECT_NE(result.failureText.find("in time"), std::string::npos) << result.failureText;
    // The lower limit shows that the exchange used its time and did not fail early for another
    // reason.
    EXPECT_GE(seconds, 1.9);
    EXPECT_LT(seconds, 15.0);
}

TEST_F(Exchange, GivingUpEndsTheExchangeAtOnce) {
    server.stayQuiet();
    int asked = 0;
    auto start = std::chrono::steady_clock::now();
    // The callback says whether to go on: true on the first two calls, false on the third. The
    // count of exactly 3 shows that it is not asked again after that.
    platform::HttpResult result = platform::curlExchange(request, [&] { return ++asked < 3; });
    EXPECT_EQ(result.outcome, platform::HttpOutcome::CANCELLED);
    EXPECT_EQ(asked, 3);
    EXPECT_LT(secondsSince(start), 5.0);
}

} // namespace
