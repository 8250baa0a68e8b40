// The dialog and cursor resources against what the code expects of them,
// and the readers' refusal of damaged bytes.
#include <gtest/gtest.h>

#include "app/CursorResource.h"
#include "app/DialogTemplate.h"
#include "app/MenuTemplate.h"
#include "platform/Resources.h"
#include "resources/ResourceIds.h"

namespace {

struct Place {
    int dialog;
    int control;
    platform::ControlKind kind;
    uint32_t style; // styles it must have
};

} // namespace

// Each control the code reaches by id is in its dialog once, of its kind,
// inside the dialog and clear of every other control with an id, so the
// dialog code and the template cannot drift apart.
TEST(ProgramTemplates, EveryControlIdTheCodeUsesHasItsPlace) {
    using platform::ControlKind;
    const Place places[] = {
        {INFORMATION_DIALOG_ID, OK_BUTTON_ID, ControlKind::DEFPUSHBUTTON, 0},
        {INFORMATION_DIALOG_ID, INFORMATION_TEXT_ID, ControlKind::EDIT, platform::STYLE_READONLY},
        {REGISTRATION_DIALOG_ID, REGISTRATION_USER_NAME_ID, ControlKind::EDIT, 0},
        {REGISTRATION_DIALOG_ID, REGISTRATION_PASSWORD_ID, ControlKind::EDIT, platform::STYLE_PASSWORD},
        {REGISTRATION_DIALOG_ID, OK_BUTTON_ID, ControlKind::DEFPUSHBUTTON, 0},
        {REGISTRATION_DIALOG_ID, CANCEL_BUTTON_ID, ControlKind::PUSHBUTTON, 0},
        {REGISTRATION_DIALOG_ID, REGISTRATION_NEW_USER_ID, ControlKind::PUSHBUTTON, 0},
        {SUBMIT_PROMPT_ID, SUBMIT_PROMPT_TEXT_ID, ControlKind::EDIT, platform::STYLE_READONLY},
        {SUBMIT_PROMPT_ID, OK_BUTTON_ID, ControlKind::DEFPUSHBUTTON, 0},
        {SUBMIT_PROMPT_ID, CANCEL_BUTTON_ID, ControlKind::PUSHBUTTON, 0},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(testing::Message() << "dialog " << place.dialog << ", control " << place.control);
        platform::DialogTemplate t;
        ASSERT_TRUE(loadDialogTemplate(place.dialog, t));
        EXPECT_EQ(t.resourceId, place.dialog);
        const platform::DialogControl* found = nullptr;
        int copies = 0;
        for (const platform::DialogControl& c : t.controls) {
            if (c.id != place.control) continue;
            found = &c;
            ++copies;
        }
        ASSERT_EQ(copies, 1);
        EXPECT_EQ(found->kind, place.kind);
        EXPECT_EQ(found->style & place.style, place.style);
        EXPECT_TRUE(found->width > 0 && found->height > 0 && found->x >= 0 && found->y >= 0);
        EXPECT_LE(found->x + found->width, t.width);
        EXPECT_LE(found->y + found->height, t.height);
        for (const platform::DialogControl& other : t.controls) {
            if (&other == found || other.id < 0) continue;
            bool apart = other.x >= found->x + found->width || found->x >= other.x + other.width ||
                other.y >= found->y + found->height || found->y >= other.y + other.height;
            EXPECT_TRUE(apart) << "overlaps control " << other.id;
        }
    }
}

TEST(ProgramTemplates, CursorHasItsHotSpotInside) {
    platform::CursorImage cursor;
    ASSERT_TRUE(loadCursorResource(CURSOR_ID, cursor));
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
    for (Case c : {Case{platform::ResourceType::MENU, MENU_ID}, Case{platform::ResourceType::DIALOG, REGISTRATION_DIALOG_ID},
             Case{platform::ResourceType::CURSOR, CURSOR_ID}}) {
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
