#include "platform/headless/EventLog.h"

#include <cstdio>

namespace headless {

int eventPass = 0;
std::function<void(const std::string&)> eventSink;

void emitEvent(const std::string& name, const std::string& members) {
    std::string line = "{\"event\": " + jsonString(name) + ", \"pass\": " + std::to_string(eventPass);
    if (!members.empty()) line += ", " + members;
    line += "}";
    if (eventSink) {
        eventSink(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace headless
