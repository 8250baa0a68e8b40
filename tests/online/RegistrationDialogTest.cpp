// The registration dialog's whole flow against a server on loopback: what
// the player sees (button text, message box, pages, the dialog closing) and
// what becomes of the best score.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "app/DialogTemplate.h"
#include "app/RegistrationDialog.h"
#include "app/ShellValues.h"
#include "engine/GuardedInt.h"
#include "online/HttpSession.h"
#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"
#include "platform/Dialogs.h"
#include "platform/headless/EventLog.h"
#include "platform/headless/HeadlessDialogs.h"
#include "platform/headless/HeadlessOptions.h"

namespace {

// What button 1 said after each command the dialog handled.
std::vector<std::string> buttonTexts;

// Runs the registration dialog from scripts of typed texts and button presses, with its
// submissions going to a loopback server, and compares the outcome with the logged events, the
// button text and the best score. The fixture's run() queues a script and opens the dialog with
// this procedure, which hands each message to the real one and then notes button 1's text after a
// command. Meanwhile the event sink collects log lines, which eventsOf() filters. The session,
// submission record, best score and button texts are globals, so SetUp resets them. A changed
// environment variable is followed by reloadServerConfig() before the dialog runs.
intptr_t watchedProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = registrationDialogProcedure(dialog, message, wParam, lParam);
    if (message == platform::DLG_COMMAND) buttonTexts.push_back(platform::dialogItemText(dialog, 1, 64));
    return result;
}

using Action = headless::DialogAction;

// In these scripts 1003 is the user name field and 1004 the password; button 1 sends the score and
// button 3 opens the page for new users.
Action set(int id, const std::string& text) { return Action{Action::SET, id, text}; }
Action press(int id) { return Action{Action::PRESS, id, ""}; }

class RegistrationFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // libcurl takes proxies from the environment; with one set, requests meant for loopback
        // could go to the proxy and the server would receive nothing.
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
        setenv("DIDAVAV_SERVER", server.address().c_str(), 1);
        reloadServerConfig();
        // These globals outlive a test. Without fresh values a session, result or score from the
        // previous test could decide this one.
        httpSession = HttpSession();
        prepareSubmissionRecord(submissionRecord);
        bestScore.set(storedCount(120));
        buttonTexts.clear();
        events.clear();
        // The sink holds a pointer to this fixture, so it must not stay installed after the
        // fixture is gone; TearDown takes it out.
        headless::eventSink = [this](const std::string& line) { events.push_back(line); };
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs a dialog
        // from a template that did not load.
        ASSERT_TRUE(loadDialogTemplate(REGISTRATION_DIALOG_ID, dialogTemplate));
    }
    void TearDown() override {
        headless::eventSink = nullptr;
        headless::httpMissing = false;
        // A script left in the queue would otherwise be played to the next test's dialog.
        headless::clearDialogAnswers();
        unsetenv("DIDAVAV_SERVER");
        unsetenv("DIDAVAV_HTTP_TIMEOUT_SECONDS");
        reloadServerConfig();
    }

    // Gives the value the dialog closed with, or 2 when the script ends with the dialog still
    // open, because the script then cancels it. The script has to be queued first: the modal call
    // returns only when the dialog is over.
    intptr_t run(std::vector<Action> actions) {
        headless::queueDialogAnswers(REGISTRATION_DIALOG_ID, std::move(actions));
        return platform::runModalDialog(dialogTemplate, watchedProcedure);
    }

    // The events of one kind, each cut down to its members after "pass".
    std::vector<std::string> eventsOf(const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& line : events) {
            // The match is on the exact text, with one space after the colon, so it depends on how
            // the log writes its lines.
            if (line.find("\"event\": \"" + name + "\"") == std::string::npos) continue;
            // Takes what follows the first ", " after "pass" and drops the closing brace. In
            // {"event": "url", "pass": 3, "url": "u"}, 39 characters long, that comma is at 26, so
            // 10 characters are taken from 28: "url": "u". A line needs a member after "pass" for
            // this to work.
            size_t comma = line.find(", ", line.find("\"pass\""));
            found.push_back(line.substr(comma + 2, line.size() - comma - 3));
        }
        return found;
    }

    std::string page(const std::string& path) { return "\"url\": \"http://" + server.address() + "/" + path + "\""; }

    LoopbackServer server;
    platform::DialogTemplate dialogTemplate;
    std::vector<std::string> events;
};

