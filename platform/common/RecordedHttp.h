// The HTTP exchange through the door. Each backend's httpExchange hands its
// live exchange through here: live, the result is recorded as it returns;
// in a replay the record's result comes back and nothing goes on the
// network.
#pragma once
#include "platform/Http.h"

namespace platform {

// `live` runs the backend's own exchange; it is not called in a replay.
HttpResult recordedHttpExchange(const HttpRequest& request, HttpResult (*live)(const HttpRequest& request));

} // namespace platform
