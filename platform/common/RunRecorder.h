// The record of a run, taken at the platform's door. Everything the
// platform hands the game passes through here in order, so that a replay
// through the same door reproduces the run bit for bit, on any backend.
//
// What a backend does to be recordable (every backend, at every door
// function of platform/*.h that hands the game something):
// - The program's main() calls startRecording() or startReplay() before
//   the game's entry, and sets outcomeSource.
// - Values the game reads (times, key states, the focus, settings values,
//   sound status, dialog texts, processor numbers...): pass the live value
//   through value()/values()/text() and hand the game what comes back.
//   While replaying, what comes back is the record's, whatever the live
//   value was. Sound handles go through soundHandle() and back through
//   liveSound(); httpExchange through recordedHttpExchange().
// - A backend's own reads of the door (its clock for its sound, say) must
//   not go through the door functions: read the clock directly.
// - Calls into the game's window procedure made by the backend itself
//   (MSG_CREATE, MSG_DESTROY, dispatching): make them through windowCall().
//   peekMessage, getMessage, dispatchMessage, defaultWindowProcedure and
//   createMainWindow have their own pairs here (record... / replay...);
//   peekMessage begins with passBegins(). postQuitMessage tells quitPosted().
// - Dialogs: dialogBegins, every call of the dialog procedure through
//   dialogCall (live) or nextDialogCall (replay), dialogEnds; a message box
//   is messageBoxShown. A backend's own dialog (the message box's) runs
//   inside an Unrecorded scope.
// - While replaying: never write settings, never open a page, never touch
//   the network (RecordedHttp answers for it); sounds and frames may play.
// - Anything a backend reads for itself only (its reports, its own window
//   keys) runs inside an Unrecorded scope, which makes the door live and
//   unrecorded for as long as it lasts.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Entry.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "platform/common/DoorItem.h"
#include "platform/common/RecordFile.h"

namespace platform {

class RunRecorder {
public:
    // --- the program's main() -------------------------------------------

    // The door is live and unrecorded until one of these: what the game's
    // process-wide objects read while they are built, before main(), is no
    // part of the run. Then it records, or it answers from `file`.
    void startRecording();
    void startReplay(RecordFile file);
    // Forgets everything and records afresh (for programs that run the
    // game more than once, like the benchmarks).
    void restartRecording();
    // The one who watches ends the replay early: the door leads the game
    // to its end from here.
    void abandonReplay();
    // The run so far as a record: header, inputs and trailer.
    RecordFile wholeRun() const;
    // The run up to the end of the game that made its best score, encoded;
    // empty while no finished game has scored.
    std::vector<uint8_t> bestGameRecord() const;

    // After a replay: how it ended, and whether that is what the record's
    // trailer says (every input used, no input refused, the same passes
    // and outcome).
    uint32_t passes() const { return passCount; }
    GameOutcome outcome() const { return lastOutcome; }
    bool matches() const;
    // Where a replay first left its record, for a person to read; empty
    // while it has not.
    const std::string& divergence() const { return divergenceText; }

    // Where the game stands (platform::gameOutcome); each program's main()
    // sets it, so that the door can keep the outcome of every pass.
    bool (*outcomeSource)(GameOutcome& out) = nullptr;

    // Called with every time a replay hands the game, so a window can
    // show the replay at the pace it was played.
    std::function<void(uint32_t ms)> replayedTime;

    // --- the door ---------------------------------------------------------

    // True while answers come from a record (also once it is spent, when
    // the door gives neutral answers so the game ends).
    bool replaying() const { return mode != Mode::RECORDING && unrecordedDepth == 0; }
    bool replayOver() const { return mode == Mode::OVER; }

    void passBegins();

    int64_t value(DoorTag tag, int64_t live);
    // `count` values of `tag` in and out; the first `arguments` of them are
    // what the game asked (a key's code) and must match the record's.
    void values(DoorTag tag, int64_t* fields, int count, int arguments = 0);
    std::string text(DoorTag tag, const std::string& live);
    // A whole item: values and text. Spent: all zero and empty.
    DoorItem item(const DoorItem& live);

