/*
 * Wraps libsodium for password hashes, random tokens and digests, with binary results turned into
 * hexadecimal text by one helper. startSecrets must succeed before the rest is used.
 */
#include "server/Secrets.h"

#include <sodium.h>

#include <vector>

namespace {

std::string hex(const unsigned char* bytes, size_t length) {
    // sodium_bin2hex also writes a closing zero byte, so 32 bytes need 65 characters here and the
    // resize leaves 64.
    std::string out(length * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, length);
    out.resize(length * 2);
    return out;
}

} // namespace

// sodium_init gives 1 when it has already run, which counts as success.
bool startSecrets() { return sodium_init() >= 0; }

std::string hashPassword(const std::string& password) {
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::string();
    return out;
}

bool passwordMatches(const std::string& hash, const std::string& password) {
    // An empty hash, as hashPassword returns on failure, matches no password.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string randomToken(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    randombytes_buf(buffer.data(), buffer.size());
    return hex(buffer.data(), buffer.size());
}

std::string digestOf(const std::string& text, const std::string& key) {
    unsigned char out[32];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
        key.empty() ? nullptr : reinterpret_cast<const unsigned char*>(key.data()), key.size() > crypto_generichash_KEYBYTES_MAX ? crypto_generichash_KEYBYTES_MAX : key.size());
    return hex(out, sizeof out);
}

bool sameSecret(const std::string& a, const std::string& b) {
    // sodium_memcmp reads the same length from both, so the sizes must agree first.
    if (a.size() != b.size()) return false;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}
