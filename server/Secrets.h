// Passwords and tokens: passwords kept only as Argon2id hashes, tokens made
// from the system's random source and stored only as digests, so that a
// copy of the database opens no account and no reset link.
#pragma once
#include <string>

// False when libsodium cannot start; nothing else here may be used then.
bool startSecrets();

// An Argon2id hash in libsodium's self-describing text form; empty when
// there was not the memory to make one.
std::string hashPassword(const std::string& password);
bool passwordMatches(const std::string& hash, const std::string& password);

// `bytes` random bytes as lower-case hexadecimal.
std::string randomToken(size_t bytes);
// A digest of `text` as hexadecimal; with a non-empty `key`, keyed by it.
std::string digestOf(const std::string& text, const std::string& key = std::string());
// Equal texts, compared in a time that does not depend on where they differ.
bool sameSecret(const std::string& a, const std::string& b);
