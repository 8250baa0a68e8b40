// The HTTP library through the door. Each backend's loadHttpLibrary and
// resolveHttpFunction hand their live results through here: live, the
// seven calls are wrapped so that every result, handle and reply byte is
// recorded as it returns; in a replay the same wrappers answer from the
// record, and nothing goes on the network.
#pragma once
#include "platform/Http.h"

namespace platform {

// `live`: the backend's own library, or null; while replaying the backend
// passes null and does not load anything.
HttpLibrary* recordedHttpLibrary(HttpLibrary* live);
// `live`: whether the backend resolved `name` into `functions`.
bool recordedHttpFunction(const char* name, HttpFunctions& functions, bool live);

} // namespace platform