const char* const ACCEPTED = "\"caption\": \"Reg OK\", \"text\": \"Din poäng har registrerats / Your score has been registred\"";

std::string notSent(const std::string& reason) {
    // The line break is written with doubled backslashes because the log line holds it escaped, as
    // the four characters \r\n, and not as a real break.
    return "\"caption\": \"Ej skickad / Not sent\", \"text\": \"Poängen kunde inte skickas / The score could not be sent:\\r\\n" + reason + "\"";
}

TEST_F(RegistrationFlow, RepliesTurnIntoMessagesPagesAndButtonTexts) {
    struct Case {
        int status;
        const char* reply;
        std::vector<std::string> pages;
        std::vector<std::string> messages;
        intptr_t closedWith; // 2: still open when the script ran out
        std::string button;
        bool usedUp; // only an answer the dialog knows submits the score
    };
    // Replies 0 to 3 use up the score, while 4, 5 and an HTTP error leave it at 120. A second line
    // with a number opens the version page first: "3\n7" gives gameid=7, then the password page,
    // and closes the dialog, which "3" alone leaves open. In the mail address +, & and = must be
    // escaped or they would alter the query. Of a longer refusal only the first line is shown.
    const Case cases[] = {
        {200, "0", {}, {ACCEPTED}, 1, "Skickar...", true},
        {200, "1\r\n12\r\n", {"version.asp?gameid=12"}, {ACCEPTED}, 1, "Skickar...", true},
        {200, "2", {"registrera/"}, {}, 2, "Försök igen", true},
        {200, "3", {"getpass.asp?mail=anna%2Btest%26x%3D1@example.se"}, {}, 2, "Försök igen", true},
        {200, "3\n7", {"version.asp?gameid=7", "getpass.asp?mail=anna%2Btest%26x%3D1@example.se"}, {}, 1, "Försök igen", true},
        {503, "<html>Service Unavailable</html>\r\n<p>later</p>", {},
            {notSent("Servern svarade / The server answered (HTTP 503): <html>Service Unavailable</html>")}, 2, "Försök igen", false},
        {200, "4 refused: too many", {}, {notSent("Servern svarade / The server answered: 4 refused: too many")}, 2, "Försök igen",
            false},
        {200, "5", {}, {notSent("Servern svarade / The server answered: 5")}, 2, "Försök igen", false},
    };
    for (const Case& c : cases) {
        server.answer(c.status, c.reply);
        events.clear();
        buttonTexts.clear();
        // An accepted reply leaves the best score at 0, so each case has to start from 120 again.
        bestScore.set(storedCount(120));
        intptr_t closed = run({set(1003, "anna+test&x=1@example.se"), set(1004, "hemligt"), press(1)});

        std::vector<std::string> expectedPages;
        for (const std::string& path : c.pages) expectedPages.push_back(page(path));
        EXPECT_EQ(eventsOf("url"), expectedPages) << c.reply;
        EXPECT_EQ(eventsOf("messageBox"), c.messages) << c.reply;
        EXPECT_EQ(closed, c.closedWith) << c.reply;
        ASSERT_FALSE(buttonTexts.empty());
        // Only the first entry is compared, since it belongs to the press of button 1; a dialog
        // left open adds another when the script cancels it.
        EXPECT_EQ(buttonTexts[0], c.button) << c.reply;
        EXPECT_EQ(bestScore.countOf(), c.usedUp ? 0 : 120) << c.reply;
        // The record's own score is back at 0 in each case, even where the best score is kept, so
        // the two are cleared independently.
        EXPECT_EQ(submissionRecord.score, 0) << c.reply;
    }
}

TEST_F(RegistrationFlow, WithoutAReplyTheBestScoreStaysAndThePlayerLearnsWhy) {
    // Two seconds keep the wait for the silent server below short.
    setenv("DIDAVAV_HTTP_TIMEOUT_SECONDS", "2", 1);
    reloadServerConfig();
    headless::httpMissing = true;
    run({set(1003, "anna@example.se"), set(1004, "hemligt"), press(1)});
    // Without HTTP support the dialog sends the player to the dll/ page on the configured server.
    EXPECT_EQ(eventsOf("url"), std::vector<std::string>{page("dll/")});
    EXPECT_EQ(buttonTexts, std::vector<std::string>({"Försök igen", "Försök igen"})); // then the script's Cancel
    EXPECT_EQ(bestScore.countOf(), 120);
    headless::httpMissing = false;

    server.stayQuiet();
    events.clear();
    buttonTexts.clear();
    run({press(1)}); // the fields kept from the last opening
    EXPECT_TRUE(eventsOf("url").empty());
    EXPECT_EQ(eventsOf("messageBox"),
        std::vector<std::string>{notSent("Servern svarade inte i tid / The server did not answer in time")});
    ASSERT_FALSE(buttonTexts.empty());
    EXPECT_EQ(buttonTexts[0], "Försök igen");
    EXPECT_EQ(bestScore.countOf(), 120);
    EXPECT_EQ(submissionRecord.resultCode, RESULT_TRANSPORT_ERROR);
}

