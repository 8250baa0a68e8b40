// The record reader over any bytes: it never crashes; a record it accepts
// encodes back to the same bytes, and replaying it through the door, with
// whatever the game might ask, never reads past its inputs.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/common/RecordFile.h"
#include "platform/common/RunRecorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::RecordFile file;
    std::string error;
    if (!platform::RecordFile::decode(data, size, file, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::vector<uint8_t> again = file.encode();
    platform::RecordFile reread;
    if (!platform::RecordFile::decode(again.data(), again.size(), reread, error) || reread.inputs != file.inputs ||
        reread.passes != file.passes || !(reread.outcome == file.outcome))
        std::abort();

    // A game of our own that asks the door a little of everything.
    platform::RunRecorder recorder;
    recorder.startReplay(std::move(file));
    for (int pass = 0; pass < 5000 && !recorder.replayOver(); ++pass) {
        recorder.passBegins();
        recorder.value(platform::DoorTag::TIME, 0);
        int64_t key[2] = {0x70, 0};
        recorder.values(platform::DoorTag::KEY, key, 2, 1);
        if (recorder.replayPeek()) {
            platform::Message message;
            if (recorder.replayGet(message) != 1) break;
            recorder.replayDispatch(message);
        }
        recorder.dialogBegins(129);
        platform::RunRecorder::DialogCalls calls;
        platform::RunRecorder::DialogCall call;
        for (int i = 0; i < 100 && recorder.nextDialogCall(calls, 1, call); ++i) recorder.dialogText("", false);
        recorder.dialogEnds(0);
    }
    return 0;
}
