/*
 * Turns script text into words, numbers, key codes and dialog actions. splitScriptLine resolves
 * quotes, escapes and comments, and the parsers then work on the finished words, with parseNumber
 * doing the digits for the others. Failure is a false return: the number parsers leave their
 * result untouched, while the two functions that fill a list may leave it partly filled.
 */
#include "platform/headless/Script.h"

#include <algorithm>

#include <cctype>

#include "platform/Keyboard.h"

namespace headless {

bool splitScriptLine(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        // The cast matters because isspace is undefined for negative values, which a plain char
        // above 127 can have.
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        if (c == '#') break;
        std::string word;
        // A quote opens a text only at the start of a word: a"b is one plain word, while "a"b
        // gives two. An empty pair of quotes yields an empty word.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash at the very end of the line has nothing to escape and is kept, but
                // the text is then unclosed and the line fails.
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    switch (e) {
                    case 'n': word += '\n'; break;
                    case 'r': word += '\r'; break;
                    case 't': word += '\t'; break;
                    default: word += e; break;
                    }
                    continue;
                }
                word += d;
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#') word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

bool parseNumber(const std::string& word, int64_t& value) {
    // Ten digits at most keep v below 10000000000, so the sum cannot overflow 64 bits. Leading
    // zeros count towards the limit.
    if (word.empty() || word.size() > 10) return false;
    int64_t v = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

bool parsePassNumber(const std::string& word, int64_t& pass, std::string& error) {
    bool digits = !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) {
        error = "a line starts with its pass number";
        return false;
    }
    // Leading zeros say nothing; the digits after them must still fit.
    std::string significant = word.substr(std::min(word.find_first_not_of('0'), word.size() - 1));
    // The word 0007 has become 7 here. In 000 no other digit is found, so min picks the last
    // index, 2, and one 0 remains.
    int64_t value = 0;
    if (!parseNumber(significant, value) || value > LAST_PASS) {
        error = "pass " + word + " is beyond the last pass the runner can count to (" + std::to_string(LAST_PASS) + ")";
        return false;
    }
    pass = value;
    return true;
}

bool parseKeyName(const std::string& name, int& virtualKey) {
    static const struct {
        const char* name;
        int code;
    } KEYS[] = {
        {"F1", platform::VKEY_F1},
        {"LEFT", platform::VKEY_LEFT},
        {"UP", platform::VKEY_UP},
        {"RIGHT", platform::VKEY_RIGHT},
        {"DOWN", platform::VKEY_DOWN},
        {"SPACE", platform::VKEY_SPACE},
        {"RETURN", platform::VKEY_RETURN},
    };
    std::string upper;
    for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& key : KEYS) {
        if (upper == key.name) {
            virtualKey = key.code;
            return true;
        }
    }
    // Anything not in the table must be a decimal code from 0 to 255.
    int64_t code = 0;
    if (!parseNumber(name, code) || code > 255) return false;
    virtualKey = static_cast<int>(code);
    return true;
}

bool parseDialogActions(const std::vector<std::string>& words, size_t first, std::vector<DialogAction>& actions, std::string& error) {
    actions.clear();
    size_t i = first;
    while (i < words.size()) {
        const std::string& verb = words[i++];
        DialogAction action;
        int64_t id = 0;
        if (verb == "set" || verb == "press") {
            if (i >= words.size() || !parseNumber(words[i], id)) {
                error = verb + " needs a control id";
                return false;
            }
            ++i;
            action.kind = verb == "set" ? DialogAction::SET : DialogAction::PRESS;
            action.controlId = static_cast<int>(id);
            if (action.kind == DialogAction::SET) {
                if (i >= words.size()) {
                    error = "set needs a text";
                    return false;
                }
                // The next word is the text whatever it says, so "set 5 press" sets the text
                // "press" and presses nothing.
                action.text = words[i++];
            }
        } else if (verb == "escape") {
            action.kind = DialogAction::ESCAPE;
        } else if (verb == "closebox") {
            action.kind = DialogAction::CLOSEBOX;
        } else {
            error = "unknown dialog action '" + verb + "'";
            return false;
        }
        actions.push_back(action);
    }
    return true;
}

} // namespace headless