    void setWindowProcedure(WindowProcedure procedure) { windowProcedure = procedure; }
    intptr_t windowCall(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void recordWindowCreated(bool created);
    bool replayWindowCreated();
    // The window stands: live, the game's procedure gets MSG_CREATE and the
    // record notes it; replayed, what the record says. The backend's result.
    bool windowReady();
    void recordPeek(bool waiting);
    bool replayPeek();
    void recordGet(int result, const Message& message);
    int replayGet(Message& message);
    // getMessage at the door: the record's message while replaying, else the
    // one `live` fetches, noted.
    int recordedGet(Message& message, int (*live)(Message& message));
    void recordDispatchDone();
    intptr_t replayDispatch(const Message& message);
    void recordDefaultDone();
    void replayDefault(uint32_t message);
    void quitPosted(int exitCode);

    // A dialog's run. The backend keeps one DialogCalls per open dialog.
    struct DialogCalls {
        bool initialised = false;
        bool answered = false;
    };
    struct DialogCall {
        uint32_t message = 0;
        uintptr_t wParam = 0;
        intptr_t lParam = 0;
        uint32_t atMs = 0; // when it came, on the recording backend's clock
    };
    void dialogBegins(int templateId);
    intptr_t dialogCall(DialogProcedure procedure, Dialog* dialog, const DialogCall& call);
    // The next call the record made of this dialog's procedure; false when
    // the record says the dialog ends. `fallbackButton` answers a dialog
    // once the record is spent.
    bool nextDialogCall(DialogCalls& calls, int fallbackButton, DialogCall& call);
    intptr_t dialogEnds(intptr_t result);
    // The typed text of an edit; a secret (a password) is recorded only as
    // as many stars as it has characters.
    std::string dialogText(const std::string& live, bool secret);
    // A message box closed; returns when it closed in the record (live: atMs).
    uint32_t messageBoxShown(uint32_t atMs);

    // Sound handles: the record says only whether one was made, since the
    // game only hands them back. A replay gives the game the backend's own
    // handle, or, where the backend could make none but the record did, a
    // stand-in that liveSound turns into 0 (no buffer) for the backend.
    int32_t soundHandle(DoorTag tag, int32_t live);
    int32_t liveSound(int32_t handle) const;
    // soundBufferStatus at the door: `live` reads the status of the
    // backend's own buffer (whatever liveSound makes of the handle).
    bool recordedSoundStatus(int32_t handle, bool (*live)(int32_t buffer, uint32_t& status), uint32_t& status);

    // Live and unrecorded while one exists.
    class Unrecorded {
    public:
        Unrecorded();
        ~Unrecorded();
        Unrecorded(const Unrecorded&) = delete;
        Unrecorded& operator=(const Unrecorded&) = delete;
    };

private:
    enum class Mode { RECORDING,
        REPLAYING,
        OVER };

    void put(const DoorItem& item);
    void flushRepeat();
    bool take(DoorTag expected, DoorItem& item);
    bool nextItem(DoorItem& item);
    DoorTag nextTag() const;
    void performWindowCalls();
    void end(bool wrong, const char* why = nullptr, DoorTag asked = DoorTag::REPEAT, DoorTag held = DoorTag::REPEAT);
    int64_t neutral(DoorTag tag, int field);
    bool recording() const { return mode == Mode::RECORDING && unrecordedDepth == 0; }

    Mode mode = Mode::RECORDING;
    int unrecordedDepth = 1; // until startRecording or startReplay
    bool started = false;
    WindowProcedure windowProcedure = nullptr;

    // Recording. The inputs are kept compressed, a chunk at a time, so a
    // run of many hours keeps a few megabytes.
    void packChunk();
    std::vector<uint8_t> rawInputs(size_t bytes) const;
    struct Chunk {
        bool compressed = false; // else stored as it is (a zlib that only stores)
        std::vector<uint8_t> bytes;
    };
    std::vector<Chunk> packedChunks; // each holds CHUNK_BYTES of inputs
    std::vector<uint8_t> inputs;     // the inputs after the chunks'
    size_t inputBytes = 0;           // all of them, packed or not
    uint64_t reads = 0;
    DoorItem lastItem;
    bool haveLastItem = false;
    uint64_t repeats = 0;
    uint32_t recordedTime = 0; // the last time through the door, to take steps from
    struct Cut {
        size_t bytes = 0;
        uint64_t reads = 0;
        uint32_t passes = 0;
        GameOutcome outcome;
    } bestCut;
    bool haveCut = false;
    bool lastFinished = false;

    // Both.
    uint32_t passCount = 0;
    GameOutcome lastOutcome;

    // Replaying.
    RecordFile replay;
    size_t at = 0;
    DoorItem current;
    uint64_t repeatsLeft = 0;
    bool wrongInput = false;
    uint64_t replayedReads = 0;
    std::string divergenceText;
    int64_t lastTime = 0, lastCalendar = 0;
    bool quitWaiting = false;
    int quitCode = 0;
    bool closeSent = false;
    bool windowDestroyed = false;
    int32_t standIns = 0;
};

// The one recorder of the process; it lives until the process ends.
RunRecorder& runRecorder();

} // namespace platform
