// One message over SMTP with libcurl: the envelope from the message's own
// addresses, the text as UTF-8 in eight bits, the subject encoded for mail
// readers that know only ASCII headers.
#include <curl/curl.h>

#include <cstring>
#include <ctime>

#include "platform/ServerSystem.h"

namespace platform {

namespace {

// Composes one mail in memory and lets libcurl carry it to the server. sendMail has messageText
// build headers and body, puts the result in an Upload, and passes that to libcurl along with
// readUpload, which hands it out piece by piece. The Upload can live on sendMail's stack because
// curl_easy_perform returns only when the transfer is over.
struct Upload {
    std::string data;
    size_t at = 0;
};

// Copies the smaller of what is left and what fits. With 70000 bytes and room for 65536, the calls
// return 65536, then 4464, then 0, which tells libcurl the message is complete. The position never
// passes the end, so the subtraction cannot wrap.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    Upload* upload = static_cast<Upload*>(user);
    size_t room = size * count;
    size_t left = upload->data.size() - upload->at;
    size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->data.data() + upload->at, n);
    upload->at += n;
    return n;
}

std::string base64(const std::string& bytes) {
    static const char TABLE[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes from 0x80 up from being sign-extended over their neighbours' bits.
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16 | static_cast<uint8_t>(bytes[i + 1]) << 8 | static_cast<uint8_t>(bytes[i + 2]);
        out += TABLE[v >> 18 & 63];
        out += TABLE[v >> 12 & 63];
        out += TABLE[v >> 6 & 63];
        out += TABLE[v & 63];
    }
    // One or two bytes remain, padded with zero bits to a group of four characters. "Hi" gives 18,
    // 6 and 36, then padding: "SGk=".
    if (i < bytes.size()) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out += TABLE[v >> 18 & 63];
        out += TABLE[v >> 12 & 63];
        out += i + 1 < bytes.size() ? TABLE[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

// Header values come from our own code, but a line break in one would
// start a header of its own: they are cut at the first.
std::string oneLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

std::string messageText(const MailMessage& message) {
    char date[64];
    time_t now = time(nullptr);
    tm utc{};
    // UTC, to match the fixed +0000 in the format.
    gmtime_r(&now, &utc);
    strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    std::string text;
    text += "Date: " + std::string(date) + "\r\n";
    text += "From: <" + oneLine(message.from) + ">\r\n";
    text += "To: <" + oneLine(message.to) + ">\r\n";
    text += "Subject: =?UTF-8?B?" + base64(oneLine(message.subject)) + "?=\r\n";
    text += "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n";
    for (char c : message.text) {
        // SMTP lines end in CR LF. Dropping each CR and expanding each LF gives "a\nb" and
        // "a\r\nb" the same result, with no doubled CR.
        if (c == '\n') text += "\r\n";
        else if (c != '\r') text += c;
    }
    return text;
}

} // namespace

// Returns true when libcurl reports success; error is written only on failure.
bool sendMail(const std::string& url, const std::string& user, const std::string& password, const MailMessage& message,
    std::string& error) {
    // Runs once, on the first call, even with several threads; a failure is remembered and fails
    // every later call too.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised) {
        error = "libcurl could not be initialised";
        return false;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        error = "libcurl could not make a handle";
        return false;
    }
    Upload upload{messageText(message), 0};
    std::string from = "<" + oneLine(message.from) + ">";
    std::string to = "<" + oneLine(message.to) + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (!user.empty()) curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    if (!password.empty()) curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    // libcurl copies string options but not this list, so it must outlive the transfer and is
    // freed only afterwards.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // Covers the whole exchange, connecting included, so a stalled server holds the caller for
    // about two minutes at most.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a process
    // with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A plain smtp:// server that offers STARTTLS gets it; smtps:// is TLS
    // from the start.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) error = curl_easy_strerror(result);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

} // namespace platform
