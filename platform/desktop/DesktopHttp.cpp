// The game's HTTP library in the window program: libcurl, opened by name
// the first time a score is submitted.
#include "platform/Http.h"
#include "platform/common/CurlHttp.h"
#include "platform/common/RecordedHttp.h"
#include "platform/common/RunRecorder.h"

namespace platform {

HttpLibrary* loadHttpLibrary(const std::string&) {
    return recordedHttpLibrary(runRecorder().replaying() ? nullptr : loadCurlHttpLibrary());
}

bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    bool live = !runRecorder().replaying() && resolveCurlHttpFunction(library, name, functions);
    return recordedHttpFunction(name, functions, live);
}

} // namespace platform
