// Sends the best score of the running process to the platform's web server
// as a scrambled HTML form posted over HTTP, and turns the server's short
// text reply into a result code that the registration dialog acts on.
#pragma once
#include <cstdint>
#include <string>

#include "online/FileIntegrity.h"

constexpr int32_t GAME_ID = 11;         // this game on the platform
constexpr int USER_NAME_MAX_CHARS = 64; // what the dialog accepts
constexpr int PASSWORD_MAX_CHARS = 16;
constexpr size_t REPLY_TEXT_MAX_CHARS = 255;
constexpr size_t ERROR_TEXT_MAX_CHARS = 127;

// Result codes besides the server's own first numbers 0 to 3.
constexpr int32_t RESULT_NO_HTTP = -1;           // the HTTP library cannot be loaded
constexpr int32_t RESULT_TRANSPORT_ERROR = -100; // the exchange failed on the way
// A reply that does not begin with a number (an HTML error page, a proxy's
// notice) is no answer of ours: it must never pass for an acceptance.
constexpr int32_t RESULT_NOT_A_NUMBER = -101;
// The configured server is not a usable address: nothing was sent.
constexpr int32_t RESULT_BAD_SERVER = -102;
// The program was asked to end during the exchange.
constexpr int32_t RESULT_CANCELLED = -103;

// The first numbers the score server answers with and the dialog acts on.
// Anything else (an error page, a refusal of its own) submitted nothing.
bool isKnownReplyCode(int32_t code);

// The submission record, one for the process. The texts are UTF-8 here and
// go to the server in Windows-1252.
struct ScoreSubmission {
    std::string userName; // an e-mail address
    int32_t gameId = GAME_ID;
    std::string password;
    int32_t score = 0;         // the best score as a number
    int32_t bestPlayTime = 0;  // ms of play of the game that reached it
    int32_t totalPlayTime = 0; // ms of play stored plus this run's
    bool tampered = false;
    int32_t resultCode = 0;
    std::string resultText;    // the reply, or what went wrong
    int32_t versionGameId = 1; // the second line of the last reply, or 0
    // Whether the last attempt got any reply from the server, and its HTTP
    // status. Only a reply with a known code is a submission; otherwise the
    // best score is kept for another attempt.
    bool replyArrived = false;
    int replyStatus = 0;
};

extern ScoreSubmission submissionRecord;

// What the shell does at start-up: game id 11, version game id 1, both
// texts empty, score 0.
void prepareSubmissionRecord(ScoreSubmission& record);

// Opens the connection, posts the score and closes again. 0 when the server
// accepted with code 0, -1 when the connection could not be opened, -2
// otherwise. The dialog reads the record's resultCode instead.
int32_t submitScore(ScoreSubmission& record);
// Builds the form, posts it on the open connection and reads the reply into
// resultCode, resultText and versionGameId. True when resultCode is 0.
// A tampered score goes out negated and stays negated in the record.
bool postScore(ScoreSubmission& record);
// The form body "f1=...&f2=...&...&fb=..." for the record as it is; `speed`
// is the processor speed count, the file values those of fileIntegrity.
std::string buildScoreForm(const ScoreSubmission& record, int32_t speed, uint32_t integrity, uint32_t fileLength);
// Reads a reply into the record: trimmed, first number as resultCode, the
// number after the first line feed as versionGameId, at most 255 characters
// as resultText.
void readScoreReply(ScoreSubmission& record, std::string reply);
// The token of an acceptance's third line, "replay TOKEN", by which our
// server asks for the record of the game that made the score. Empty when
// the reply has no such line or the token is not letters, digits, dots and
// hyphens (it goes into the address of the next request).
std::string replayToken(std::string reply);

// Every byte XOR the scramble key (repeating every 8 bytes) as two
// upper-case hexadecimal digits.
std::string scramble(const std::string& text);
// How many times the calendar clock can be read in about two seconds,
// aligned to a tick of the clock; 0 when the clock jumps.
int32_t measureProcessorSpeed();
// "CPU INTEL PENTIUM" and the like, from the system's processor type.
std::string processorName();
// CRC-32 (the zlib polynomial 0xEDB88320, initial and final XOR all ones)
// over every byte of the program's own file; also counts the bytes into
// programFileLength. Both 0 when the file cannot be opened.
uint32_t fileIntegrity();
extern uint32_t programFileLength;
// Removes blanks, tabs, carriage returns and line feeds from both ends.
void trimReply(std::string& reply);
// Why the last attempt submitted nothing, for the player: the transport's
// reason, or what the server answered instead of one of its codes.
std::string failureReason(const ScoreSubmission& record);
