/*
 * Turns the script text into a list of typed resources in one pass. The tokenizer first splits the
 * whole text into words, quoted texts and braces; Compiler then walks the tokens by recursive
 * descent, moving one shared position forward. Each statement reads its source files or nested
 * block, hands the result to an encoder and appends the bytes through add. The first failure
 * stores a message and travels back up as false, which ends the compilation.
 */
#include "tools/rescomp/ResourceScript.h"

#include "tools/rescomp/PaletteBitmap.h"
#include "tools/rescomp/PngReader.h"
#include "tools/rescomp/RleEncoder.h"
#include "tools/rescomp/TemplateEncoder.h"

#include <fstream>
#include <set>
#include <sstream>

namespace {

// IMAGE and IMAGESET both become TYPE_RCDATA, so they share one set of ids.
enum : uint16_t { TYPE_CURSOR = 1,
    TYPE_BITMAP = 2,
    TYPE_MENU = 4,
    TYPE_DIALOG = 5,
    TYPE_RCDATA = 10,
    TYPE_WAVE = 0x100 };

// `quoted` keeps a text such as "}" or "FONT" from being taken for a brace or keyword. `line` is
// kept for error messages.
struct Token {
    std::string text;
    bool quoted = false;
    int line = 0;
};

bool tokenize(const std::string& source, std::vector<Token>& tokens, std::string& error) {
    int line = 1;
    size_t i = 0;
    while (i < source.size()) {
        char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            while (i < source.size() && source[i] != '\n') ++i;
        } else if (c == '"') {
            Token t{"", true, line};
            ++i;
            while (i < source.size() && source[i] != '"') {
                // The backslash is dropped and the next character is taken as it stands: \" gives
                // a quote, and \n gives the letter n, not a line break.
                if (source[i] == '\\' && i + 1 < source.size()) ++i;
                // Tested after the backslash step, so an escaped line break is refused too.
                if (source[i] == '\n') {
                    error = std::to_string(line) + ": text runs past the end of the line";
                    return false;
                }
                t.text += source[i++];
            }
            if (i >= source.size()) {
                error = std::to_string(line) + ": unterminated text";
                return false;
            }
            ++i;
            tokens.push_back(t);
        } else if (c == '{' || c == '}') {
            tokens.push_back(Token{std::string(1, c), false, line});
            ++i;
        } else {
            Token t{"", false, line};
            // A word ends at white space, a brace or a quote, but not at '#'. So art#1.png stays
            // one word, and a comment starts only where a new token could.
            while (i < source.size() && !std::isspace(static_cast<unsigned char>(source[i])) && source[i] != '{' &&
                source[i] != '}' && source[i] != '"')
                t.text += source[i++];
            tokens.push_back(t);
        }
    }
    return true;
}

// The parsing helpers share one convention: on success they step past what they read, on failure
// they set `error` through fail and return false. Callers can therefore chain them with || and
// just return false.
class Compiler {
public:
    Compiler(std::string scriptPath, std::vector<Token> scriptTokens, std::string scriptDir)
        : path(std::move(scriptPath)), tokens(std::move(scriptTokens)), baseDir(std::move(scriptDir)) {}

    // Filled by namedNumber in script order and moved out by compileResourceScript after a
    // successful run.
    std::vector<NamedId> names;

    bool run(std::vector<CompiledResource>& out) {
        while (position < tokens.size()) {
            if (!statement(out)) return false;
        }
        return true;
    }

    std::string error;

private:
    std::string path;
    std::vector<Token> tokens;
    std::string baseDir;
    size_t position = 0;
    // The type and id pairs added so far, used by add to refuse duplicates.
    std::set<std::pair<uint16_t, int>> seen;

