/*
 * Stands between the game and what it learns from outside, in one of three modes. While recording,
 * live values pass through and put appends them as items; while replaying, take hands back the
 * items in the order they were recorded; once the record is spent or disagrees, the mode is OVER
 * and made-up answers lead the game to its close. values, text and item are the common way in, and
 * the window, dialog and sound methods build on them. The order of calls is the format: a replay
 * has to ask in exactly the recorded order.
 */
#include "platform/common/RunRecorder.h"

#include <zlib.h>

#include <algorithm>

#include "platform/common/Utf8.h"

namespace platform {

RunRecorder& runRecorder() {
    // Never freed: the game's process-wide objects still reach the door
    // while they are destroyed at exit.
    static RunRecorder* recorder = new RunRecorder();
    return *recorder;
}

// A counter rather than a flag, so these scopes can be nested; while it is above zero, values,
// text and item leave live data as it is and record nothing.
RunRecorder::Unrecorded::Unrecorded() { ++runRecorder().unrecordedDepth; }
RunRecorder::Unrecorded::~Unrecorded() { --runRecorder().unrecordedDepth; }

// --- recording --------------------------------------------------------------

namespace {

constexpr size_t CHUNK_BYTES = 64 * 1024;

} // namespace

// Equal items in a row are counted, not stored: A A A B becomes A, REPEAT 2, B, while reads goes
// up by 4.
void RunRecorder::put(const DoorItem& item) {
    ++reads;
    if (haveLastItem && item == lastItem) {
        ++repeats;
        return;
    }
    // The pending repeat has to be written before the new item, since it refers to the item in
    // front of it.
    flushRepeat();
    size_t before = inputs.size();
    item.appendTo(inputs);
    // Counts the bytes appended since the start. inputs.size() cannot serve for this, because
    // packChunk takes bytes away from the front; bestCut needs the running offset.
    inputBytes += inputs.size() - before;
    lastItem = item;
    haveLastItem = true;
    if (inputs.size() >= CHUNK_BYTES) packChunk();
}

void RunRecorder::flushRepeat() {
    if (repeats == 0) return;
    DoorItem repeat;
    repeat.tag = DoorTag::REPEAT;
    repeat.fields[0] = static_cast<int64_t>(repeats);
    size_t before = inputs.size();
    repeat.appendTo(inputs);
    inputBytes += inputs.size() - before;
    repeats = 0;
}

void RunRecorder::packChunk() {
    // Whole chunks of CHUNK_BYTES; what is left over starts the next one.
    Chunk chunk;
    uLongf size = compressBound(static_cast<uLong>(CHUNK_BYTES));
    chunk.bytes.resize(size);
    // When compression fails the chunk keeps its raw bytes, and the flag tells rawInputs which
    // kind it holds.
    chunk.compressed = compress2(chunk.bytes.data(), &size, inputs.data(), static_cast<uLong>(CHUNK_BYTES), 9) == Z_OK;
    if (chunk.compressed) chunk.bytes.resize(size);
    else chunk.bytes.assign(inputs.begin(), inputs.begin() + CHUNK_BYTES);
    packedChunks.push_back(std::move(chunk));
    inputs.erase(inputs.begin(), inputs.begin() + CHUNK_BYTES);
}

// Rebuilds the first `bytes` bytes of the stream. Each chunk opens to exactly CHUNK_BYTES, so for
// 70000 bytes two chunks give 131072 and the end is cut off. After an early break the tail added
// from `inputs` lies wholly beyond the cut.
std::vector<uint8_t> RunRecorder::rawInputs(size_t bytes) const {
    std::vector<uint8_t> out;
    out.reserve(bytes);
    for (const Chunk& chunk : packedChunks) {
        if (out.size() >= bytes) break;
        size_t start = out.size();
        out.resize(start + CHUNK_BYTES);
        uLongf size = CHUNK_BYTES;
        if (!chunk.compressed) std::copy(chunk.bytes.begin(), chunk.bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
        else uncompress(out.data() + start, &size, chunk.bytes.data(), static_cast<uLong>(chunk.bytes.size()));
    }
    out.insert(out.end(), inputs.begin(), inputs.end());
    out.resize(std::min(out.size(), bytes));
    return out;
}

RecordFile RunRecorder::wholeRun() const {
    RecordFile file;
    file.programVersion = RecordFile::runningVersion();
    file.resourceDigest = RecordFile::runningResourceDigest();
    file.inputs = rawInputs(inputBytes);
    // The repeat still being counted goes into the copy alone: the recorder is not changed and can
    // go on, yet the items add up to reads.
    if (repeats > 0) {
        DoorItem repeat;
        repeat.tag = DoorTag::REPEAT;
        repeat.fields[0] = static_cast<int64_t>(repeats);
        repeat.appendTo(file.inputs);
    }
    file.readCount = reads;
    // With the limit equal to the passes made, a replay goes no further than the recorded run.
    file.passes = file.passLimit = passCount;
    file.outcome = lastOutcome;
    return file;
}

std::vector<uint8_t> RunRecorder::bestGameRecord() const {
    // Empty when no finished game has been cut yet, or when this run is itself a replay.
    if (!haveCut || mode != Mode::RECORDING) return {};
    RecordFile file;
    file.programVersion = RecordFile::runningVersion();
    file.resourceDigest = RecordFile::runningResourceDigest();
    // No repeat has to be added here, because passBegins wrote the pending one before it took the
    // cut.
    file.inputs = rawInputs(bestCut.bytes);
    file.readCount = bestCut.reads;
    file.passes = file.passLimit = bestCut.passes;
    file.outcome = bestCut.outcome;
    return file.encode();
}

// --- replaying --------------------------------------------------------------

void RunRecorder::startRecording() {
    // A second call must do nothing: taking off another level would upset the balance of the
    // Unrecorded scopes.
    if (started) return;
    started = true;
    --unrecordedDepth;
}

void RunRecorder::restartRecording() {
    // The assignment below resets the whole recorder, `started` included, so the two hooks are
    // saved across it and startRecording can run again.
    auto source = outcomeSource;
    auto timeHook = replayedTime;
    *this = RunRecorder();
    outcomeSource = source;
    replayedTime = timeHook;
    startRecording();
}

void RunRecorder::startReplay(RecordFile file) {
    // Gives the replay fresh counters and the same unrecordedDepth as a recording; only then is
    // the mode changed.
    restartRecording();
    replay = std::move(file);
    mode = Mode::REPLAYING;
}

void RunRecorder::abandonReplay() {
    if (mode == Mode::REPLAYING) end(false);
}

// True when the replay used up the inputs without a divergence and ended with the pass count and
// outcome of the trailer.
bool RunRecorder::matches() const {
    bool spent = at >= replay.inputs.size() && repeatsLeft == 0;
    return !wrongInput && spent && passCount == replay.passes && lastOutcome == replay.outcome;
}

bool RunRecorder::nextItem(DoorItem& item) {
    if (repeatsLeft > 0) {
        --repeatsLeft;
        item = current;
        return true;
    }
    if (at >= replay.inputs.size()) return false;
    DoorItem read;
    // The reader checked the whole stream; a failure here cannot happen,
    // and ends the replay if it does.
    if (!DoorItem::readFrom(replay.inputs.data(), replay.inputs.size(), at, read)) return false;
    if (read.tag == DoorTag::REPEAT) {
        // This call already hands out one of the repeats. After A, a REPEAT 2 returns A now and
        // leaves 1 for the next call, three in all. The count is at least 1, as decode checked, so
        // the subtraction cannot wrap.
        repeatsLeft = static_cast<uint64_t>(read.fields[0]) - 1;
        item = current;
        return true;
    }
    current = read;
    item = read;
    return true;
}

// Looks ahead without moving on. An item begins with its tag byte, and for a REPEAT the tag is
// that of the item nextItem would hand out again.
DoorTag RunRecorder::nextTag() const {
    if (repeatsLeft > 0) return current.tag;
    if (at >= replay.inputs.size()) return DoorTag::REPEAT; // nothing: no tag a caller waits for
    DoorTag tag = static_cast<DoorTag>(replay.inputs[at]);
    return tag == DoorTag::REPEAT ? current.tag : tag;
}

void RunRecorder::end(bool wrong, const char* why, DoorTag asked, DoorTag held) {
    // The first reason is kept, since later ones would merely follow from it. Inputs are numbered
    // from 1, hence the count of those already used plus one.
    if (wrong && !wrongInput && why) {
        divergenceText = "input " + std::to_string(replayedReads + 1) + ": " + why;
        if (asked != held)
            divergenceText += " (asked for item " + std::to_string(static_cast<int>(asked)) + ", the record holds " +
                (held == DoorTag::REPEAT ? std::string("nothing") : "item " + std::to_string(static_cast<int>(held))) + ")";
    }
    if (wrong) wrongInput = true;
    mode = Mode::OVER;
}

bool RunRecorder::take(DoorTag expected, DoorItem& item) {
    if (mode != Mode::REPLAYING) return false;
    if (!nextItem(item)) {
        // A record ends where a pass begins; anywhere else it was cut short.
        end(expected != DoorTag::PEEK, "the record ends in the middle of a pass", expected);
        return false;
    }
    if (item.tag != expected) {
        end(true, "the game asks for something else than the record holds", expected, item.tag);
        return false;
    }
    ++replayedReads;
    return true;
}

int64_t RunRecorder::neutral(DoorTag tag, int field) {
    // Once the record is spent the game is led to its end: time goes on so
    // that every wait and every count of seconds finishes, nothing is held,
    // nothing is found.
    switch (tag) {
    // Each question moves the clock 40 ms, from 1000 to 1040, and wraps as a 32-bit clock does.
    case DoorTag::TIME: return lastTime = static_cast<uint32_t>(lastTime + 40);
    case DoorTag::CALENDAR: return ++lastCalendar;
    case DoorTag::FOCUS: return 1;
    case DoorTag::WINDOW_CREATED: return 1;
    // A message is reported as waiting, so the game goes on to replayGet, which hands it the close
    // and then the quit.
    case DoorTag::PEEK: return 1;
    case DoorTag::KEY: return field == 0 ? -1 : 0;
    default: return 0;
    }
}

void RunRecorder::passBegins() {
    if (unrecordedDepth > 0) return;
    if (mode == Mode::OVER) return;
    GameOutcome now;
    bool alive = outcomeSource && outcomeSource(now);
    // When the source has nothing to tell, the last known outcome stays, so it outlasts the game
    // it came from.
    if (alive) lastOutcome = now;
    if (mode == Mode::REPLAYING) {
        // However long its inputs, a replay runs no more passes than its
        // header declares.
        if (passCount >= replay.passLimit) end(false);
        return;
    }
    if (alive) {
        // Cut once, on the pass where the game turns finished, and only for a strictly higher
        // score: a tie keeps the earlier record.
        if (now.gameFinished && !lastFinished && now.bestScore > bestCut.outcome.bestScore) {
            // The cut has to fall between whole items. Writing the repeat makes bytes and reads
            // agree; forgetting the last item makes the next one be stored in full. Otherwise A A,
            // cut, A would be stored as A, REPEAT 1, REPEAT 1, which decode refuses.
            flushRepeat();
            haveLastItem = false;
            bestCut = Cut{inputBytes, reads, passCount, now};
            haveCut = true;
        }
        lastFinished = now.gameFinished;
    }
}

// --- values -----------------------------------------------------------------

int64_t RunRecorder::value(DoorTag tag, int64_t live) {
    int64_t fields[1] = {live};
    values(tag, fields, 1);
    return fields[0];
}

// The first `arguments` fields are what the game asks with: a replay compares them with the record
// and does not overwrite them. The others are the answer and are filled in. While recording, the
// fields stay as they are.
void RunRecorder::values(DoorTag tag, int64_t* fields, int count, int arguments) {
    if (unrecordedDepth > 0) return;
    DoorItem item;
    item.tag = tag;
    if (mode == Mode::RECORDING) {
        for (int i = 0; i < count; ++i) item.fields[i] = fields[i];
        // A time is kept as the step from the time before: steps of a frame
        // repeat, where the times themselves never do.
        if (tag == DoorTag::TIME) {
            // 1016 and 1032 after 1000 both give a step of 16, so the second becomes a repeat. The
            // unsigned subtraction stays right when the clock wraps, and the signed cast keeps a
            // step backwards small.
            item.fields[0] = static_cast<int32_t>(static_cast<uint32_t>(fields[0]) - recordedTime);
            recordedTime = static_cast<uint32_t>(fields[0]);
        }
        put(item);
        return;
    }
    bool ok = take(tag, item);
    if (ok && tag == DoorTag::TIME) {
        // Adding up the steps, again modulo 32 bits, gives back the recorded time.
        recordedTime += static_cast<uint32_t>(item.fields[0]);
        item.fields[0] = recordedTime;
    }
    for (int i = 0; ok && i < arguments; ++i)
        if (item.fields[i] != fields[i]) {
            --replayedReads; // this input was not used after all
            end(true, "the game asks about another thing than the record answers", tag, tag);
            ok = false;
        }
    // take may have ended the replay just now; the game then gets neutral answers from this very
    // call on.
    for (int i = arguments; i < count; ++i) fields[i] = ok ? item.fields[i] : neutral(tag, i);
    if (!ok) return;
    if (tag == DoorTag::TIME) {
        lastTime = fields[0];
        if (replayedTime) replayedTime(static_cast<uint32_t>(fields[0]));
    }
    if (tag == DoorTag::CALENDAR) lastCalendar = fields[0];
}

std::string RunRecorder::text(DoorTag tag, const std::string& live) {
    if (unrecordedDepth > 0) return live;
    DoorItem item;
    item.tag = tag;
    if (mode == Mode::RECORDING) {
        item.text = live;
        put(item);
        return live;
    }
    return take(tag, item) ? item.text : std::string();
}

DoorItem RunRecorder::item(const DoorItem& live) {
    if (unrecordedDepth > 0) return live;
    if (mode == Mode::RECORDING) {
        put(live);
        return live;
    }
    DoorItem recorded;
    if (take(live.tag, recorded)) return recorded;
    // With no recorded answer the caller gets an item with nothing but its tag filled in.
    DoorItem empty;
    empty.tag = live.tag;
    return empty;
}

// --- the window -------------------------------------------------------------

intptr_t RunRecorder::windowCall(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Recorded before the procedure runs, so whatever the procedure asks for comes after it in the
    // stream, as performWindowCalls will meet it.
    if (recording()) {
        DoorItem item;
        item.tag = DoorTag::WINDOW_CALL;
        item.fields[0] = message;
        item.fields[1] = static_cast<int64_t>(wParam);
        item.fields[2] = lParam;
        put(item);
    }
    return windowProcedure ? windowProcedure(message, wParam, lParam) : 0;
}

void RunRecorder::performWindowCalls() {
    // Mode and tag are tested anew each round, because the procedure takes items of its own and
    // can bring the replay to its end.
    while (mode == Mode::REPLAYING && nextTag() == DoorTag::WINDOW_CALL) {
        DoorItem item;
        if (!take(DoorTag::WINDOW_CALL, item)) return;
        uint32_t message = static_cast<uint32_t>(item.fields[0]);
        // Noted before the procedure runs, so that nothing is sent to a destroyed window should
        // the replay end later.
        if (message == MSG_DESTROY) windowDestroyed = true;
        if (windowProcedure) windowProcedure(message, static_cast<uintptr_t>(item.fields[1]), static_cast<intptr_t>(item.fields[2]));
    }
}

void RunRecorder::recordWindowCreated(bool created) { value(DoorTag::WINDOW_CREATED, created); }

bool RunRecorder::replayWindowCreated() {
    // Calls made while the window was being created stand in the record before the item that says
    // it was.
    performWindowCalls();
    return value(DoorTag::WINDOW_CREATED, 1) != 0;
}

bool RunRecorder::windowReady() {
    if (replaying()) return replayWindowCreated();
    windowCall(MSG_CREATE, 0, 0);
    recordWindowCreated(true);
    return true;
}

void RunRecorder::recordPeek(bool waiting) {
    if (!recording()) return;
    value(DoorTag::PEEK, waiting);
    ++passCount;
}

bool RunRecorder::replayPeek() {
    performWindowCalls();
    bool waiting = value(DoorTag::PEEK, 1) != 0;
    // The peek that finds the record spent is no recorded pass and is not counted; otherwise
    // matches would see one pass too many.
    if (mode == Mode::REPLAYING) ++passCount;
    return waiting;
}

void RunRecorder::recordGet(int result, const Message& message) {
    if (!recording()) return;
    if (result == 0) quitWaiting = false;
    int64_t fields[4] = {result, message.id, static_cast<int64_t>(message.wParam), message.lParam};
    values(DoorTag::GET, fields, 4);
}

int RunRecorder::replayGet(Message& message) {
    int64_t fields[4] = {};
    values(DoorTag::GET, fields, 4);
    // Tested after values, since this same call may have been the one that ended the replay.
    if (mode == Mode::OVER) {
        // The game is asked to close as its window's close box asks, and
        // then told to quit.
        if (quitWaiting || closeSent) {
            message = Message{MSG_QUIT, static_cast<uintptr_t>(quitWaiting ? quitCode : 0), 0};
            quitWaiting = false;
            return 0;
        }
        closeSent = true;
        message = Message{MSG_CLOSE, 0, 0};
        return 1;
    }
    message = Message{static_cast<uint32_t>(fields[1]), static_cast<uintptr_t>(fields[2]), static_cast<intptr_t>(fields[3])};
    if (fields[0] == 0) quitWaiting = false;
    return static_cast<int>(fields[0]);
}

int RunRecorder::recordedGet(Message& message, int (*live)(Message& message)) {
    if (replaying()) return replayGet(message);
    const int result = live(message);
    recordGet(result, message);
    return result;
}

bool RunRecorder::recordedSoundStatus(int32_t handle, bool (*live)(int32_t buffer, uint32_t& status), uint32_t& status) {
    uint32_t liveStatus = 0;
    int64_t fields[2] = {live(liveSound(handle), liveStatus), liveStatus};
    values(DoorTag::SOUND_STATUS, fields, 2);
    if (!fields[0]) return false;
    status = static_cast<uint32_t>(fields[1]);
    return true;
}

void RunRecorder::recordDispatchDone() {
    if (!recording()) return;
    DoorItem item;
    item.tag = DoorTag::DISPATCH_DONE;
    put(item);
}

// In a replay the message is not passed on: the window calls its dispatch led to are in the
// record, and performWindowCalls makes them up to DISPATCH_DONE. Once the replay is over there are
// none left, so the message goes straight to the procedure while the window exists.
intptr_t RunRecorder::replayDispatch(const Message& message) {
    if (mode == Mode::OVER) {
        if (windowDestroyed || !windowProcedure) return 0;
        return windowProcedure(message.id, message.wParam, message.lParam);
    }
    performWindowCalls();
    DoorItem item;
    take(DoorTag::DISPATCH_DONE, item);
    return 0;
}

void RunRecorder::recordDefaultDone() {
    if (!recording()) return;
    DoorItem item;
    item.tag = DoorTag::DEFAULT_DONE;
    put(item);
}

void RunRecorder::replayDefault(uint32_t message) {
    if (mode == Mode::OVER) {
        // After the replay the default answer to a close is played here: the window is destroyed,
        // and the flag sees that this happens once.
        if (message == MSG_CLOSE && !windowDestroyed) {
            windowDestroyed = true;
            if (windowProcedure) windowProcedure(MSG_DESTROY, 0, 0);
        }
        return;
    }
    performWindowCalls();
    DoorItem item;
    take(DoorTag::DEFAULT_DONE, item);
}

void RunRecorder::quitPosted(int exitCode) {
    quitWaiting = true;
    quitCode = exitCode;
}

// --- dialogs ----------------------------------------------------------------

void RunRecorder::dialogBegins(int templateId) {
    int64_t fields[1] = {templateId};
    // The template is an argument, so a replay that opens a different dialog from the recorded one
    // ends as diverged.
    values(DoorTag::DIALOG_BEGIN, fields, 1, 1);
}

intptr_t RunRecorder::dialogCall(DialogProcedure procedure, Dialog* dialog, const DialogCall& call) {
    if (recording()) {
        // Only a button's call says when it came: the idle calls repeat and
        // stay small that way.
        int64_t fields[4] = {call.message, static_cast<int64_t>(call.wParam), call.lParam, call.message == DLG_COMMAND ? call.atMs : 0};
        values(DoorTag::DIALOG_CALL, fields, 4);
    }
    return procedure ? procedure(dialog, call.message, call.wParam, call.lParam) : 0;
}

bool RunRecorder::nextDialogCall(DialogCalls& calls, int fallbackButton, DialogCall& call) {
    if (mode == Mode::REPLAYING && nextTag() == DoorTag::DIALOG_CALL) {
        DoorItem item;
        take(DoorTag::DIALOG_CALL, item);
        // No dialog message carries more than its wParam: whatever a record
        // says of lParam, the procedure gets 0, as it did live.
        call = DialogCall{static_cast<uint32_t>(item.fields[0]), static_cast<uintptr_t>(item.fields[1]), 0, static_cast<uint32_t>(item.fields[3])};
        // Remembered in case the replay ends inside this dialog: the made-up calls below then do
        // not initialise it a second time.
        if (call.message == DLG_INITDIALOG) calls.initialised = true;
        return true;
    }
    if (mode == Mode::REPLAYING) return false; // the record's DIALOG_END comes next
    if (!calls.initialised) {
        calls.initialised = true;
        call = DialogCall{DLG_INITDIALOG, 0, 0, 0};
        return true;
    }
    // After the initialisation one press of the fallback button is made up, and after that there
    // are no more calls, so the dialog's loop can finish.
    if (!calls.answered) {
        calls.answered = true;
        call = DialogCall{DLG_COMMAND, static_cast<uintptr_t>(fallbackButton), 0, 0};
        return true;
    }
    return false;
}

intptr_t RunRecorder::dialogEnds(intptr_t result) { return static_cast<intptr_t>(value(DoorTag::DIALOG_END, result)); }

std::string RunRecorder::dialogText(const std::string& live, bool secret) {
    if (recording()) {
        DoorItem item;
        item.tag = DoorTag::DIALOG_TEXT;
        // A secret is recorded as stars, as many as utf8Length counts, while the game still
        // receives the real text. A replay gets the stars.
        item.text = secret ? std::string(utf8Length(live), '*') : live;
        put(item);
        return live;
    }
    return text(DoorTag::DIALOG_TEXT, live);
}

uint32_t RunRecorder::messageBoxShown(uint32_t atMs) { return static_cast<uint32_t>(value(DoorTag::MESSAGE_BOX, atMs)); }

// --- sound ------------------------------------------------------------------

int32_t RunRecorder::soundHandle(DoorTag tag, int32_t live) {
    // Just whether a handle was made is recorded, not its number, which may differ from run to
    // run.
    bool made = value(tag, live != 0) != 0;
    if (!replaying()) return live;
    if (!made) return 0; // a buffer the backend made is simply never used
    // The record says the sound was made but this machine made none: the game gets a negative
    // number, a new one each time, that no backend handle can equal.
    return live != 0 ? live : --standIns;
}

int32_t RunRecorder::liveSound(int32_t handle) const {
    // The backends number their handles from 1 up.
    return replaying() && handle < 0 ? 0 : handle;
}

} // namespace platform
