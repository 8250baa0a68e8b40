#include "platform/headless/HeadlessHttp.h"

#include "platform/Http.h"
#include "platform/common/CurlHttp.h"
#include "platform/common/RecordedHttp.h"
#include "platform/common/RunRecorder.h"
#include "platform/headless/HeadlessOptions.h"

namespace headless {

std::string httpMissingFunction;

} // namespace headless

namespace platform {

HttpLibrary* loadHttpLibrary(const std::string&) {
    bool live = !headless::httpMissing && !runRecorder().replaying();
    return recordedHttpLibrary(live ? loadCurlHttpLibrary() : nullptr);
}

bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    bool live = !runRecorder().replaying() && !(name && headless::httpMissingFunction == name) && resolveCurlHttpFunction(library, name, functions);
    return recordedHttpFunction(name, functions, live);
}

} // namespace platform
