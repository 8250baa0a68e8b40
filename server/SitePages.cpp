/*
 * Builds the site's HTML pages and the ranking's JSON as strings, without input, output or state
 * kept between calls. Each page function puts a body together, largely from pair() blocks with
 * Swedish first and English second, and hands it to frame(), which adds the head, style, header
 * links and title. Text that arrives as data is escaped at the point where it joins the markup, so
 * pair() and the body of frame() expect finished HTML. The ranking leaves in two shapes, table and
 * JSON, and both cut the mail address with shortenedAddress() before writing it.
 */
#include "server/SitePages.h"

#include <cstdio>
#include <ctime>

namespace {

// Written into each page by frame(), so no second request is needed for it. The class names are
// shared with the markup below: "pair" for the two languages, "note" and "error" for messages, "n"
// for right-aligned numbers. Neighbouring literals join with nothing between them.
const char* const STYLE = "body{font-family:sans-serif;max-width:60em;margin:1em auto;padding:0 1em;color:#123;background:#f4f8fb}"
                          "header a{margin-right:1em}.pair{display:flex;gap:2em;flex-wrap:wrap}.pair>div{flex:1;min-width:16em}"
                          "[lang=en]{color:#456}.note{padding:.5em 1em;background:#dfd;border-left:4px solid #393}"
                          ".note.error{background:#fdd;border-color:#c33}table{border-collapse:collapse;width:100%}"
                          "th,td{padding:.25em .5em;border-bottom:1px solid #ccd;text-align:left}td.n{text-align:right}"
                          "label{display:block;margin:.5em 0}input{font-size:1em}";

// Both arguments go in as raw markup, so plain text has to be escaped first, as notesHtml() does.
// The lang attribute overrides the page's own "sv" and also selects the colour of the English
// column. The two blocks wrap under each other when 16em each no longer fits.
std::string pair(const std::string& swedish, const std::string& english) {
    return "<div class=\"pair\"><div lang=\"sv\">" + swedish + "</div><div lang=\"en\">" + english + "</div></div>\n";
}

// Notes are plain text: they are escaped here, so a link inside one would show as text. No notes
// give an empty string, which lets the form pages start their body with the result
// unconditionally.
std::string notesHtml(const std::vector<PageNote>& notes) {
    std::string out;
    // The std::string around the first literal is needed: without it, + would try to add two
    // character pointers.
    for (const PageNote& n : notes)
        out += std::string("<div class=\"note") + (n.error ? " error" : "") + "\" role=\"status\">" +
            pair("<p>" + escapeHtml(n.swedish) + "</p>", "<p>" + escapeHtml(n.english) + "</p>") + "</div>\n";
    return out;
}

// Titles are plain text and are escaped here; the body is inserted as it stands. "Topplista" and
// "Ranking" give the browser title "Topplista / Ranking - Solvind Didavav ED", while the heading
// keeps them in separate spans so that each carries its language.
std::string frame(const std::string& swedishTitle, const std::string& englishTitle, const std::string& body) {
    // The literals hold letters such as å and ö directly, so they must reach the browser as the
    // UTF-8 declared here.
    return "<!DOCTYPE html>\n<html lang=\"sv\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
        escapeHtml(swedishTitle + " / " + englishTitle) + " - Solvind Didavav ED</title><style>" + STYLE +
        "</style></head><body>\n<header><a href=\"/\">Solvind Didavav ED</a><a href=\"/useradm/challenge/\">Topplista / Ranking</a>"
        "<a href=\"/registrera/\">Ny användare / New user</a><a href=\"/getpass.asp\">Glömt lösenord / Forgot password</a></header>\n"
        "<h1><span lang=\"sv\">" +
        escapeHtml(swedishTitle) + "</span> / <span lang=\"en\">" + escapeHtml(englishTitle) + "</span></h1>\n" + body + "</body></html>\n";
}

// The value stands in a double-quoted attribute, where a raw quote would end it early;
// escapeHtml() replaces both kinds of quotes.
std::string csrfField(const std::string& csrf) { return "<input type=\"hidden\" name=\"csrf\" value=\"" + escapeHtml(csrf) + "\">"; }

// Cuts a UTF-8 text after `characters` characters.
std::string firstCharacters(const std::string& text, size_t characters) {
    // `at` is a byte offset and `counted` a number of characters: in "åsa" the å takes two bytes,
    // so two characters end at byte 3.
    size_t at = 0, counted = 0;
    while (at < text.size() && counted < characters) {
        // Steps over the lead byte here, then over its continuation bytes (10xxxxxx) in the inner
        // loop, so the cut does not split a character. The inner size check stops a text that ends
        // in the middle of one.
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
        ++counted;
    }
    // A text shorter than the limit leaves the loop with `at` at its end and comes back whole.
    return text.substr(0, at);
}

// Counts the bytes that do not continue a character: "åsa" has four bytes but three characters.
// These are code points, so a letter followed by a combining accent counts as two.
size_t characterCount(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The result includes its surrounding quotes, ready to follow a colon. Bytes from 0x80 up pass
// unchanged, so the "…" of a shortened address goes out as plain UTF-8, which JSON allows.
std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // Unsigned matters: as a signed char, a byte from 0x80 up would be negative, pass the test for
    // < 0x20 and break up a UTF-8 character.
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '<': out += "\\u003c"; break; // harmless even inside a script tag
        default:
            if (c < 0x20) {
                // JSON forbids raw control characters inside a string. The escape takes six
                // characters and a terminator, so eight bytes hold it.
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace

// Fits element content and attribute values in either kind of quotes. The single pass leaves the &
// of a fresh replacement alone, so < becomes &lt; and no more. Escaping a text twice would show
// the entities to the reader, so callers do it once, last.
std::string escapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string shortenedAddress(const std::string& mail) {
    // The last @ divides the address, since a quoted local part may hold one itself. The domain
    // keeps its @, so nothing is added when the parts are joined. Without an @ the whole text
    // counts as the local part.
    size_t at = mail.rfind('@');
    std::string local = at == std::string::npos ? mail : mail.substr(0, at);
    std::string domain = at == std::string::npos ? std::string() : mail.substr(at);
    size_t length = characterCount(local);
    // Keeps one character of up to two, two of up to six and three of anything longer: "abcd"
    // becomes "ab…" and "abcdefg" becomes "abc…". An empty local part leaves just the ellipsis
    // before the domain.
    size_t keep = length <= 2 ? 1 : length <= 6 ? 2
                                                : 3;
    return firstCharacters(local, keep) + "\u2026" + domain;
}

// A negative time shows as 0:00 and parts of a second are dropped: 725999 becomes 725 seconds,
// "12:05". Minutes are not split into hours, so 3600000 gives "60:00".
std::string playTimeText(int32_t milliseconds) {
    int64_t seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
    // The largest int32_t gives "35791:23", well within the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return text;
}

std::string dateText(int64_t seconds) {
    time_t t = static_cast<time_t>(seconds);
    // gmtime_r fills this local struct, where gmtime would use one shared by all threads. UTC
    // keeps the text independent of the server's time zone; 0 gives "1970-01-01 00:00".
    tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
    return text;
}

std::string homePage(bool game) {
    // Without the browser version this stays empty and drops out of the concatenation below,
    // leaving no gap in the markup.
    std::string play = game ? pair("<p><a href=\"/spela/\"><b>Spela i webbläsaren</b></a></p>", "<p><a href=\"/spela/\"><b>Play in the browser</b></a></p>")
                            : std::string();
    return frame("Spelet och tävlingen", "The game and the competition",
        pair("<p>I <b>Solvind Didavav ED</b> för du den digitala tv-sändningen från masten till varje hus på kartan. "
             "Ta signalböjarna i den ordning de erbjuds och lägg dem på gräs eller träd innan nedräkningen är slut. "
             "En sten, en felvänd böjare eller kartans kant stoppar signalen.</p>"
             "<p>Tävla genom att registrera dig som användare och skicka din bästa poäng från spelet "
             "(menyn <i>Registrera high-score</i>). Varje poäng som spelet kan styrka med sin inspelning märks som verifierad.</p>",
            "<p>In <b>Solvind Didavav ED</b> you bring the digital TV broadcast from the mast to every house on the map. "
            "Take the deflectors in the order they are offered and place them on grass or trees before the countdown ends. "
            "A rock, a wrongly turned deflector or the edge of the map stops the signal.</p>"
            "<p>To compete, register as a user and send your best score from the game "
            "(menu <i>Register high-score</i>). Every score the game can back with its record is marked as verified.</p>") +
            play + pair("<ul><li><a href=\"/useradm/challenge/\">Topplistan</a></li><li><a href=\"/registrera/\">Bli användare</a></li>"
                        "<li><a href=\"/getpass.asp\">Nytt lösenord</a></li></ul>",
                       "<ul><li><a href=\"/useradm/challenge/\">The ranking</a></li><li><a href=\"/registrera/\">Become a user</a></li>"
                       "<li><a href=\"/getpass.asp\">New password</a></li></ul>"));
}

// With `done` set only the notes are shown, so the success message has to come in as one.
// Otherwise the form appears with the address filled in again, while both password fields start
// blank.
std::string registrationPage(const std::string& csrf, const std::string& mail, const std::vector<PageNote>& notes, bool done) {
    std::string body = notesHtml(notes);
    if (!done) {
        // The limits in the attributes bind only the browser, so the handler of the post has to
        // hold them itself. The path is also linked from frame() and homePage() and changes
        // together with them.
        body += "<form method=\"post\" action=\"/registrera/\">" + csrfField(csrf) +
            "<label>E-postadress / E-mail address<br><input type=\"email\" name=\"mail\" maxlength=\"64\" required value=\"" +
            escapeHtml(mail) +
            "\"></label>"
            "<label>Lösenord / Password (6-16)<br><input type=\"password\" name=\"password\" maxlength=\"16\" required></label>"
            "<label>Lösenordet igen / Password again<br><input type=\"password\" name=\"password2\" maxlength=\"16\" required></label>"
            "<button type=\"submit\">Registrera / Register</button></form>\n" +
            pair("<p>Använd samma adress och lösenord i spelet när du skickar din poäng.</p>",
                "<p>Use the same address and password in the game when you send your score.</p>");
    }
    return frame("Ny användare", "New user", body);
}

// `sent` hides the explanation and the form together, leaving the notes to say what happened.
std::string passwordRequestPage(const std::string& csrf, const std::string& mail, const std::vector<PageNote>& notes, bool sent) {
    std::string body = notesHtml(notes);
    if (!sent) {
        body += pair("<p>Skriv din adress så skickar vi en länk där du väljer ett nytt lösenord.</p>",
                    "<p>Enter your address and we will send you a link where you choose a new password.</p>") +
            "<form method=\"post\" action=\"/getpass.asp\">" + csrfField(csrf) +
            "<label>E-postadress / E-mail address<br><input type=\"email\" name=\"mail\" maxlength=\"64\" required value=\"" +
            escapeHtml(mail) + "\"></label><button type=\"submit\">Skicka länk / Send link</button></form>\n";
    }
    return frame("Glömt lösenord", "Forgotten password", body);
}

// The token travels in a hidden field because nothing else in the form tells whose password is
// meant. A caller that shows the form again after an error has to pass the same token again.
std::string newPasswordPage(const std::string& csrf, const std::string& token, const std::vector<PageNote>& notes, bool done) {
    std::string body = notesHtml(notes);
    if (!done) {
        body += "<form method=\"post\" action=\"/nytt-losenord/\">" + csrfField(csrf) + "<input type=\"hidden\" name=\"token\" value=\"" +
            escapeHtml(token) +
            "\">"
            "<label>Nytt lösenord / New password (6-16)<br><input type=\"password\" name=\"password\" maxlength=\"16\" required></label>"
            "<label>Lösenordet igen / Password again<br><input type=\"password\" name=\"password2\" maxlength=\"16\" required></label>"
            "<button type=\"submit\">Spara / Save</button></form>\n";
    }
    return frame("Nytt lösenord", "New password", body);
}

// Rows are written in the order given, with the rank they carry; nothing is sorted or cut here.
// The caller also keeps `page` within its range.
std::string rankingPage(const std::vector<RankedScore>& rows, int64_t page, int64_t pages) {
    std::string body = pair("<p>Varje spelares bästa poäng. ✔ betyder att poängen är styrkt genom att spelet spelats om på servern.</p>",
        "<p>Each player's best score. ✔ means the score was proved by replaying the game on the server.</p>");
    if (rows.empty()) {
        body += pair("<p>Ännu inga poäng.</p>", "<p>No scores yet.</p>");
    } else {
        body += "<table><thead><tr><th>Plats / Rank</th><th>Spelare / Player</th><th>Poäng / Score</th><th>Speltid / Play time</th>"
                "<th>Datum / Date (UTC)</th><th>Verifierad / Verified</th></tr></thead><tbody>\n";
        // The mail is the one free text in a row and the one value escaped; numbers, play times
        // and dates contain no markup characters.
        for (const RankedScore& r : rows)
            body += "<tr><td class=\"n\">" + std::to_string(r.rank) + "</td><td>" + escapeHtml(shortenedAddress(r.mail)) + "</td><td class=\"n\">" +
                std::to_string(r.score) + "</td><td class=\"n\">" + playTimeText(r.bestPlayTime) + "</td><td>" + dateText(r.submittedAt) +
                "</td><td>" + (r.verified ? "<span title=\"verifierad / verified\">✔</span>" : "") + "</td></tr>\n";
        body += "</tbody></table>\n";
    }
    body += "<nav><p>";
    // Page 2 of 3 gets links to 1 and 3; the first page has no previous link and the last no next.
    if (page > 1) body += "<a rel=\"prev\" href=\"/useradm/challenge/?page=" + std::to_string(page - 1) + "\">« Föregående / Previous</a> ";
    // An empty ranking may come with 0 pages and reads "1 / 1"; as 1 < 0 is false, it gets no next
    // link either.
    body += "Sida / Page " + std::to_string(page) + " / " + std::to_string(pages < 1 ? 1 : pages);
    if (page < pages) body += " <a rel=\"next\" href=\"/useradm/challenge/?page=" + std::to_string(page + 1) + "\">Nästa / Next »</a>";
    body += " · <a href=\"/useradm/challenge/?format=json&amp;page=" + std::to_string(page) + "\">JSON</a></p></nav>\n";
    return frame("Topplista", "Ranking", body);
}

// Play time stays in milliseconds here, unlike in the table, while the date is the same UTC text.
std::string rankingJson(const std::vector<RankedScore>& rows) {
    std::string out = "[";
    for (size_t i = 0; i < rows.size(); ++i) {
        const RankedScore& r = rows[i];
        // The comma goes before each element but the first, since JSON allows none after the last.
        if (i) out += ",";
        out += "\n{\"rank\":" + std::to_string(r.rank) + ",\"user\":" + jsonString(shortenedAddress(r.mail)) + ",\"score\":" +
            std::to_string(r.score) + ",\"bestPlayTime\":" + std::to_string(r.bestPlayTime) + ",\"submitted\":" +
            jsonString(dateText(r.submittedAt)) + ",\"verified\":" + (r.verified ? "true" : "false") + "}";
    }
    // Each row begins with a line break, so the closing bracket gets its own line; no rows give a
    // plain "[]".
    return out + (rows.empty() ? "]\n" : "\n]\n");
}

// Fixed text without data. The two languages list the same steps, so a changed package name has to
// be changed in both.
std::string libraryPage() {
    return frame("Spelet hittar inte sitt nätverksbibliotek", "The game cannot find its network library",
        pair("<p>Spelet skickar poäng med ett HTTP-bibliotek som det öppnar först när du skickar. "
             "Saknas biblioteket kan du spela men inte skicka.</p><ul>"
             "<li>Linux (Debian, Ubuntu): installera <code>libcurl4</code>, till exempel med <code>sudo apt install libcurl4</code>.</li>"
             "<li>Fedora: <code>sudo dnf install libcurl</code>.</li>"
             "<li>Windows: biblioteket WinINet följer med Windows; installera om eller uppdatera Windows om det saknas.</li>"
             "</ul><p>Starta sedan spelet igen och skicka din poäng.</p>",
            "<p>The game sends scores through an HTTP library that it opens only when you send one. "
            "Without it you can play but not send.</p><ul>"
            "<li>Linux (Debian, Ubuntu): install <code>libcurl4</code>, for example with <code>sudo apt install libcurl4</code>.</li>"
            "<li>Fedora: <code>sudo dnf install libcurl</code>.</li>"
            "<li>Windows: the WinINet library comes with Windows; repair or update Windows if it is missing.</li>"
            "</ul><p>Then start the game again and send your score.</p>"));
}

// The two numbers are separate: `gameId` is shown as the version scores are taken from,
// `currentVersionId` as the newest.
std::string versionPage(int64_t gameId, int32_t currentVersionId) {
    std::string id = std::to_string(gameId);
    std::string newest = std::to_string(currentVersionId);
    return frame("En nyare version av spelet", "A newer version of the game",
        pair("<p>Servern tar emot poäng från version " + escapeHtml(id) + " (den senaste är " + newest +
                "). Hämta den nya versionen där du fick spelet: paketet <code>didavav</code> i ditt system, "
                "eller källkoden, och bygg med <code>./run.sh</code>.</p><p>Din poäng räknas ändå; nästa gång skickar du från den nya versionen.</p>",
            "<p>The server takes scores from version " + escapeHtml(id) + " (the newest is " + newest +
                "). Get the new version where you got the game: the <code>didavav</code> package of your system, "
                "or the source, built with <code>./run.sh</code>.</p><p>Your score still counts; next time send it from the new version.</p>"));
}

// Returns HTML alone; setting the response status is up to the caller.
std::string notFoundPage() {
    return frame("Sidan finns inte", "Page not found",
        pair("<p>Här finns ingen sida. Börja om från <a href=\"/\">startsidan</a>.</p>",
            "<p>There is no page here. Start again from the <a href=\"/\">home page</a>.</p>"));
}
