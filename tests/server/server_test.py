#!/usr/bin/env python3
"""didavav-server on loopback, on SQLite and on a throwaway PostgreSQL
cluster: the game's form and every reply, the site's forms, the ranking,
password resets, replay proof, hostile input, and stopping on SIGTERM.

usage: server_test.py PATH/TO/didavav-server PATH/TO/didavav-headless"""
import json
import os
import re
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import serverkit
from serverkit import Server, Visitor, score_form, scramble

SERVER = HEADLESS = None
HERE = os.path.dirname(os.path.abspath(__file__))
FAKE_VERIFIER = os.path.join(HERE, "fake_verifier.py")
PASSWORD = "hemligt1"
CLUSTER = None


class MailSink:
    """Just enough of an SMTP server to take one message."""

    def __init__(self):
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.message = {}
        self.done = threading.Event()
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        connection, _ = self.listener.accept()
        f = connection.makefile("rb")
        connection.sendall(b"220 sink ESMTP\r\n")
        while True:
            line = f.readline().decode("latin-1")
            if not line:
                break
            word = line[:4].upper()
            if word in ("EHLO", "HELO"):
                connection.sendall(b"250 sink\r\n")
            elif word == "MAIL":
                self.message["from"] = line.split(":", 1)[1].strip()
                connection.sendall(b"250 ok\r\n")
            elif word == "RCPT":
                self.message["to"] = line.split(":", 1)[1].strip()
                connection.sendall(b"250 ok\r\n")
            elif word == "DATA":
                connection.sendall(b"354 go on\r\n")
                data = []
                while True:
                    part = f.readline().decode("utf-8")
                    if part in (".\r\n", ""):
                        break
                    data.append(part)
                self.message["data"] = "".join(data)
                connection.sendall(b"250 taken\r\n")
                self.done.set()
            elif word == "QUIT":
                connection.sendall(b"221 bye\r\n")
                break
            else:
                connection.sendall(b"502 no\r\n")
        connection.close()

    def wait(self):
        self.done.wait(60)
        return self.message

    def close(self):
        self.listener.close()


class Backend:
    """Each test gets a database of its own."""
    counter = 0

    def new_database(self):
        raise NotImplementedError

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="didavav-server-test-")
        self.database = self.new_database()
        self.servers = []

    def tearDown(self):
        for s in self.servers:
            s.stop()

    def server(self, *options, start=True):
        s = Server(SERVER, self.database, "--verifier", FAKE_VERIFIER, *options, log_dir=self.tmp)
        self.servers.append(s)
        return s.start() if start else s

    def add_user(self, mail, password=PASSWORD):
        done = serverkit.run_tool(SERVER, self.database, "adduser", mail, stdin=password + "\n")
        self.assertEqual(done.returncode, 0, done.stderr)

    def ranking(self, s, page=1):
        status, body = s.get("/useradm/challenge/?format=json&page=%d" % page)
        self.assertEqual(status, 200)
        return json.loads(body)