    // Takes the line from the token at `position`, or from the last token when the script has
    // ended. That is why some callers step back one token before failing. Returning false lets
    // them write `return fail(...)`.
    bool fail(const std::string& what) {
        int line = position < tokens.size() ? tokens[position].line : (tokens.empty() ? 0 : tokens.back().line);
        error = path + ":" + std::to_string(line) + ": " + what;
        return false;
    }
    bool atEnd() const { return position >= tokens.size(); }
    bool peekIs(const char* word) const {
        return !atEnd() && !tokens[position].quoted && tokens[position].text == word;
    }
    bool expect(const char* word) {
        if (!peekIs(word)) return fail(std::string("expected ") + word);
        ++position;
        return true;
    }
    bool word(std::string& out) {
        if (atEnd() || tokens[position].quoted) return fail("expected a word");
        out = tokens[position++].text;
        return true;
    }
    bool text(std::string& out) {
        if (atEnd() || !tokens[position].quoted) return fail("expected a text in double quotes");
        out = tokens[position++].text;
        return true;
    }
    // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so 010 is 8. The range
    // admits both signed and unsigned 16-bit values, from -32768 to 65535. The `used` test refuses
    // trailing characters, as in 12px.
    bool number(int& out) {
        std::string w;
        if (!word(w)) return false;
        try {
            size_t used = 0;
            long v = std::stol(w, &used, 0);
            if (used != w.size() || v < -32768 || v > 65535) return fail("bad number " + w);
            out = static_cast<int>(v);
        } catch (...) {
            // word has already moved past the token, so step back to report its line.
            --position;
            return fail("expected a number, found " + w);
        }
        return true;
    }
    // A NAME_LIKE_THIS word before an id.
    void optionalName(std::string& out) {
        out.clear();
        if (atEnd() || tokens[position].quoted) return;
        const std::string& w = tokens[position].text;
        // A digit or minus sign cannot start a name, so a plain id is left for number. A word that
        // fails these tests is not consumed either, and number then reports it.
        if (w.empty() || !(std::isupper(static_cast<unsigned char>(w[0])) || w[0] == '_')) return;
        for (char c : w)
            if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_') return;
        out = w;
        ++position;
    }
    // Reads an id with an optional name before it. Repeating a name with the same id is accepted,
    // so several dialogs can each use one name for the same control id. A different id for a known
    // name is an error, reported at the number just read.
    bool namedNumber(int& out) {
        std::string name;
        optionalName(name);
        if (!number(out)) return false;
        if (name.empty()) return true;
        for (const NamedId& known : names) {
            if (known.name != name) continue;
            if (known.id == out) return true;
            --position;
            return fail(name + " is " + std::to_string(known.id) + " already");
        }
        names.push_back(NamedId{name, out});
        return true;
    }
    std::string file(const std::string& name) const { return baseDir + "/" + name; }

    // The same id may appear under two types, for instance a WAVE 300 and a MENU 300, but not
    // twice under one.
    bool add(std::vector<CompiledResource>& out, uint16_t type, int id, const std::string& source, std::vector<uint8_t> bytes) {
        if (!seen.insert({type, id}).second) return fail("resource " + std::to_string(id) + " of this type is listed twice");
        out.push_back(CompiledResource{type, id, source, std::move(bytes)});
        return true;
    }

    bool picture(const std::string& name, std::vector<uint8_t>& record) {
        IndexedPicture pic;
        std::string why;
        if (!readIndexedPng(file(name), pic, why)) return fail(why);
        record = encodeImageRecord(pic.width, pic.height, pic.indices);
        return true;
    }

