#!/usr/bin/env python3
"""The headless program registers a high score with a server on loopback:
a finished game, "Registrera high-score" from the menu, the two fields set
and OK pressed. The server reads the form as the platform's server does.

usage: headless_registration.py PATH/TO/didavav-headless

DIDAVAV_RUNNER, when set, is the command that runs the program (for
example "wine" for the Windows program); the file measured is the program.
"""
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "record"))
import records  # noqa: E402

HEADLESS = None
RUNNER = os.environ.get("DIDAVAV_RUNNER", "").split()
KEY = bytes.fromhex("5AC30F9621E87D44")
FIELDS = ["f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9", "fa", "fb"]
PASSWORD = "hemligt"
SCRIPT = """\
0 dialog 129 press 1
30 click 200 150
60 click 381 55
70 click 381 55
900 menu 40006
900 dialog 131 set 1003 "{user}" set 1004 "{password}" press 1
920 dump
"""


def unscramble(text):
    raw = bytes.fromhex(text)
    assert text == raw.hex().upper(), "not upper-case hex pairs: " + text
    return bytes(b ^ KEY[i % 8] for i, b in enumerate(raw)).decode("cp1252")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True  # a silent handler must not hold the test's end
    block_on_close = False

    def __init__(self):
        super().__init__(("127.0.0.1", 0), Handler)
        self.reply = b"0"
        self.requests = []
        self.silent_seconds = 0


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode("ascii")
        self.server.requests.append((self.command, self.path, dict(self.headers), body))
        if self.server.silent_seconds:
            time.sleep(self.server.silent_seconds)
            return
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(self.server.reply)))
        self.end_headers()
        self.wfile.write(self.server.reply)

    def log_message(self, *args):
        pass


