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

intptr_t watchedProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    intptr_t result = registrationDialogProcedure(dialog, message, wParam, lParam);
    if (message == platform::DLG_COMMAND) buttonTexts.push_back(platform::dialogItemText(dialog, 1, 64));
    return result;
}

using Action = headless::DialogAction;

Action set(int id, const std::string& text) { return Action{Action::SET, id, text}; }
Action press(int id) { return Action{Action::PRESS, id, ""}; }

class RegistrationFlow : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(name);
        setenv("DIDAVAV_SERVER", server.address().c_str(), 1);
        reloadServerConfig();
        httpSession = HttpSession();
        prepareSubmissionRecord(submissionRecord);
        bestScore.set(storedCount(120));
        buttonTexts.clear();
        events.clear();
        headless::eventSink = [this](const std::string& line) { events.push_back(line); };
        ASSERT_TRUE(loadDialogTemplate(REGISTRATION_DIALOG_ID, dialogTemplate));
    }
    void TearDown() override {
        headless::eventSink = nullptr;
        headless::httpMissing = false;
        headless::clearDialogAnswers();
        unsetenv("DIDAVAV_SERVER");
        unsetenv("DIDAVAV_HTTP_TIMEOUT_SECONDS");
        reloadServerConfig();
    }

    intptr_t run(std::vector<Action> actions) {
        headless::queueDialogAnswers(REGISTRATION_DIALOG_ID, std::move(actions));
        return platform::runModalDialog(dialogTemplate, watchedProcedure);
    }

    // The events of one kind, each cut down to its members after "pass".
    std::vector<std::string> eventsOf(const std::string& name) {
        std::vector<std::string> found;
        for (const std::string& line : events) {
            if (line.find("\"event\": \"" + name + "\"") == std::string::npos) continue;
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

TEST_F(RegistrationFlow, RepliesTurnIntoMessagesPagesAndButtonTexts) {
    struct Case {
        const char* reply;
        std::vector<std::string> pages;
        bool accepted;
        intptr_t closedWith; // 2: still open when the script ran out
        std::string button;
    };
    const Case cases[] = {
        {"0", {}, true, 1, "Skickar..."},
        {"1\r\n12\r\n", {"version.asp?gameid=12"}, true, 1, "Skickar..."},
        {"2", {"registrera/"}, false, 2, "Försök igen"},
        {"3", {"getpass.asp?mail=anna%2Btest%26x%3D1@example.se"}, false, 2, "Försök igen"},
        {"3\n7", {"version.asp?gameid=7", "getpass.asp?mail=anna%2Btest%26x%3D1@example.se"}, false, 1, "Försök igen"},
        {"<html>Service Unavailable</html>", {}, false, 2, "Försök igen"},
        {"5", {}, false, 2, "Försök igen"},
    };
    for (const Case& c : cases) {
        server.answer(200, c.reply);
        events.clear();
        buttonTexts.clear();
        bestScore.set(storedCount(120));
        intptr_t closed = run({set(1003, "anna+test&x=1@example.se"), set(1004, "hemligt"), press(1)});

        std::vector<std::string> expectedPages;
        for (const std::string& path : c.pages) expectedPages.push_back(page(path));
        EXPECT_EQ(eventsOf("url"), expectedPages) << c.reply;
        EXPECT_EQ(eventsOf("messageBox"), c.accepted ? std::vector<std::string>{ACCEPTED} : std::vector<std::string>{}) << c.reply;
        EXPECT_EQ(closed, c.closedWith) << c.reply;
        ASSERT_FALSE(buttonTexts.empty());
        EXPECT_EQ(buttonTexts[0], c.button) << c.reply;
        // The server answered: the attempt used the best score up.
        EXPECT_EQ(bestScore.countOf(), 0) << c.reply;
        EXPECT_EQ(submissionRecord.score, 0) << c.reply;
    }
}

TEST_F(RegistrationFlow, WithoutAReplyTheBestScoreStaysForAnotherAttempt) {
    setenv("DIDAVAV_HTTP_TIMEOUT_SECONDS", "2", 1);
    headless::httpMissing = true;
    run({set(1003, "anna@example.se"), set(1004, "hemligt"), press(1)});
    EXPECT_EQ(eventsOf("url"), std::vector<std::string>{page("dll/")});
    EXPECT_EQ(buttonTexts, std::vector<std::string>({"Försök igen", "Försök igen"})); // then the script's Cancel
    EXPECT_EQ(bestScore.countOf(), 120);
    headless::httpMissing = false;

    server.stayQuiet();
    events.clear();
    buttonTexts.clear();
    run({press(1)}); // the fields kept from the last opening
    EXPECT_TRUE(eventsOf("url").empty());
    EXPECT_TRUE(eventsOf("messageBox").empty());
    ASSERT_FALSE(buttonTexts.empty());
    EXPECT_EQ(buttonTexts[0], "Försök igen");
    EXPECT_EQ(bestScore.countOf(), 120);
    EXPECT_EQ(submissionRecord.resultCode, RESULT_TRANSPORT_ERROR);
}

TEST_F(RegistrationFlow, CaptionFieldsAndEmptyEntries) {
    run({set(1003, "anna@example.se"), set(1004, ""), press(1), press(3)});
    std::vector<std::string> opened = eventsOf("dialog");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("\"caption\": \"Registrera din poäng / Register your score (120)\""), std::string::npos) << opened[0];
    EXPECT_TRUE(server.received().empty()); // an empty password sends nothing
    EXPECT_EQ(buttonTexts[0], "OK");
    EXPECT_EQ(eventsOf("url"), std::vector<std::string>{page("registrera/")}); // New User
    EXPECT_EQ(bestScore.countOf(), 120);

    // The texts typed are there again next time, the password hidden; the
    // limits of 64 and 16 characters hold.
    events.clear();
    run({set(1003, std::string(70, 'u')), set(1004, std::string(20, 'p')), press(1)});
    opened = eventsOf("dialog");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("\"1003\": \"anna@example.se\""), std::string::npos) << opened[0];
    EXPECT_EQ(opened[0].find("hemligt"), std::string::npos);
    EXPECT_EQ(submissionRecord.userName, std::string(64, 'u'));
    EXPECT_EQ(submissionRecord.password, std::string(16, 'p'));
}

} // namespace
