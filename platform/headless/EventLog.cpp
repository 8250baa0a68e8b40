/*
 * Opens an event's JSON object in one function and closes it in another, so callers add members
 * only between the two.
 */
#include "platform/headless/EventLog.h"

#include <cstdio>

namespace headless {

int eventPass = 0;
std::function<void(const std::string&)> eventSink;

platform::JsonWriter startEvent(const std::string& name) {
    platform::JsonWriter event;
    event.open(nullptr, '{').string("event", name).number("pass", eventPass);
    return event;
}

void emitEvent(platform::JsonWriter& event) {
    event.close('}');
    // A sink gets the bare object, without the line end that standard output receives.
    if (eventSink) {
        eventSink(event.text);
        return;
    }
    std::fputs(event.text.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace headless
