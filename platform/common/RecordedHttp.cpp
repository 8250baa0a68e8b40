#include "platform/common/RecordedHttp.h"

#include "platform/common/RunRecorder.h"

namespace platform {

HttpResult recordedHttpExchange(const HttpRequest& request, HttpResult (*live)(const HttpRequest& request)) {
    RunRecorder& recorder = runRecorder();
    DoorItem item;
    item.tag = DoorTag::HTTP_EXCHANGE;
    HttpResult result;
    if (!recorder.replaying()) {
        result = live(request);
        // The three texts one after the other, their lengths in the values.
        item.fields[0] = static_cast<int64_t>(result.outcome);
        item.fields[1] = result.status;
        item.fields[2] = static_cast<int64_t>(result.missingPart.size());
        item.fields[3] = static_cast<int64_t>(result.failureText.size());
        item.text = result.missingPart + result.failureText + result.body;
        recorder.item(item);
        return result;
    }
    DoorItem answer = recorder.item(item);
    uint64_t missing = static_cast<uint64_t>(answer.fields[2]), failure = static_cast<uint64_t>(answer.fields[3]);
    if (answer.fields[0] < 0 || answer.fields[0] > static_cast<int64_t>(HttpOutcome::REPLY) || missing > answer.text.size() ||
        failure > answer.text.size() - missing || recorder.replayOver()) {
        // A spent or nonsensical record: the exchange failed, nothing more.
        result.outcome = HttpOutcome::FAILED;
        result.failureText = "the record holds no reply here";
        return result;
    }
    result.outcome = static_cast<HttpOutcome>(answer.fields[0]);
    result.status = static_cast<int>(answer.fields[1]);
    result.missingPart = answer.text.substr(0, missing);
    result.failureText = answer.text.substr(missing, failure);
    // No more of a recorded body than the game would have kept of a live one.
    result.body = answer.text.substr(missing + failure, request.maxReplyBytes);
    return result;
}

} // namespace platform