    // Every statement starts with a kind, an optional name and an id; the rest depends on the
    // kind. The id is read before the kind is checked.
    bool statement(std::vector<CompiledResource>& out) {
        std::string kind;
        int id = 0;
        if (!word(kind) || !namedNumber(id)) return false;
        if (kind == "IMAGESET") {
            if (!expect("{")) return false;
            std::vector<std::vector<uint8_t>> records;
            // At the end of the tokens peekIs is false and word fails, so a missing brace gives an
            // error, not an endless loop.
            while (!peekIs("}")) {
                std::string name;
                if (!word(name)) return false;
                std::vector<uint8_t> record;
                if (!picture(name, record)) return false;
                records.push_back(std::move(record));
            }
            ++position;
            return add(out, TYPE_RCDATA, id, "image set", packImageSet(records));
        }
        if (kind == "IMAGE") {
            std::string name;
            std::vector<uint8_t> record;
            if (!word(name) || !picture(name, record)) return false;
            return add(out, TYPE_RCDATA, id, name, std::move(record));
        }
        if (kind == "PALETTE") {
            std::string name, why;
            std::array<PaletteRgb, 256> colours;
            if (!word(name)) return false;
            if (!readGimpPalette(file(name), colours, why)) return fail(why);
            return add(out, TYPE_BITMAP, id, name, makePaletteBitmap(colours));
        }
        if (kind == "WAVE") {
            std::string name;
            if (!word(name)) return false;
            std::ifstream in(file(name), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that could not be opened leaves the stream failed without reaching its end.
            if (!in.good() && !in.eof()) return fail("cannot read " + name);
            // A RIFF file starts with its tag, a 4-byte length and the form type at offset 8,
            // hence the minimum of 12 bytes. The rest is stored unread.
            if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
                std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
                return fail(name + " is not a RIFF WAVE file");
            return add(out, TYPE_WAVE, id, name, std::move(bytes));
        }
        if (kind == "CURSOR") {
            std::string name, hotName, why;
            if (!word(name) || !word(hotName)) return false;
            RgbaPicture pic;
            if (!readRgbaPng(file(name), pic, why)) return fail(why);
            std::ifstream hot(file(hotName));
            int hx = -1, hy = -1;
            // The hot spot must name a pixel of the picture: with a width of 32, X may be 0 to 31.
            // The second file holds just the two numbers.
            if (!(hot >> hx >> hy) || hx < 0 || hy < 0 || hx >= pic.width || hy >= pic.height)
                return fail(hotName + ": expected the hot spot as \"X Y\" inside the cursor");
            return add(out, TYPE_CURSOR, id, name, encodeCursor(pic.width, pic.height, hx, hy, pic.rgba));
        }
        if (kind == "MENU") {
            std::vector<MenuEntry> items;
            if (!expect("{") || !menuItems(items)) return false;
            return add(out, TYPE_MENU, id, "menu", encodeMenu(items));
        }
        if (kind == "DIALOG") return dialog(out, id);
        --position;
        return fail("unknown resource kind " + kind);
    }

    // After the opening brace; consumes the closing one.
    bool menuItems(std::vector<MenuEntry>& items) {
        // A POPUP consumes its opening brace and calls this method again for its own entries. That
        // inner call consumes the matching closing brace, so nesting may go to any depth the stack
        // allows.
        while (!peekIs("}")) {
            MenuEntry entry;
            std::string kind;
            if (!word(kind) || !text(entry.text)) return false;
            if (kind == "POPUP") {
                entry.popup = true;
                if (!expect("{") || !menuItems(entry.items)) return false;
            } else if (kind == "ITEM") {
                int cmd = 0;
                if (!namedNumber(cmd)) return false;
                // namedNumber also lets negative numbers through, which the 16-bit id below would
                // wrap: -1 would become 65535.
                if (cmd < 0 || cmd > 65535) return fail("a command id is 0..65535");
                entry.id = static_cast<uint16_t>(cmd);
            } else {
                return fail("expected POPUP or ITEM");
            }
            items.push_back(std::move(entry));
        }
        ++position;
        return true;
    }

    // The header has a fixed order: width, height, caption, FONT, point size, font name, then
    // optionally SYSMENU. Controls follow in braces and keep their script order.
    bool dialog(std::vector<CompiledResource>& out, int id) {
        DialogEntry d;
        if (!number(d.width) || !number(d.height) || !text(d.caption) || !expect("FONT") || !number(d.fontPoints) ||
            !text(d.fontName))
            return false;
        if (peekIs("SYSMENU")) {
            d.systemMenu = true;
            ++position;
        }
        if (!expect("{")) return false;
        // These codes must agree with ControlEntry::kind, since encodeDialog writes them
        // unchanged.
        static const std::pair<const char*, uint8_t> KINDS[] = {
            {"PUSHBUTTON", 0}, {"DEFPUSHBUTTON", 1}, {"EDITTEXT", 2}, {"GROUPBOX", 3}, {"LTEXT", 4}};
        static const std::pair<const char*, uint32_t> STYLES[] = {
            {"TABSTOP", 0x01}, {"BORDER", 0x02}, {"MULTILINE", 0x04}, {"READONLY", 0x08},
            {"VSCROLL", 0x10}, {"AUTOHSCROLL", 0x20}, {"AUTOVSCROLL", 0x40}, {"PASSWORD", 0x80}};
        while (!peekIs("}")) {
            ControlEntry c;
            std::string kind;
            if (!word(kind)) return false;
            bool known = false;
            for (auto& k : KINDS)
                if (kind == k.first) {
                    c.kind = k.second;
                    known = true;
                }
            if (!known) {
                --position;
                return fail("unknown control kind " + kind);
            }
            if (!text(c.text) || !namedNumber(c.id) || !number(c.x) || !number(c.y) || !number(c.width) || !number(c.height))
                return false;
            // Styles have no end mark: words are taken until one is not a style, which is then the
            // next control's kind or the closing brace. TABSTOP BORDER gives 0x01 | 0x02 = 0x03. A
            // misspelt style is therefore reported as an unknown control kind.
            while (!atEnd() && !tokens[position].quoted) {
                bool style = false;
                for (auto& s : STYLES)
                    if (tokens[position].text == s.first) {
                        c.style |= s.second;
                        style = true;
                    }
                if (!style) break;
                ++position;
            }
            d.controls.push_back(std::move(c));
        }
        ++position;
        return add(out, TYPE_DIALOG, id, "dialog", encodeDialog(d));
    }
};

} // namespace

// Resources are appended straight to the caller's vector, so after a failure it may hold those
// compiled before the error. `names` is replaced only on success.
bool compileResourceScript(const std::string& path, std::vector<CompiledResource>& resources, std::vector<NamedId>& names,
    std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::vector<Token> tokens;
    if (!tokenize(buffer.str(), tokens, error)) {
        // The tokenizer's message already begins with the line number, so only the path is put in
        // front.
        error = path + ":" + error;
        return false;
    }
    // resources/didavav.rc gives the folder "resources"; a path without a slash gives ".".
    size_t slash = path.find_last_of('/');
    std::string baseDir = slash == std::string::npos ? "." : path.substr(0, slash);
    Compiler compiler(path, std::move(tokens), baseDir);
    if (!compiler.run(resources)) {
        error = compiler.error;
        return false;
    }
    names = std::move(compiler.names);
    return true;
}
