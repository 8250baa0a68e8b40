// The headless program reports what the game asks of the platform (sounds,
// pages, dialogs, message boxes, settings writes) as JSON events on its
// standard output, one object per line, each stamped with the current pass
// of the main loop.
#pragma once
#include <functional>
#include <string>

#include "platform/JsonWriter.h"

namespace headless {

// Starts the line of an event, {"event": "<name>", "pass": N; the caller
// adds its members and emits it.
platform::JsonWriter startEvent(const std::string& name);
// Closes the event's object and writes it and a line end, then flushes.
void emitEvent(platform::JsonWriter& event);

// The pass stamped on events; the runner keeps it current.
extern int eventPass;

// Where event lines go instead of standard output (tests capture them);
// empty: standard output, flushed after every line.
extern std::function<void(const std::string& line)> eventSink;

} // namespace headless
