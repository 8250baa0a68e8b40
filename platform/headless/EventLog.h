// The headless program reports what the game asks of the platform (sounds,
// pages, dialogs, message boxes, settings writes) as JSON events on its
// standard output, one object per line, each stamped with the current pass
// of the main loop.
#pragma once
#include <functional>
#include <string>

namespace headless {

// Writes {"event": "<name>", "pass": N<, members>} and a line end, then
// flushes. `members` are further JSON members, already encoded, without the
// leading comma (e.g. "\"id\": 290, \"action\": \"play\""); may be empty.
void emitEvent(const std::string& name, const std::string& members);

// The pass stamped on events; the runner keeps it current.
extern int eventPass;

// Where event lines go instead of standard output (tests capture them);
// empty: standard output, flushed after every line.
extern std::function<void(const std::string& line)> eventSink;

// A JSON string literal for `text` (UTF-8 in, quotes and escapes added).
std::string jsonString(const std::string& text);

} // namespace headless