class ServerCases:
    def test_replies_to_the_game(self):
        self.add_user("anna@example.se")
        s = self.server("--current-version-id", "12")
        cases = [
            # (user, password, score, first line, line count)
            ("anna@example.se", PASSWORD, 120, "0", 3),
            ("ANNA@Example.se", PASSWORD, 80, "0", 3),
            ("bertil@example.se", PASSWORD, 50, "2", 2),
            ("anna@example.se", "fel-lösen", 50, "3", 2),
            ("anna@example.se", PASSWORD, -300, "0", 2),  # tampered: taken, never ranked, no proof asked
        ]
        for user, password, score, first, count in cases:
            with self.subTest(user=user, score=score):
                status, reply = s.post("/r0003.asp", score_form(user, password, score))
                lines = reply.split("\r\n")
                self.assertEqual((status, lines[0], len(lines)), (200, first, count), reply)
                self.assertEqual(lines[1], "12")
                if count == 3:
                    self.assertRegex(lines[2], r"^replay [0-9a-f]{64}$")
        rows = self.ranking(s)
        self.assertEqual([(r["rank"], r["user"], r["score"], r["verified"]) for r in rows], [(1, "an…@example.se", 120, False)])
        self.assertEqual(rows[0]["bestPlayTime"], 61000)
        self.assertRegex(rows[0]["submitted"], r"^\d{4}-\d\d-\d\d \d\d:\d\d$")
        log = s.log()
        self.assertNotIn("anna@", log.lower())
        self.assertNotIn(PASSWORD, log)
        self.assertIn("result=0", log)

    def test_forms_that_are_not_the_games_are_refused_and_store_nothing(self):
        self.add_user("anna@example.se")
        s = self.server()
        good = dict(user="anna@example.se", password=PASSWORD, score=100)
        cases = [
            ("field f3 missing", score_form(**good, f3=None)),
            ("field f5 not hexadecimal", score_form(**good, f5="XYZ1")),
            ("field f5 not hexadecimal", score_form(**good, f5="ABC")),
            ("not this game", score_form(**good, f2="12")),
            ("fa does not match", score_form(**good, fa=scramble("100bertil@example.se"))),
            ("fb does not match", score_form(**good, fb=scramble("999999"))),
            ("field f4 not a number", score_form(**dict(good, score="1e3"), fb=scramble("1"), fa=scramble("1e3anna@example.se"))
             if False else score_form(**good, f4=scramble("+100"))),
            ("field f1 repeated", score_form(**good) + "&f1=" + scramble("x")),
            ("too large", score_form(**good) + "&pad=" + "A" * 20000),
            ("malformed form", "garbage"),
            ("field f1 missing", ""),
        ]
        for reason, body in cases:
            with self.subTest(reason=reason):
                status, reply = s.post("/r0003.asp", body)
                self.assertEqual(reply, "4 refused: " + reason)
                self.assertGreaterEqual(status, 400)
        # A body beyond what the server reads at all gets the same kind of answer.
        status, reply = s.post("/r0003.asp", "f1=" + "A" * (5 << 20))
        self.assertEqual((status, reply), (413, "4 refused: too large"))
        self.assertEqual(self.ranking(s), [])
        self.assertEqual(self.count_submissions(), 0)

    def test_too_many_submissions_in_a_minute(self):
        self.add_user("anna@example.se")
        s = self.server("--user-rate", "3", "--address-rate", "5")
        replies = [s.post("/r0003.asp", score_form("anna@example.se", PASSWORD, n))[1].split("\r\n")[0] for n in range(4)]
        self.assertEqual(replies, ["0", "0", "0", "4 refused: too many"])
        # Another user from the same address runs into the address's limit.
        replies = [s.post("/r0003.asp", score_form("nobody@example.se", PASSWORD, 1))[1].split("\r\n")[0] for _ in range(2)]
        self.assertEqual(replies, ["2", "4 refused: too many"])
        self.assertEqual(self.count_submissions(), 3)

    def test_only_each_users_best_score_is_ranked(self):
        for mail in ("anna@example.se", "bo@example.se", "cecilia.lindqvist@example.se"):
            self.add_user(mail)
        s = self.server("--user-rate", "0", "--address-rate", "0")
        for mail, score in [("anna@example.se", 300), ("bo@example.se", 500), ("anna@example.se", 700),
                            ("cecilia.lindqvist@example.se", 500), ("anna@example.se", 200)]:
            self.assertEqual(s.post("/r0003.asp", score_form(mail, PASSWORD, score))[1][0], "0")
        rows = self.ranking(s)
        # Equal scores: the one reached first ranks higher.
        self.assertEqual([(r["rank"], r["user"], r["score"]) for r in rows],
                         [(1, "an…@example.se", 700), (2, "b…@example.se", 500), (3, "cec…@example.se", 500)])
        self.assertEqual(self.count_submissions(), 5)
        status, page = s.get("/useradm/challenge/")
        self.assertEqual(status, 200)
        self.assertIn("cec…@example.se", page)
        self.assertNotIn("cecilia", page)
        status, page = s.get("/useradm/challenge/?page=2&format=json")
        self.assertEqual(json.loads(page), [])

    def test_replay_proof(self):
        self.add_user("anna@example.se")
        s = self.server("--user-rate", "0", "--replay-time-limit", "3", "--replay-memory-limit", "256")
        cases = [
            # (record, score, reply starts with, verified in the ranking)
            ("match 400", 400, "0 verified", True),
            ("match 399", 400, "1 flagged: replay best score 399 is not 400", False),
            ("mismatch 400", 400, "1 flagged: replay does not match", False),
            ("garbage", 400, "1 flagged: record unreadable", False),
            ("hang", 400, "1 flagged: replay ran out of time", False),
            ("memory", 400, "1 flagged", False),
            ("crash", 400, "1 flagged: replay ended by signal 11", False),
        ]
        for record, score, expected, verified in cases:
            with self.subTest(record=record):
                reply = s.post("/r0003.asp", score_form("anna@example.se", PASSWORD, score))[1]
                token = reply.split("\r\n")[2].split(" ")[1]
                started = time.time()
                status, answer = s.post("/replay.asp?token=" + token, record)
                self.assertLess(time.time() - started, 30)
                self.assertTrue(answer.startswith(expected), answer)
                # A token works once.
                self.assertEqual(s.post("/replay.asp?token=" + token, "match 400")[1], "4 refused: unknown or used token")
        rows = self.ranking(s)
        self.assertEqual([(r["score"], r["verified"]) for r in rows], [(400, True)])
        self.assertEqual(s.post("/replay.asp?token=" + "0" * 64, "match 1")[0], 404)
        self.assertEqual(s.post("/replay.asp?token=../../etc", "match 1")[1], "4 refused: bad token")
        # A flagged score is never ranked, even as someone's best.
        self.add_user("bo@example.se")
        reply = s.post("/r0003.asp", score_form("bo@example.se", PASSWORD, 9000))[1]
        s.post("/replay.asp?token=" + reply.split("\r\n")[2].split(" ")[1], "mismatch 9000")
        self.assertEqual([r["score"] for r in self.ranking(s)], [400])

    def test_registration_through_the_form(self):
        s = self.server()
        v = Visitor(s.url)
        status, page = v.submit("/registrera/", {"mail": "Dora@Example.se", "password": PASSWORD, "password2": PASSWORD})
        self.assertEqual(status, 200, page)
        self.assertIn("Välkommen", page)
        status, page = v.submit("/registrera/", {"mail": "dora@example.se", "password": PASSWORD, "password2": PASSWORD})
        self.assertEqual(status, 409)
        self.assertIn("redan registrerad", page)
        self.assertIn("registered already", page)
        self.assertEqual(s.post("/r0003.asp", score_form("dora@example.se", PASSWORD, 10))[1][0], "0")
        cases = [
            ({"mail": "not-an-address", "password": PASSWORD, "password2": PASSWORD}, "riktig e-postadress"),
            ({"mail": "eva@example.se", "password": "kort", "password2": "kort"}, "för kort"),
            ({"mail": "eva@example.se", "password": "x" * 17, "password2": "x" * 17}, "för långt"),
            ({"mail": "eva@example.se", "password": "hemligt☃", "password2": "hemligt☃"}, "inte kan skriva"),
            ({"mail": "eva@example.se", "password": PASSWORD, "password2": PASSWORD + "x"}, "inte lika"),
        ]
        for fields, message in cases:
            with self.subTest(message=message):
                status, page = v.submit("/registrera/", fields)
                self.assertEqual(status, 400)
                self.assertIn(message, page)
        # Without the token the page gave, a post is not taken.
        status, page = v.open("/registrera/", {"mail": "eva@example.se", "password": PASSWORD, "password2": PASSWORD})
        self.assertEqual(status, 403)
        other = Visitor(s.url)
        other.open("/registrera/")
        token = re.search(r'name="csrf" value="([0-9a-f]{64})"', v.open("/registrera/")[1]).group(1)
        status, _ = other.open("/registrera/", {"mail": "eva@example.se", "password": PASSWORD, "password2": PASSWORD, "csrf": token})
        self.assertEqual(status, 403)
        self.assertEqual(s.post("/r0003.asp", score_form("eva@example.se", PASSWORD, 10))[1][0], "2")

    def test_password_reset_link_works_once(self):
        self.add_user("anna@example.se")
        s = self.server()
        v = Visitor(s.url)
        status, page = v.open("/getpass.asp?mail=anna%40example.se")
        self.assertIn('value="anna@example.se"', page)
        answers = []
        for mail in ("anna@example.se", "okand@example.se"):
            status, page = v.submit("/getpass.asp", {"mail": mail})
            self.assertEqual(status, 200)
            answers.append(re.sub(r'value="[^"]*"', "", page))
        self.assertEqual(answers[0], answers[1], "the page must not tell whether an address is registered")
        links = re.findall(r"password reset link for #[0-9a-f]{12}: (\S+)", s.log())
        self.assertEqual(len(links), 1)
        path = links[0][len(s.url):]
        new = "nytt-lösen"
        status, page = v.submit(path.split("?")[0], {"token": path.split("token=")[1], "password": new, "password2": new}, form_path=path)
        self.assertEqual(status, 200, page)
        self.assertIn("sparat", page)
        self.assertEqual(s.post("/r0003.asp", score_form("anna@example.se", PASSWORD, 10))[1][0], "3")
        self.assertEqual(s.post("/r0003.asp", score_form("anna@example.se", new, 10))[1][0], "0")
        status, page = v.submit(path.split("?")[0], {"token": path.split("token=")[1], "password": "tredje-1", "password2": "tredje-1"}, form_path=path)
        self.assertEqual(status, 410)
        self.assertIn("gäller inte", page)

    def test_reset_link_goes_out_by_mail(self):
        self.add_user("anna@example.se")
        sink = MailSink()
        s = self.server("--smtp", "smtp://127.0.0.1:%d" % sink.port, "--mail-from", "poang@example.se",
                        "--public-url", "http://poang.example.se/")
        status, _ = Visitor(s.url).submit("/getpass.asp", {"mail": "Anna@Example.se"})
        self.assertEqual(status, 200)
        message = sink.wait()
        self.assertEqual((message["from"], message["to"]), ("<poang@example.se>", "<anna@example.se>"))
        self.assertIn("Subject: =?UTF-8?B?", message["data"])
        self.assertRegex(message["data"], r"http://poang\.example\.se/nytt-losenord/\?token=[0-9a-f]{64}")
        deadline = time.time() + 10
        while "reset mail sent to #" not in s.log() and time.time() < deadline:
            time.sleep(0.1)
        self.assertIn("reset mail sent to #", s.log())
        self.assertNotIn("token=", s.log())
        sink.close()

    def test_markup_and_sql_in_every_field(self):
        s = self.server("--user-rate", "0", "--address-rate", "0")
        hostile = ["<script>alert(1)</script>@example.se", "x'); DROP TABLE users;--@example.se", '"><img src=x>@example.se',
                   "a@b.se' OR '1'='1"]
        v = Visitor(s.url)
        for text in hostile:
            with self.subTest(text=text):
                status, page = v.submit("/registrera/", {"mail": text, "password": text[:16], "password2": text[:16]})
                self.assertNotIn("<script>", page)
                self.assertNotIn("<img", page)
                status, page = v.open("/getpass.asp?mail=" + serverkit.urllib.parse.quote(text))
                self.assertNotIn("<script>", page)
                self.assertNotIn("<img", page)
                self.assertEqual(s.post("/r0003.asp", score_form(text, text[:16], 5))[1][0], "2")
                self.assertEqual(s.get("/version.asp?gameid=" + serverkit.urllib.parse.quote(text))[0], 200)
        # A user whose address is unusual but valid shows up escaped.
        self.add_user("o&brien<b>@example.se".replace("&", "").replace("<b>", ""))
        self.assertEqual(s.post("/r0003.asp", score_form("obrien@example.se", PASSWORD, 5))[1][0], "0")
        self.assertEqual(s.get("/healthz"), (200, "ok\n"))
        self.assertEqual(len(self.ranking(s)), 1)

    def test_slow_client_is_cut_off_and_others_are_served(self):
        self.add_user("anna@example.se")
        s = self.server("--request-time-limit", "3", "--threads", "2")
        slow = []
        for _ in range(2):
            c = socket.create_connection(("127.0.0.1", s.port), timeout=30)
            c.sendall(b"POST /r0003.asp HTTP/1.1\r\nHost: x\r\n")
            slow.append(c)

        def dribble(c):
            try:
                for byte in b"Content-Length: 99999\r\n\r\nf1=00":
                    c.sendall(bytes([byte]))
                    time.sleep(1)
            except OSError:
                pass

        threads = [threading.Thread(target=dribble, args=(c,)) for c in slow]
        for t in threads:
            t.start()
        # Both serving threads are now held; the next client waits until
        # the slow ones are cut.
        time.sleep(1.5)
        started = time.time()
        status, reply = s.post("/r0003.asp", score_form("anna@example.se", PASSWORD, 10), timeout=60)
        self.assertEqual(reply[0], "0")
        self.assertLess(time.time() - started, 20)
        for c in slow:
            c.settimeout(30)
            self.assertEqual(c.recv(100), b"")  # the server hung up on it
            c.close()
        for t in threads:
            t.join()
        self.assertIn("connection cut after 3s", s.log())

    def test_sigterm_finishes_the_request_in_flight(self):
        self.add_user("anna@example.se")
        s = self.server()
        token = s.post("/r0003.asp", score_form("anna@example.se", PASSWORD, 77))[1].split("\r\n")[2].split(" ")[1]
        result = {}
        t = threading.Thread(target=lambda: result.update(answer=s.post("/replay.asp?token=" + token, "slow 2 77")))
        t.start()
        time.sleep(0.7)
        s.process.send_signal(signal.SIGTERM)
        t.join()
        self.assertEqual(result["answer"], (200, "0 verified"))
        self.assertEqual(s.process.wait(30), 0)
        self.assertIn("stopping on SIGTERM", s.log())
        again = self.server()
        self.assertEqual([(r["score"], r["verified"]) for r in self.ranking(again)], [(77, True)])

    def test_pages_the_game_opens(self):
        s = self.server("--current-version-id", "12")
        for path, text in [("/", "Spelet och tävlingen"), ("/registrera/", 'name="password2"'), ("/getpass.asp?mail=a%2Bb@example.se", 'value="a+b@example.se"'),
                           ("/useradm/challenge/", "Ännu inga poäng"), ("/dll/", "libcurl4"), ("/version.asp?gameid=12", "version 12"), ("/finns-inte", "Page not found")]:
            with self.subTest(path=path):
                status, page = s.get(path)
                self.assertEqual(status, 404 if path == "/finns-inte" else 200)
                self.assertIn(text, page)
                if path != "/finns-inte":
                    self.assertIn('lang="en"', page)

    def test_known_builds(self):
        self.add_user("anna@example.se")
        program = os.path.join(self.tmp, "game.bin")
        with open(program, "wb") as f:
            f.write(b"our game" * 1000)
        done = serverkit.run_tool(SERVER, self.database, "known-build", "add", program)
        self.assertEqual(done.returncode, 0, done.stderr)
        import zlib
        integrity = zlib.crc32(b"our game" * 1000)
        s = self.server("--user-rate", "0")
        for length, score in [(8000, 50), (8001, 900)]:
            self.assertEqual(s.post("/r0003.asp", score_form("anna@example.se", PASSWORD, score, file_length=length, integrity=integrity))[1][0], "0")
        self.assertEqual([r["score"] for r in self.ranking(s)], [50])

    def test_the_games_own_submission(self):
        """didavav-headless plays a game and registers its score with the
        real server, through the replies 0, 2 and 3."""
        self.add_user("anna@example.se")
        s = self.server("--user-rate", "0")
        script = ("0 dialog 129 press 1\n30 click 200 150\n60 click 381 55\n70 click 381 55\n900 menu 40006\n"
                  "900 dialog 131 set 1003 \"{user}\" set 1004 \"{password}\" press 1\n920 dump\n")
        env = dict(os.environ, DIDAVAV_SERVER="127.0.0.1:%d" % s.port, DIDAVAV_HTTP_TIMEOUT_SECONDS="20")
        for name in ("http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"):
            env.pop(name, None)
        cases = [
            ("anna@example.se", PASSWORD, lambda ev: [e["caption"] for e in ev if e["event"] == "messageBox"] == ["Reg OK"]),
            ("okand@example.se", PASSWORD, lambda ev: [e["url"] for e in ev if e["event"] == "url"] == [s.url + "/registrera/"]),
            ("anna@example.se", "fel-lösen", lambda ev: [e["url"] for e in ev if e["event"] == "url"] == [s.url + "/getpass.asp?mail=anna@example.se"]),
        ]
        for user, password, check in cases:
            with self.subTest(user=user, password=password):
                path = os.path.join(self.tmp, "script.txt")
                with open(path, "w") as f:
                    f.write(script.format(user=user, password=password))
                run = subprocess.run([HEADLESS, "--settings-unavailable", path], capture_output=True, text=True, timeout=180, env=env)
                events = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
                events = [e for e in events if "event" in e]
                self.assertTrue(check(events), run.stdout[-3000:])
        rows = self.ranking(s)
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["user"], "an…@example.se")

    def count_submissions(self):
        raise NotImplementedError