class HeadlessRegistration(unittest.TestCase):
    def setUp(self):
        self.server = Server()
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.address = "127.0.0.1:%d" % self.server.server_address[1]

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()

    def play(self, user, *options, timeout_seconds=5):
        env = {k: v for k, v in os.environ.items() if k.lower() not in ("http_proxy", "all_proxy")}
        env.update(DIDAVAV_SERVER=self.address, DIDAVAV_SCRAMBLE_KEY=KEY.hex(),
                   DIDAVAV_HTTP_TIMEOUT_SECONDS=str(timeout_seconds))
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as script:
            script.write(SCRIPT.format(user=user, password=PASSWORD))
        record = script.name + ".record"
        try:
            run = subprocess.run([*RUNNER, HEADLESS, "--settings-unavailable", "--record", record, *options, script.name],
                                 capture_output=True, text=True, timeout=120, env=env)
            self.check_record(record, run.stdout, env)
        finally:
            os.unlink(script.name)
            if os.path.exists(record):
                os.unlink(record)
        output = run.stdout + run.stderr
        self.assertNotIn(PASSWORD, output, "the password must never be printed")
        lines = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
        return [line for line in lines if line.get("event") not in (None, "sound")], lines

    def check_record(self, record, stdout, env):
        """The run's record keeps no password, and replays, with the server's
        replies from the record and without the server, to the same events."""
        inputs = records.read(record).inputs
        self.assertNotIn(PASSWORD.encode(), inputs, "the password must never be recorded")
        posts = len(self.server.requests)
        # The server's address comes from the environment, as in the run.
        replay = subprocess.run([*RUNNER, HEADLESS, "--replay", record], capture_output=True, text=True, timeout=120, env=env)
        self.assertEqual(replay.returncode, 0, replay.stderr)
        run_events = [line for line in stdout.splitlines() if line.startswith('{"event"')]
        lines = replay.stdout.splitlines()
        self.assertEqual(lines[:-1], run_events, "the replay prints the run's events")
        self.assertTrue(json.loads(lines[-1])["matches"], lines[-1] + replay.stderr)
        self.assertEqual(len(self.server.requests), posts, "a replay sends nothing")

    def url(self, path):
        return "http://%s/%s" % (self.address, path)

    def test_accepted_submission_carries_every_field(self):
        events, lines = self.play("anna@example.se")
        self.assertEqual(len(self.server.requests), 1)
        method, path, headers, body = self.server.requests[0]
        self.assertEqual((method, path), ("POST", "/r0003.asp"))
        self.assertEqual(headers.get("Content-Type"), "application/x-www-form-urlencoded")
        pairs = [pair.split("=", 1) for pair in body.split("&")]
        self.assertEqual([name for name, _ in pairs], FIELDS)
        form = {name: value if name == "f2" else unscramble(value) for name, value in pairs}
        self.assertEqual(form["f1"], "anna@example.se")
        self.assertEqual(form["f2"], "11")
        self.assertEqual(form["f3"], PASSWORD)
        score = form["f4"]
        self.assertRegex(score, r"^-?\d+$")
        self.assertRegex(form["f5"], r"^\d+$")
        self.assertRegex(form["f5b"], r"^\d+$")
        self.assertGreaterEqual(int(form["f5b"]), int(form["f5"]))
        self.assertRegex(form["f6"], r"^[1-9]\d*$")
        self.assertEqual(form["f7"], "CPU INTEL PENTIUM")
        # The integrity value is the CRC-32 of the program's own file, and the
        # length is that file's size.
        with open(HEADLESS, "rb") as program:
            image = program.read()
        self.assertEqual(form["f8"], str(zlib.crc32(image)))
        self.assertEqual(form["f9"], str(len(image)))
        self.assertEqual(form["fa"], score + "anna@example.se")
        self.assertEqual(form["fb"], str(len(image) + int(score)))

        opened = [e for e in events if e["event"] == "dialog" and e["template"] == 131]
        self.assertEqual(len(opened), 1)
        self.assertEqual(opened[0]["caption"], "Registrera din poäng / Register your score (%s)" % score)
        boxes = [(e["caption"], e["text"]) for e in events if e["event"] == "messageBox"]
        self.assertEqual(boxes, [("Reg OK", "Din poäng har registrerats / Your score has been registred")])
        closed = [e["button"] for e in events if e["event"] == "dialogClosed" and e["template"] == 131]
        self.assertEqual(closed, [1])
        dumps = [line for line in lines if "event" not in line]
        self.assertEqual(dumps[-1]["bestScore"], 0)

    def test_wrong_password_opens_the_password_page_for_the_typed_address(self):
        self.server.reply = b"3\r\n"
        events, _ = self.play("anna+test@example.se")
        self.assertEqual(len(self.server.requests), 1)
        urls = [e["url"] for e in events if e["event"] == "url"]
        self.assertEqual(urls, [self.url("getpass.asp?mail=anna%2Btest@example.se")])
        self.assertFalse([e for e in events if e["event"] == "messageBox"])

    def test_a_silent_server_fails_the_submission_within_its_deadline(self):
        self.server.silent_seconds = 60
        started = time.monotonic()
        events, _ = self.play("anna@example.se", timeout_seconds=2)
        self.assertLess(time.monotonic() - started, 30, "the exchange keeps its deadline")
        self.assertEqual(len(self.server.requests), 1)
        self.assertFalse([e for e in events if e["event"] == "url"])
        boxes = [(e["caption"], e["text"].splitlines()[-1]) for e in events if e["event"] == "messageBox"]
        self.assertEqual(boxes, [("Ej skickad / Not sent", "Servern svarade inte i tid / The server did not answer in time")])

    def test_missing_http_library_sends_nothing_and_opens_the_dll_page(self):
        events, _ = self.play("anna@example.se", "--http-missing")
        self.assertEqual(self.server.requests, [])
        urls = [e["url"] for e in events if e["event"] == "url"]
        self.assertEqual(urls, [self.url("dll/")])


if __name__ == "__main__":
    HEADLESS = sys.argv.pop(1)
    unittest.main()
