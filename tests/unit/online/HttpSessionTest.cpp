#include <gtest/gtest.h>

#include "online/HttpSession.h"
#include "online/ScoreSubmission.h"
#include "platform/headless/HeadlessHttp.h"
#include "platform/headless/HeadlessOptions.h"

namespace {

class MissingHttp : public ::testing::Test {
protected:
    void TearDown() override {
        headless::httpMissing = false;
        headless::httpMissingFunction.clear();
    }
};

TEST_F(MissingHttp, WithoutTheLibraryNothingIsSentAndTheNextAttemptTriesAgain) {
    headless::httpMissing = true;
    HttpSession session;
    ScoreSubmission record;
    EXPECT_FALSE(session.open(record));
    EXPECT_EQ(record.resultCode, RESULT_NO_HTTP);
    EXPECT_EQ(record.resultText, "Kunde inte hitta WinInet.dll");
    EXPECT_FALSE(session.ready);
    EXPECT_EQ(session.session, 0u);

    // Opening only connects: nothing goes on the wire until a request.
    headless::httpMissing = false;
    ScoreSubmission next;
    EXPECT_TRUE(session.open(next));
    EXPECT_TRUE(session.ready);
    session.close();
}

TEST_F(MissingHttp, TheFirstMissingCallIsNamed) {
    const char* names[] = {"InternetOpenA", "InternetConnectA", "InternetReadFile", "InternetGetLastResponseInfoA",
        "HttpOpenRequestA", "HttpSendRequestA", "InternetCloseHandle"};
    for (const char* name : names) {
        headless::httpMissingFunction = name;
        HttpSession session;
        ScoreSubmission record;
        EXPECT_FALSE(session.open(record)) << name;
        EXPECT_EQ(record.resultCode, RESULT_NO_HTTP) << name;
        EXPECT_EQ(record.resultText, std::string("Kunde inte hitta funktionen ") + name + " i WinInet.dll");
        EXPECT_FALSE(session.ready) << name;
    }
}

TEST_F(MissingHttp, SubmitScoreReportsMinusOneAndNoReply) {
    headless::httpMissing = true;
    ScoreSubmission record;
    record.userName = "anna@example.se";
    record.password = "x";
    record.score = 50;
    EXPECT_EQ(submitScore(record), -1);
    EXPECT_EQ(record.resultCode, RESULT_NO_HTTP);
    EXPECT_FALSE(record.replyArrived);
    EXPECT_EQ(record.score, 50);
    EXPECT_EQ(record.versionGameId, 1);
}

} // namespace
