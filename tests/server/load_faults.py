#!/usr/bin/env python3
"""Load and faults for didavav-server, run by hand (it takes minutes and, for
the full disk, root to mount a small tmpfs). Prints its figures.

- 64 concurrent clients send 10,000 submissions; every acknowledged one must
  be stored exactly once (SQLite and PostgreSQL);
- the same with the server killed by SIGKILL at random moments and started
  again; nothing acknowledged may be lost and the database stays whole;
- a full disk under the SQLite file gives a clear reply and log line and
  loses nothing stored;
- two servers on one PostgreSQL database rank alike.

usage: load_faults.py PATH/TO/didavav-server [--quick]"""
import http.client
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

import serverkit
from serverkit import Server, score_form

PASSWORD = "hemligt1"
CLIENTS = 64
TOTAL = 10000


class Load:
    """CLIENTS threads, each its own user on a keep-alive connection,
    sending submissions whose score names the attempt, until TOTAL have
    been acknowledged. `port()` says where the server is now."""

    def __init__(self, port, total=None, clients=CLIENTS):
        self.port, self.total, self.clients = port, total or TOTAL, clients
        self.lock = threading.Lock()
        self.next_attempt = 1
        self.acked = []  # (user, score)
        self.refused = {}
        self.errors = 0

    def attempt(self):
        # Every answered attempt counts towards the total; one lost on the
        # way (a killed server) is made again.
        with self.lock:
            if self.next_attempt > self.total + self.errors:
                return None
            n = self.next_attempt
            self.next_attempt += 1
            return n

    def client(self, index):
        user = "last%d@example.se" % index
        connection = None
        while True:
            n = self.attempt()
            if n is None:
                break
            try:
                if connection is None:
                    connection = http.client.HTTPConnection("127.0.0.1", self.port(), timeout=30)
                connection.request("POST", "/r0003.asp", score_form(user, PASSWORD, n),
                                   {"Content-Type": "application/x-www-form-urlencoded"})
                reply = connection.getresponse().read().decode("cp1252")
            except (OSError, http.client.HTTPException):
                with self.lock:
                    self.errors += 1
                if connection:
                    connection.close()
                connection = None
                time.sleep(0.05)
                continue
            with self.lock:
                if reply.startswith("0\r\n"):
                    self.acked.append((user, n))
                else:
                    first = reply.split("\r\n")[0]
                    self.refused[first] = self.refused.get(first, 0) + 1
        if connection:
            connection.close()

    def run(self):
        threads = [threading.Thread(target=self.client, args=(i,)) for i in range(self.clients)]
        started = time.time()
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        return time.time() - started


def add_users(binary, database, clients=CLIENTS):
    for i in range(clients):
        done = serverkit.run_tool(binary, database, "adduser", "last%d@example.se" % i, stdin=PASSWORD + "\n")
        assert done.returncode == 0, done.stderr


def stored_sqlite(path):
    db = sqlite3.connect(path)
    try:
        rows = db.execute("SELECT u.mail, s.score FROM submissions s JOIN users u ON u.id = s.user_id").fetchall()
        check = db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()  # the full-disk run unmounts the folder it is in
    return rows, check


def stored_postgres(cluster, name):
    text = cluster.psql(name, "SELECT u.mail || ' ' || s.score FROM submissions s JOIN users u ON u.id = s.user_id")
    rows = [tuple([line.split(" ")[0], int(line.split(" ")[1])]) for line in text.splitlines() if line]
    check = cluster.psql(name, "SELECT CASE WHEN COUNT(*) = COUNT(DISTINCT id) THEN 'ok' ELSE 'duplicate ids' END FROM submissions")
    return rows, check


def verdict(load, rows, check):
    stored = {}
    for row in rows:
        stored[row] = stored.get(row, 0) + 1
    lost = [a for a in load.acked if stored.get(a, 0) == 0]
    doubled = [a for a in load.acked if stored.get(a, 0) > 1]
    return {"acknowledged": len(load.acked), "stored": len(rows), "lost": len(lost), "stored twice": len(doubled),
            "database check": check, "transport errors": load.errors, "other replies": load.refused}


def plain_load(binary, database, stored):
    add_users(binary, database)
    s = Server(binary, database, "--user-rate", "0", "--address-rate", "0", "--threads", "32").start()
    load = Load(lambda: s.port)
    took = load.run()
    s.stop()
    result = verdict(load, *stored())
    result["seconds"] = round(took, 2)
    result["submissions per second"] = round(len(load.acked) / took)
    return result