TEST_F(RegistrationFlow, ABrokenServerSettingSendsNothingAnywhere) {
    // In a URL the part before an @ is user information, not the host, so this setting is not a
    // plain host and port.
    setenv("DIDAVAV_SERVER", ("evil.test@" + server.address()).c_str(), 1);
    reloadServerConfig();
    run({set(1003, "anna@example.se"), set(1004, "hemligt"), press(1)});
    // The message repeats the rejected setting in quotes, which the log line escapes with a
    // backslash.
    EXPECT_EQ(eventsOf("messageBox"),
        std::vector<std::string>{notSent("DIDAVAV_SERVER är ogiltig / is invalid: \\\"evil.test@" + server.address() + "\\\"")});
    // The address after the @ is this very server, so a request that merely ignored the first part
    // would show up here.
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(buttonTexts[0], "Försök igen");
    EXPECT_EQ(bestScore.countOf(), 120);
}

TEST_F(RegistrationFlow, NamesAndPasswordsTheServerCannotReadAreRefused) {
    struct Case {
        const char* userName;
        const char* password;
    };
    // One field is unreadable in each case and the other is plain ASCII, so the name and the
    // password are each shown to be checked. The last password ends in a four-byte UTF-8
    // character.
    const Case cases[] = {
        {"Пётр@пример.рф", "hemligt"},
        {"anna@example.se", "пароль"},
        {"anna@example.se", "smile\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        events.clear();
        run({set(1003, c.userName), set(1004, c.password), press(1)});
        std::vector<std::string> boxes = eventsOf("messageBox");
        ASSERT_EQ(boxes.size(), 1u) << c.userName;
        EXPECT_NE(boxes[0].find("Western European characters"), std::string::npos) << boxes[0];
    }
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(bestScore.countOf(), 120);

    // Windows-1252 has the Swedish letters, the euro sign and the like.
    run({set(1003, "åsa.öberg@exempel.se"), set(1004, "€ŠŽ"), press(1)});
    // The loop sent nothing, so this one request is the last run's. The euro sign, Š and Ž are in
    // Windows-1252 but not in ISO 8859-1, so a check against the latter would fail here.
    EXPECT_EQ(server.received().size(), 1u);
}

TEST_F(RegistrationFlow, CaptionFieldsAndEmptyEntries) {
    // The press of button 1 with an empty password leaves the dialog open, which is why button 3
    // can still be pressed in the same script.
    run({set(1003, "anna@example.se"), set(1004, ""), press(1), press(3)});
    std::vector<std::string> opened = eventsOf("dialog");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("\"caption\": \"Registrera din poäng / Register your score (120)\""), std::string::npos) << opened[0];
    EXPECT_TRUE(server.received().empty()); // an empty password sends nothing
    // The text stays "OK" because no submission was begun.
    EXPECT_EQ(buttonTexts[0], "OK");
    EXPECT_EQ(eventsOf("url"), std::vector<std::string>{page("registrera/")}); // New User
    EXPECT_EQ(bestScore.countOf(), 120);

    // The texts typed are there again next time, the password hidden; the
    // limits of 64 and 16 characters hold.
    events.clear();
    run({set(1003, std::string(70, 'u')), set(1004, std::string(20, 'p')), press(1)});
    opened = eventsOf("dialog");
    ASSERT_EQ(opened.size(), 1u);
    // The dialog event shows the fields as they were on opening, before the script typed the long
    // texts, so it holds the name from the first run.
    EXPECT_NE(opened[0].find("\"1003\": \"anna@example.se\""), std::string::npos) << opened[0];
    EXPECT_EQ(opened[0].find("hemligt"), std::string::npos);
    // 70 and 20 characters were typed; the first 64 and 16 reach the record.
    EXPECT_EQ(submissionRecord.userName, std::string(64, 'u'));
    EXPECT_EQ(submissionRecord.password, std::string(16, 'p'));
}

} // namespace
