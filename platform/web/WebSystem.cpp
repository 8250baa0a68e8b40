// What a page can say of the machine. The program's own file is the .wasm
// the page was started from: the page keeps its bytes and puts them where
// the game measures them for a submission.
#include <emscripten.h>

#include "platform/System.h"
#include "platform/common/RunRecorder.h"

namespace {

constexpr const char* PROGRAM_FILE = "/didavav.wasm";

// clang-format off
EM_JS(int, web_store_program_file, (const char* path), {
    var bytes = didavavWeb.wasmBytes;
    if (!bytes) return 0;
    try {
        FS.writeFile(UTF8ToString(path), bytes);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, web_processor_count, (), {
    return (typeof navigator !== "undefined" && navigator.hardwareConcurrency) || 1;
});
// clang-format on

} // namespace

namespace platform {

void raiseProcessPriority() {}

std::string ownFileName() {
    static bool stored = web_store_program_file(PROGRAM_FILE) != 0;
    return stored ? PROGRAM_FILE : std::string();
}

// A page cannot tell which processor runs it.
uint32_t processorType() { return static_cast<uint32_t>(runRecorder().value(DoorTag::PROCESSOR, 0)); }

uint32_t processorCount() {
    int count = web_processor_count();
    return static_cast<uint32_t>(runRecorder().value(DoorTag::PROCESSOR, count > 0 ? count : 1));
}

} // namespace platform
