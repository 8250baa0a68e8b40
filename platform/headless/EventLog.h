// The headless program reports what the game asks of the platform (sounds,
// pages, dialogs, message boxes, settings writes) as JSON events on its
// standard output, one object per line, each stamped with the current pass
// of the main loop.
#pragma once
#include <string>

namespace headless {

// Writes {"event": "<name>", "pass": N<, members>} and a line end, then
// flushes. `members` are further JSON members, already encoded, without the
// leading comma (e.g. "\"id\": 290, \"action\": \"play\""); may be empty.
void emitEvent(const std::string& name, const std::string& members);

// A JSON string literal for `text` (UTF-8 in, quotes and escapes added).
std::string jsonString(const std::string& text);

} // namespace headless