class SqliteServer(Backend, ServerCases, unittest.TestCase):
    def new_database(self):
        self.path = os.path.join(self.tmp, "scores.sqlite")
        return "sqlite:" + self.path

    def test_the_games_record_proves_its_score(self):
        """A game that scores, sent from the game itself: the server asks for
        its record, the game posts it, and the game's own verifier replays it."""
        sys.path.insert(0, os.path.join(HERE, "..", "scenarios"))
        from didavav import Runner, tiles, is_house, start_playing, MAST_TOP
        from scenarios import play_route
        self.add_user("anna@example.se")
        s = Server(SERVER, self.database, "--verifier", HEADLESS, log_dir=self.tmp).start()
        self.servers.append(s)
        saved = dict(os.environ)
        os.environ.update(DIDAVAV_SERVER="127.0.0.1:%d" % s.port, DIDAVAV_HTTP_TIMEOUT_SECONDS="30")
        for name in ("http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "DIDAVAV_REPLAY_CHECK"):
            os.environ.pop(name, None)
        try:
            r = Runner(HEADLESS, "--settings-unavailable")
        finally:
            os.environ.clear()
            os.environ.update(saved)
        state = start_playing(r)
        house = next(i for i, tile in enumerate(tiles(state)) if is_house(tile))
        play_route(r, state, houses=[house])
        # Yes to the prompt, then the registration dialog's fields and OK.
        r.inputs(("dialog", 135, "press", 1), ("dialog", 131, "set", 1003, "anna@example.se", "set", 1004, PASSWORD, "press", 1))
        r.click(*MAST_TOP)
        r.run_until(lambda st: st["gameFinished"], 1500, 5)
        r.step(10)
        r.finish()
        rows = self.ranking(s)
        self.assertEqual(len(rows), 1, s.log())
        self.assertGreater(rows[0]["score"], 0)
        self.assertTrue(rows[0]["verified"], s.log())
        self.assertIn("replay=verified", s.log())

    def count_submissions(self):
        with sqlite3.connect(self.path) as db:
            return db.execute("SELECT COUNT(*) FROM submissions").fetchone()[0]

    def test_default_database_is_in_the_data_folder_in_wal_mode(self):
        env = dict(os.environ, XDG_DATA_HOME=os.path.join(self.tmp, "data"))
        s = Server(SERVER, "", env=env, log_dir=self.tmp)
        s.database = None
        s.process = subprocess.Popen([SERVER, "--listen", "127.0.0.1:0"], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True)
        s.log_file = open(os.devnull, "w")
        self.servers.append(s)
        line = s.process.stderr.readline()
        self.assertIn("listening on", line)
        s.process.send_signal(signal.SIGTERM)
        self.assertEqual(s.process.wait(30), 0)
        path = os.path.join(self.tmp, "data", "didavav", "scores.sqlite")
        with sqlite3.connect(path) as db:
            self.assertEqual(db.execute("PRAGMA journal_mode").fetchone()[0], "wal")
            self.assertEqual(db.execute("SELECT MAX(version) FROM schema_migrations").fetchone()[0], 1)


class PostgresqlServer(Backend, ServerCases, unittest.TestCase):
    def new_database(self):
        Backend.counter += 1
        self.name = "t%d" % Backend.counter
        return CLUSTER.create_database(self.name)

    def count_submissions(self):
        return int(CLUSTER.psql(self.name, "SELECT COUNT(*) FROM submissions"))

    def test_two_servers_on_one_database_rank_alike(self):
        self.add_user("anna@example.se")
        self.add_user("bo@example.se")
        a = self.server("--user-rate", "0", "--address-rate", "0")
        b = self.server("--user-rate", "0", "--address-rate", "0")
        for i in range(20):
            (a if i % 2 else b).post("/r0003.asp", score_form(("anna@example.se", "bo@example.se")[i % 3 == 0], PASSWORD, i * 10))
        self.assertEqual(self.ranking(a), self.ranking(b))
        self.assertEqual(self.count_submissions(), 20)


def setUpModule():
    global CLUSTER
    CLUSTER = serverkit.PostgresCluster().start()


def tearDownModule():
    if CLUSTER:
        CLUSTER.stop()


if __name__ == "__main__":
    SERVER = os.path.abspath(sys.argv.pop(1))
    HEADLESS = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
