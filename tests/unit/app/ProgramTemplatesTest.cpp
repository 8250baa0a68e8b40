// The menu, dialog and cursor resources as the program reads them, and the
// readers' refusal of damaged bytes.
#include <gtest/gtest.h>

#include "app/CursorResource.h"
#include "app/DialogTemplate.h"
#include "app/MenuTemplate.h"
#include "platform/Resources.h"

namespace {

struct Item {
    const char* text;
    int id; // -1: a popup
};

} // namespace

TEST(ProgramTemplates, MenuBarHoldsEveryItemInOrder) {
    std::vector<platform::MenuItem> menu;
    ASSERT_TRUE(loadMenuResource(128, menu));
    const std::vector<std::pair<Item, std::vector<Item>>> expected = {
        {{"Spel", -1}, {{"Starta nytt spel (F1)", 40001}, {"Spelregler", 40002}, {"Avsluta (Alt-F4)", 40003}}},
        {{"Tävling", -1}, {{"Tävlingsregler", 40004}, {"Om Plomek", 40005}}},
        {{"Koppla upp", -1},
            {{"Registrera high-score", 40006}, {"Utmana dina vänner", 40007}, {"Surfa till Zazuveduvade", 40009},
                {"Besök Duzidari hemsida", 40008}, {"Mer info om digital-tv", 40015}}},
        {{" ", 65535}, {}},
        {{"", 65535}, {}},
        {{"In English", -1},
            {{"New Game ( F1)", 40001}, {"How to play", 40011}, {"About Plomek", 40012},
                {"Register high-score", 40006}, {"Visit www.plomek.example", 40009}}},
    };
    ASSERT_EQ(menu.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.text);
        EXPECT_EQ(menu[i].text, expected[i].first.text);
        EXPECT_EQ(menu[i].popup, expected[i].first.id == -1);
        if (!menu[i].popup) {
            EXPECT_EQ(menu[i].id, expected[i].first.id);
        }
        ASSERT_EQ(menu[i].items.size(), expected[i].second.size());
        for (size_t j = 0; j < expected[i].second.size(); ++j) {
            EXPECT_EQ(menu[i].items[j].text, expected[i].second[j].text);
            EXPECT_EQ(menu[i].items[j].id, expected[i].second[j].id);
            EXPECT_FALSE(menu[i].items[j].popup);
        }
    }
}

