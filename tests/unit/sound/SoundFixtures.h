// Small WAVE images built chunk by chunk, and a capture of the headless
// program's sound events.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/EventLog.h"

using Bytes = std::vector<uint8_t>;

inline void appendU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A chunk with its header; `declared` overrides the size field.
struct Chunk {
    std::string tag;
    Bytes body;
    int64_t declared = -1;
};

// PCM, one channel, 8000 per second, 8 bits: the body of the game's
// "fmt " chunks, cut or padded to `size` bytes.
inline Bytes pcmFormat(size_t size = 16) {
    Bytes f = {1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0};
    f.resize(size, 0);
    return f;
}

// "RIFF", size, "WAVE" and the chunks, each padded to an even length.
// `riffSize` < 0: the size of what follows, as it should be.
inline Bytes waveImage(const std::vector<Chunk>& chunks, int64_t riffSize = -1) {
    Bytes body = {'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.tag.begin(), c.tag.end());
        appendU32(body, static_cast<uint32_t>(c.declared >= 0 ? c.declared : static_cast<int64_t>(c.body.size())));
        body.insert(body.end(), c.body.begin(), c.body.end());
        if (c.body.size() % 2) body.push_back(0);
    }
    Bytes image = {'R', 'I', 'F', 'F'};
    appendU32(image, static_cast<uint32_t>(riffSize >= 0 ? riffSize : static_cast<int64_t>(body.size())));
    image.insert(image.end(), body.begin(), body.end());
    return image;
}

// Collects every event line while it lives.
struct EventCapture {
    EventCapture() {
        headless::eventSink = [this](const std::string& line) { lines.push_back(line); };
    }
    ~EventCapture() { headless::eventSink = nullptr; }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
};

inline std::string soundEvent(int id, const char* action, const char* voice) {
    return "{\"event\": \"sound\", \"pass\": 0, \"id\": " + std::to_string(id) + ", \"action\": \"" + action +
        "\", \"voice\": \"" + voice + "\"}";
}
