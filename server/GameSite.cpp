/*
 * Turns a requested name into bytes and a content type from one folder. typeOf is the gate: file
 * builds no path until it has returned a type, so a name it refuses never reaches the disk.
 * present goes through file too, and so reads the whole page on each call.
 */
#include "server/GameSite.h"

#include <fstream>
#include <iterator>

namespace {

constexpr size_t MAX_FILE_BYTES = 64u << 20;

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

GameSite::GameSite(std::string folder) : root(std::move(folder)) {}

bool GameSite::present() const {
    std::string body, type;
    return !root.empty() && file("", body, type);
}

std::string GameSite::typeOf(const std::string& name) {
    // Letters, digits, "-", "_" and dots that never start the name: no
    // folders, no "..", nothing hidden.
    if (name.empty() || name.size() > 64 || name[0] == '.') return {};
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!plain) return {};
    }
    // Suffixes match in lower case only: "app.js" gets a type, "app.JS" and "app.js.map" get none
    // and are refused.
    if (endsWith(name, ".html")) return "text/html; charset=utf-8";
    if (endsWith(name, ".js")) return "text/javascript; charset=utf-8";
    if (endsWith(name, ".wasm")) return "application/wasm";
    if (endsWith(name, ".css")) return "text/css; charset=utf-8";
    if (endsWith(name, ".png")) return "image/png";
    return {};
}

bool GameSite::file(const std::string& name, std::string& body, std::string& contentType) const {
    std::string served = name.empty() ? "index.html" : name;
    contentType = typeOf(served);
    if (root.empty() || contentType.empty()) return false;
    std::ifstream in(root + "/" + served, std::ios::binary);
    if (!in) return false;
    body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The limit is tested after reading, so body can be filled although the result is false; use
    // it only on true.
    return !in.bad() && body.size() <= MAX_FILE_BYTES;
}