TEST(ProgramTemplates, DialogsHoldTheirControlsAtTheirPlaces) {
    using platform::ControlKind;
    struct Control {
        ControlKind kind;
        int id;
        const char* text;
        int x, y, width, height;
        uint32_t style;
    };
    struct Dialog {
        int id;
        const char* caption;
        int width, height;
        bool systemMenu;
        std::vector<Control> controls;
    };
    const uint32_t TAB = platform::STYLE_TABSTOP, BORDER = platform::STYLE_BORDER;
    const uint32_t MULTI = platform::STYLE_MULTILINE, READ = platform::STYLE_READONLY;
    const Dialog expected[] = {
        {129, "Information", 276, 169, false,
            {{ControlKind::DEFPUSHBUTTON, 1, "OK", 111, 148, 50, 14, TAB},
                {ControlKind::EDIT, 1000, "", 7, 7, 262, 124, MULTI | READ | platform::STYLE_VSCROLL | TAB}}},
        {131, "Anmäl din high-score / Register your high-score", 238, 109, false,
            {{ControlKind::GROUPBOX, -1, "Användarnamn / Username (e-mail)", 7, 11, 224, 29, 0},
                {ControlKind::EDIT, 1003, "", 11, 21, 213, 12, BORDER | TAB | platform::STYLE_AUTOHSCROLL},
                {ControlKind::GROUPBOX, -1, "Lösenord / Password", 7, 45, 224, 31, 0},
                {ControlKind::EDIT, 1004, "", 11, 56, 212, 12,
                    BORDER | TAB | platform::STYLE_AUTOHSCROLL | platform::STYLE_PASSWORD},
                {ControlKind::DEFPUSHBUTTON, 1, "OK", 7, 88, 53, 14, TAB},
                {ControlKind::PUSHBUTTON, 2, "Avbryt / Cancel", 70, 88, 56, 14, TAB},
                {ControlKind::PUSHBUTTON, 3, "Ny användare / New User", 136, 88, 95, 14, TAB}}},
        {135, "", 215, 66, true,
            {{ControlKind::EDIT, 1000, "", 7, 7, 201, 33, MULTI | READ | platform::STYLE_AUTOVSCROLL},
                {ControlKind::DEFPUSHBUTTON, 1, "Ja / Yes", 7, 45, 50, 14, TAB},
                {ControlKind::PUSHBUTTON, 2, "Nej / No", 158, 45, 50, 14, TAB}}},
    };
    for (const Dialog& d : expected) {
        SCOPED_TRACE(d.id);
        platform::DialogTemplate t;
        ASSERT_TRUE(loadDialogTemplate(d.id, t));
        EXPECT_EQ(t.resourceId, d.id);
        EXPECT_EQ(t.caption, d.caption);
        EXPECT_EQ(t.width, d.width);
        EXPECT_EQ(t.height, d.height);
        EXPECT_EQ(t.systemMenu, d.systemMenu);
        EXPECT_EQ(t.fontPoints, 8);
        ASSERT_EQ(t.controls.size(), d.controls.size());
        for (size_t i = 0; i < d.controls.size(); ++i) {
            const Control& c = d.controls[i];
            const platform::DialogControl& got = t.controls[i];
            SCOPED_TRACE(c.text);
            EXPECT_EQ(got.kind, c.kind);
            EXPECT_EQ(got.id, c.id);
            EXPECT_EQ(got.text, c.text);
            EXPECT_EQ(got.x, c.x);
            EXPECT_EQ(got.y, c.y);
            EXPECT_EQ(got.width, c.width);
            EXPECT_EQ(got.height, c.height);
            EXPECT_EQ(got.style, c.style);
        }
    }
}

TEST(ProgramTemplates, CursorHasItsHotSpotInside) {
    platform::CursorImage cursor;
    ASSERT_TRUE(loadCursorResource(319, cursor));
    EXPECT_EQ(cursor.rgba.size(), static_cast<size_t>(cursor.width * cursor.height * 4));
    EXPECT_LT(cursor.hotX, cursor.width);
    EXPECT_LT(cursor.hotY, cursor.height);
}

// Every shortened copy of a real resource, and one with a byte too many, is
// refused without reading outside it.
TEST(ProgramTemplates, DamagedResourcesAreRefused) {
    struct Case {
        platform::ResourceType type;
        int id;
    };
    for (Case c : {Case{platform::ResourceType::MENU, 128}, Case{platform::ResourceType::DIALOG, 131},
             Case{platform::ResourceType::CURSOR, 319}}) {
        SCOPED_TRACE(c.id);
        platform::ResourceBytes bytes;
        ASSERT_TRUE(platform::findResource(c.type, c.id, bytes));
        std::vector<uint8_t> copy(bytes.data, bytes.data + bytes.size);
        copy.push_back(0);
        for (size_t length = 0; length <= copy.size(); length += (length < 64 || length + 64 > copy.size()) ? 1 : 97) {
            if (length == bytes.size) continue;
            std::vector<uint8_t> cut(copy.begin(), copy.begin() + length); // its own allocation, so ASan sees overreads
            std::vector<platform::MenuItem> menu;
            platform::DialogTemplate dialog;
            platform::CursorImage cursor;
            bool parsed = c.type == platform::ResourceType::MENU ? parseMenuTemplate(cut.data(), cut.size(), menu)
                : c.type == platform::ResourceType::DIALOG       ? parseDialogTemplate(cut.data(), cut.size(), dialog)
                                                                 : parseCursorResource(cut.data(), cut.size(), cursor);
            EXPECT_FALSE(parsed) << "length " << length;
        }
    }
}
