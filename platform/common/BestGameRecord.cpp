// The record of the best game, for the score submission: the recorder
// keeps it for both programs.
#include "platform/Record.h"
#include "platform/common/RunRecorder.h"

namespace platform {

std::vector<uint8_t> bestGameRecord() { return runRecorder().bestGameRecord(); }

} // namespace platform
