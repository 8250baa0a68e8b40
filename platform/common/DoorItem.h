// One item of a run's record: one thing the platform handed the game at
// its door (a time read, a message, a key state, a dialog's call...), with
// its values. Items are written one after the other: a tag byte, the
// tag's fixed number of signed values as zigzag LEB128 varints, then, for
// the tags that carry one, a text as a varint length and its bytes.
// REPEAT says the item before it came again so many more times, which
// keeps loops that read the clock again and again small.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class DoorTag : uint8_t {
    TIME = 1,       // timeMs
    CALENDAR,       // calendarSeconds
    PEEK,           // peekMessage: whether a message waits
    GET,            // getMessage: result, id, wParam, lParam
    KEY,            // asyncKeyState: key, state
    FOCUS,          // hasKeyboardFocus
    WINDOW_CREATED, // createMainWindow's result
    WINDOW_CALL,    // the backend called the window procedure: id, wParam, lParam
    DISPATCH_DONE,  // dispatchMessage returned
    DEFAULT_DONE,   // defaultWindowProcedure returned
    DIALOG_BEGIN,   // runModalDialog: the template's id
    DIALOG_CALL,    // the dialog procedure was called: message, wParam, lParam, at (ms)
    DIALOG_END,     // runModalDialog's result
    DIALOG_TEXT,    // dialogItemText: the text
    MESSAGE_BOX,    // messageBox closed: at (ms)
    SETTINGS_OPEN,  // openSettingsKey
    SETTINGS_READ,  // readSettingsValue: found, value
    SETTINGS_WRITE, // writeSettingsValue
    SETTINGS_ADD,   // addToSettingsValue: added, the sum
    SOUND_DEVICE,   // openSoundDevice's handle
    SOUND_BUFFER,   // createSoundBuffer or duplicateSoundBuffer's handle
    SOUND_OK,       // fillSoundBuffer or restoreSoundBuffer
    SOUND_STATUS,   // soundBufferStatus: read, status
    HTTP_EXCHANGE,  // httpExchange: outcome, status, lengths of the missing part and the failure text; the texts and body
    PROCESSOR,      // processorType or processorCount
    BACK_BUFFER,    // createBackBuffer: whether it made one
    REDUCED_MOTION, // reducedMotion
    REPEAT,         // the item before, this many more times
    LAST = REPEAT,
};

struct DoorItem {
    static constexpr int MAX_FIELDS = 4;
    static constexpr size_t MAX_TEXT_BYTES = 1u << 20;

    DoorTag tag = DoorTag::TIME;
    int64_t fields[MAX_FIELDS] = {};
    std::string text;

    static int fieldCount(DoorTag tag);
    static bool hasText(DoorTag tag);

    void appendTo(std::vector<uint8_t>& out) const;
    // Reads the item at `at` and moves `at` past it. False on a malformed or
    // cut item; `at` is then unspecified.
    static bool readFrom(const uint8_t* data, size_t size, size_t& at, DoorItem& out);

    bool operator==(const DoorItem& other) const;
};

} // namespace platform
