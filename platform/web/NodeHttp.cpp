// The exchange of the scripted program when Node runs it: the same request
// libcurl makes on Linux, carried out by a short-lived Node child process
// with Node's own HTTP client, while the program waits for it, as it waits
// for libcurl. Deadlines as on Linux: one for the connection, then one for
// the whole reply. Redirects are not followed.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/JsonWriter.h"
#include "platform/common/CurlHttp.h"

namespace {

// clang-format off
// The request as JSON in; the result as "outcome status\nbody-or-text" out,
// in memory the caller frees, its length in *size.
EM_JS(char*, node_exchange, (const char* requestJson, int* size), {
    var child = [
      "let input = '';",
      "process.stdin.on('data', d => input += d).on('end', () => {",
      "  const q = JSON.parse(input);",
      "  const done = (line, bytes) => { process.stdout.write(line + String.fromCharCode(10)); process.stdout.write(bytes); process.exit(0); };",
      "  const lib = require(q.tls ? 'https' : 'http');",
      "  const headers = {};",
      "  for (const l of q.headers) { const c = l.indexOf(':'); if (c > 0) headers[l.slice(0, c).trim()] = l.slice(c + 1).trim(); }",
      "  if (q.userAgent) headers['User-Agent'] = q.userAgent;",
      "  const body = Buffer.from(q.body, 'base64');",
      "  if (q.method === 'POST') headers['Content-Length'] = body.length;",
      "  let timer = setTimeout(() => done('failed 0', 'Ingen anslutning i tid / No connection in time'), q.connectSeconds * 1000);",
      "  const req = lib.request({ host: q.host, port: q.port, path: q.path, method: q.method, headers: headers }, res => {",
      "    const parts = []; let kept = 0;",
      "    res.on('data', d => { if (kept < q.maxReplyBytes) { const part = d.subarray(0, q.maxReplyBytes - kept); parts.push(part); kept += part.length; }",
      "                          if (kept >= q.maxReplyBytes) done('reply ' + res.statusCode, Buffer.concat(parts)); });",
      "    res.on('end', () => done('reply ' + res.statusCode, Buffer.concat(parts)));",
      "    res.on('error', e => done('failed 0', String(e.message)));",
      "  });",
      "  req.on('socket', s => s.on('connect', () => { clearTimeout(timer);",
      "    timer = setTimeout(() => done('failed 0', 'Servern svarade inte i tid / The server did not answer in time'), q.replySeconds * 1000); }));",
      "  req.on('error', e => done('failed 0', String(e.message)));",
      "  if (q.method === 'POST') req.write(body);",
      "  req.end();",
      "});"
    ].join("\n");
    var request = JSON.parse(UTF8ToString(requestJson));
    request.body = Buffer.from(request.body, "latin1").toString("base64");
    var output;
    try {
        output = require("child_process").execFileSync(process.execPath, ["-e", child], {
            input: JSON.stringify(request), maxBuffer: 1 << 28,
            timeout: (request.connectSeconds + request.replySeconds + 10) * 1000 });
    } catch (e) {
        output = Buffer.from("failed 0\n" + String(e.message).split("\n")[0]);
    }
    var memory = _malloc(output.length + 1);
    HEAPU8.set(output, memory);
    HEAPU8[memory + output.length] = 0;
    HEAP32[size >> 2] = output.length;
    return memory;
});
// clang-format on

// The body goes over as bytes, one character each, so nothing in it is
// taken for UTF-8.
std::string latin1(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

namespace platform {

void setCurlLibraryNames(std::vector<std::string>) {}

HttpResult curlExchange(const HttpRequest& request, const HttpKeepGoing&) {
    JsonWriter json;
    json.open(nullptr, '{');
    json.string("method", request.method).string("host", request.host).number("port", request.port).boolean("tls", request.tls);
    json.string("path", request.path.empty() || request.path[0] != '/' ? "/" + request.path : request.path);
    json.open("headers", '[');
    for (const std::string& line : request.headers) json.string(nullptr, line);
    json.close(']');
    json.string("body", latin1(request.body)).string("userAgent", request.userAgent);
    json.number("connectSeconds", request.connectSeconds).number("replySeconds", request.replySeconds);
    json.number("maxReplyBytes", static_cast<int64_t>(request.maxReplyBytes));
    json.close('}');

    int size = 0;
    char* output = node_exchange(json.text.c_str(), &size);
    std::string text(output, static_cast<size_t>(size));
    std::free(output);

    HttpResult result;
    size_t lineEnd = text.find('\n');
    std::string head = text.substr(0, lineEnd);
    std::string rest = lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
    if (head.rfind("reply ", 0) == 0) {
        result.outcome = HttpOutcome::REPLY;
        result.status = std::atoi(head.c_str() + 6);
        result.body = rest;
    } else {
        result.outcome = HttpOutcome::FAILED;
        result.failureText = rest.empty() ? "the server cannot be reached" : rest;
    }
    return result;
}

} // namespace platform