def killed_load(binary, database, stored, kills=8):
    add_users(binary, database)
    log_dir = tempfile.mkdtemp(prefix="didavav-kill-")
    current = {"server": Server(binary, database, "--user-rate", "0", "--address-rate", "0", "--threads", "32", log_dir=log_dir).start()}
    load = Load(lambda: current["server"].port)
    done = threading.Event()

    def killer():
        for _ in range(kills):
            time.sleep(random.uniform(0.3, 1.5))
            if done.is_set():
                break
            current["server"].stop(signal.SIGKILL)
            current["server"] = Server(binary, database, "--user-rate", "0", "--address-rate", "0", "--threads", "32", log_dir=log_dir).start()

    k = threading.Thread(target=killer)
    k.start()
    took = load.run()
    done.set()
    k.join()
    current["server"].stop()
    result = verdict(load, *stored())
    result["seconds"] = round(took, 2)
    result["kills"] = kills
    return result


def full_disk(binary):
    mount = tempfile.mkdtemp(prefix="didavav-full-")
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=8m", "tmpfs", mount], check=True)
    s = None
    try:
        path = os.path.join(mount, "scores.sqlite")
        database = "sqlite:" + path
        add_users(binary, database, clients=4)
        s = Server(binary, database, "--user-rate", "0", "--address-rate", "0").start()
        load = Load(lambda: s.port, total=200, clients=4)
        load.run()
        # Fill the disk to the last byte, then keep submitting.
        filler = os.open(os.path.join(mount, "filler"), os.O_WRONLY | os.O_CREAT)
        try:
            while os.write(filler, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass
        os.close(filler)
        replies = {}
        acked_full = []
        for n in range(100000, 100400):
            status, reply = s.post("/r0003.asp", score_form("last0@example.se", PASSWORD, n))
            first = reply.split("\r\n")[0]
            replies[first] = replies.get(first, 0) + 1
            if first == "0":
                acked_full.append(("last0@example.se", n))
        log_lines = [line for line in s.log().splitlines() if "disk is full" in line]
        health_full = s.get("/healthz")
        os.unlink(os.path.join(mount, "filler"))
        after = s.post("/r0003.asp", score_form("last1@example.se", PASSWORD, 999999))[1].split("\r\n")[0]
        s.stop()
        load.acked.extend(acked_full)
        load.acked.append(("last1@example.se", 999999))
        rows, check = stored_sqlite(path)
        result = verdict(load, rows, check)
        result.update({"replies while full": replies, "log lines saying so": len(log_lines),
                       "first log line": log_lines[0][21:] if log_lines else None, "healthz while full": health_full[0],
                       "reply once space is back": after})
        return result
    finally:
        if s:
            s.stop()
        subprocess.run(["umount", mount])


def two_servers(binary, cluster):
    database = cluster.create_database("two")
    add_users(binary, database)
    a = Server(binary, database, "--user-rate", "0", "--address-rate", "0").start()
    b = Server(binary, database, "--user-rate", "0", "--address-rate", "0").start()
    flip = {"n": 0}

    def port():
        flip["n"] += 1
        return (a.port, b.port)[flip["n"] % 2]

    load = Load(port, total=2000)
    load.run()
    ra = json.loads(a.get("/useradm/challenge/?format=json")[1])
    rb = json.loads(b.get("/useradm/challenge/?format=json")[1])
    a.stop()
    b.stop()
    result = verdict(load, *stored_postgres(cluster, "two"))
    result["rankings equal"] = ra == rb
    result["ranked users"] = len(ra)
    return result


def main():
    binary = os.path.abspath(sys.argv[1])
    global TOTAL
    if "--quick" in sys.argv:
        TOTAL = 1000
    figures = {}

    class Figures(dict):
        def __setitem__(self, key, value):
            print(key, json.dumps(value, ensure_ascii=False), file=sys.stderr, flush=True)
            super().__setitem__(key, value)

    figures = Figures()
    tmp = tempfile.mkdtemp(prefix="didavav-load-")
    cluster = serverkit.PostgresCluster().start()
    try:
        path = os.path.join(tmp, "load.sqlite")
        figures["load, SQLite"] = plain_load(binary, "sqlite:" + path, lambda: stored_sqlite(path))
        db = cluster.create_database("load")
        figures["load, PostgreSQL"] = plain_load(binary, db, lambda: stored_postgres(cluster, "load"))
        path = os.path.join(tmp, "kill.sqlite")
        figures["kill -9, SQLite"] = killed_load(binary, "sqlite:" + path, lambda: stored_sqlite(path))
        db = cluster.create_database("kill")
        figures["kill -9, PostgreSQL"] = killed_load(binary, db, lambda: stored_postgres(cluster, "kill"))
        figures["two servers, one PostgreSQL"] = two_servers(binary, cluster)
        if os.geteuid() == 0:
            figures["full disk, SQLite"] = full_disk(binary)
    finally:
        cluster.stop()
    print(json.dumps(figures, indent=2, ensure_ascii=False))


if __name__ == "__main__":
    main()
