/*
 * Normalises and judges what someone enters for an account. normalisedMail has to run before
 * plausibleMail, which neither trims nor lowers letters and refuses every blank. Lengths are
 * counted in UTF-8 characters, not bytes.
 */
#include "server/AccountRules.h"

#include "online/Windows1252.h"

namespace {

// Counts the bytes that are not UTF-8 continuations (10xxxxxx): "é" is C3 A9, so C3 counts, A9
// does not, and n is 1.
size_t characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

std::string normalisedMail(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r\n");
    std::string mail = text.substr(first, last - first + 1);
    for (char& c : mail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return mail;
}

bool plausibleMail(const std::string& mail) {
    if (mail.empty() || characters(mail) > MAIL_MAX_CHARACTERS) return false;
    size_t at = mail.find('@');
    if (at == std::string::npos || at == 0 || mail.find('@', at + 1) != std::string::npos) return false;
    std::string domain = mail.substr(at + 1);
    size_t dot = domain.find('.');
    // The order matters: "a@" leaves an empty domain, which has no dot and returns before back()
    // is called on it.
    if (dot == std::string::npos || dot == 0 || domain.back() == '.') return false;
    for (unsigned char c : mail)
        if (c <= ' ' || c == 0x7F || c == '<' || c == '>' || c == '"' || c == '\'' || c == '&' || c == '\\' || c == ',' || c == ';') return false;
    // The game sends its texts in its own character set.
    return fromWindows1252(toWindows1252(mail)) == mail;
}

PasswordProblem passwordProblem(const std::string& password) {
    size_t n = characters(password);
    if (n < PASSWORD_MIN_CHARACTERS) return PasswordProblem::TOO_SHORT;
    if (n > PASSWORD_MAX_CHARACTERS) return PasswordProblem::TOO_LONG;
    // Spaces pass here, unlike in an address, and nothing is trimmed.
    for (unsigned char c : password)
        if (c < ' ' || c == 0x7F) return PasswordProblem::UNTYPABLE;
    if (fromWindows1252(toWindows1252(password)) != password) return PasswordProblem::UNTYPABLE;
    return PasswordProblem::NONE;
}
