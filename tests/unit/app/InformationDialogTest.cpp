/*
 * Checks the information pages and the question about submitting a highscore, both their texts and
 * what closing them does to the application. The dialogs run on the headless backend: a test
 * queues an answer, runs the dialog, then reads the logged events and the application's state. The
 * two dialogs treat the frame schedule differently, and the tests hold them to that.
 */
#include "ShellFixture.h"

#include "app/InformationDialog.h"
#include "app/InformationTexts.h"
#include "app/SubmitPrompt.h"

TEST(InformationTextsTest, EveryPageIsParagraphsWithCrLfLineEnds) {
    const char* captions[] = {"Spelregler", "Tävlingsregler", "Om Plomek", "About Plomek", "How to play"};
    for (int32_t page = 0; page < INFORMATION_PAGE_COUNT; ++page) {
        std::string text = informationText(page);
        EXPECT_STREQ(informationCaption(page), captions[page]);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << page;
        EXPECT_NE(text.find("\r\n\r\n"), std::string::npos) << page << ": more than one paragraph";
        // Paragraphs are parted by exactly one blank line.
        EXPECT_EQ(text.find("\r\n\r\n\r\n"), std::string::npos) << page;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                // Checked in both directions, so neither a lone LF nor a lone CR gets through.
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << page << " at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << page << " at " << i;
            }
        }
    }
    // A page number out of range falls back to the first page's caption.
    EXPECT_STREQ(informationCaption(9), "Spelregler");
    EXPECT_LT(informationText(4).size(), informationText(0).size()) << "the English rules are the shorter";
}

TEST_F(ShellFixture, InformationDialogShowsItsPageAndOnlyOkClosesIt) {
    // Not deleted here; the fixture's TearDown calls quit(), which disposes of the application.
    theApplication = new Application();
    Application& app = *theApplication;
    for (int n = 0; n < 5; ++n) app.step();
    for (int32_t page = 0; page < INFORMATION_PAGE_COUNT; ++page) {
        informationPage = page;
        events.clear();
        headless::clockMs += 3000;
        headless::queueDialogAnswers(INFORMATION_DIALOG_ID, {{headless::DialogAction::ESCAPE, 0, ""}});
        runInformationDialog(); // Esc is ignored; the fallback presses OK
        // One event for opening, which carries the caption, and one for closing, which carries the
        // button. An Esc that closed the dialog would not report button 1.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_NE(events[0].find(std::string("\"caption\": \"") + informationCaption(page) + "\""), std::string::npos) << events[0];
        EXPECT_NE(events[1].find("\"button\": 1"), std::string::npos);
        // Five frames have been stepped, so a reference time five periods back makes the next
        // frame due right now. Without the reset, the 3000 ms spent in the dialog would have to be
        // caught up.
        EXPECT_EQ(app.referenceTime, headless::clockMs - 5 * FRAME_PERIOD_MS) << "OK resets the schedule";
    }

    platform::DialogColours colours;
    // Deliberately wrong starting values, so the function has to set them itself.
    colours.backRed = 1;
    colours.fillGreen = 0;
    informationTextColours(colours);
    EXPECT_EQ(colours.textRed + colours.textGreen + colours.textBlue, 0);
    // The AND is 255 only if all three parts are, which means a white background behind black
    // text.
    EXPECT_EQ(colours.backRed & colours.backGreen & colours.backBlue, 255);
    EXPECT_EQ(colours.fillGreen, 192);
}

TEST_F(ShellFixture, SubmitPromptAsksBilinguallyAndYesRequestsRegistration) {
    theApplication = new Application();
    struct Case {
        headless::DialogAction answer;
        bool registration;
    } cases[] = {
        {{headless::DialogAction::PRESS, 1, ""}, true},
        {{headless::DialogAction::PRESS, 2, ""}, false},
        {{headless::DialogAction::ESCAPE, 0, ""}, false},
        {{headless::DialogAction::CLOSEBOX, 0, ""}, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, since the yes of the first would otherwise still stand in the
        // next ones.
        theApplication->registrationRequested = false;
        uint32_t reference = theApplication->referenceTime;
        // Moves the clock so that a reset of the schedule would show as a changed reference time.
        headless::clockMs += 1000;
        events.clear();
        headless::queueDialogAnswers(SUBMIT_PROMPT_ID, {c.answer});
        runSubmitPrompt();
        // Only button 1 counts as yes; button 2, Esc and the close box all leave the request
        // unset.
        EXPECT_EQ(theApplication->registrationRequested, c.registration);
        EXPECT_EQ(theApplication->referenceTime, reference) << "the schedule is not reset";
        ASSERT_EQ(events.size(), 2u);
        EXPECT_NE(events[0].find("\"caption\": \"Registrera / Register\", \"texts\": {\"1000\": \"Vill du skicka din highscore "
                                 "till Internet?\\r\\n\\r\\nWould You like to submit your highscore to the Internet?\""),
            std::string::npos)
            << events[0];
    }
}
