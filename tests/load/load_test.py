#!/usr/bin/env python3
"""didavav-server under load and faults, on loopback only:
  load      many clients post the game's form; every acknowledged submission
            is stored exactly once (SQLite and PostgreSQL)
  kill      kill -9 of the server at random moments under that load and a
            restart each time: nothing acknowledged is lost, nothing doubled,
            the database intact (SQLite and PostgreSQL)
  diskfull  SQLite on a small tmpfs that fills up: a clear reply and log
            line, nothing stored lost, and the server takes scores again
            once there is room
  twoservers two servers on one PostgreSQL database under load rank alike

The short run (the default, for ctest) takes a few seconds a check; --full
is the full-size run whose figures go into the closing note.

usage: load_test.py --server didavav-server --client load_client [--full]
                    [--only load,kill,diskfull,twoservers] [--seed N]"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "server"))
import serverkit  # noqa: E402

PASSWORD = "hemligt1"
# Every check's sizes: (users, clients, submissions) and the time limits.
SHORT = dict(users=8, clients=16, count=1500, kill_count=3000, kills=3, full_count=3000, two_count=1500, limit=120)
FULL = dict(users=64, clients=64, count=10000, kill_count=10000, kills=40, full_count=20000, two_count=10000, limit=600)


def mail(user):
    return "load%d@example.se" % user


class Run:
    def __init__(self, args, sizes):
        self.args, self.sizes = args, sizes
        self.tmp = tempfile.mkdtemp(prefix="didavav-load-")
        self.cluster = None
        self.figures = {}
        self.failures = []
        self.counter = 0

    # -- databases -------------------------------------------------------

    def sqlite_database(self, folder=None):
        self.counter += 1
        return "sqlite:" + os.path.join(folder or self.tmp, "scores%d.sqlite" % self.counter)

    def postgres_database(self):
        if self.cluster is None:
            self.cluster = serverkit.PostgresCluster().start()
        self.counter += 1
        return self.cluster.create_database("load%d" % self.counter)

    def add_users(self, database, users):
        def one(user):
            done = serverkit.run_tool(self.args.server, database, "adduser", mail(user), stdin=PASSWORD + "\n")
            if done.returncode:
                raise RuntimeError("adduser failed: " + done.stderr)
        serverkit.run_tool(self.args.server, database, "migrate")
        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            list(pool.map(one, range(users)))

    def stored(self, database):
        """(number, mail, score) of every stored submission."""
        sql = ("SELECT s.total_play_time, u.mail, s.score FROM submissions s JOIN users u ON u.id = s.user_id"
               " ORDER BY s.id")
        if database.startswith("sqlite:"):
            with sqlite3.connect(database[7:]) as db:
                return [tuple(r) for r in db.execute(sql)]
        rows = self.cluster.psql(database.rsplit("/", 1)[1], sql).splitlines()
        out = []
        for line in rows:
            number, who, score = line.split("|")
            out.append((int(number), who, int(score)))
        return out

    def intact(self, database):
        """The database's own consistency checks; a list of problems."""
        if database.startswith("sqlite:"):
            with sqlite3.connect(database[7:]) as db:
                problems = [r[0] for r in db.execute("PRAGMA integrity_check") if r[0] != "ok"]
                problems += ["foreign key: %r" % (r,) for r in db.execute("PRAGMA foreign_key_check")]
            return problems
        name = database.rsplit("/", 1)[1]
        self.cluster.psql(name, "CREATE EXTENSION IF NOT EXISTS amcheck")
        checked = self.cluster.psql(name, "SELECT COUNT(bt_index_check(c.oid, true)) FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid"
                                          " JOIN pg_am a ON a.oid = c.relam WHERE a.amname = 'btree' AND c.relnamespace = 'public'::regnamespace")
        if not checked.isdigit() or int(checked) == 0:
            return ["amcheck did not check the indexes: %r" % checked]
        orphans = self.cluster.psql(name, "SELECT COUNT(*) FROM submissions s LEFT JOIN users u ON u.id = s.user_id WHERE u.id IS NULL")
        return [] if orphans == "0" else ["%s submissions without a user" % orphans]

    # -- servers and clients ---------------------------------------------

    def server(self, database, port=0, *options):
        s = serverkit.Server(self.args.server, database, "--listen", "127.0.0.1:%d" % port, "--user-rate", "0",
                             "--address-rate", "0", *options, log_dir=self.tmp)
        return s

    def start(self, s, timeout=60):
        """Starts (or starts again) and waits for this run's own
        "listening" line, not an earlier run's in the same log."""
        before = s.log().count("listening on") if os.path.exists(s.log_path) else 0
        s.log_file = open(s.log_path, "ab")
        s.process = subprocess.Popen(
            [s.binary, "--database", s.database, *s.options], stdin=subprocess.DEVNULL, stdout=s.log_file,
            stderr=s.log_file, env=s.env)
        deadline = time.time() + timeout
        while time.time() < deadline:
            lines = re.findall(r"listening on http://127\.0\.0\.1:(\d+)", s.log())
            if len(lines) > before:
                s.port = int(lines[-1])
                return s
            if s.process.poll() is not None:
                raise RuntimeError("the server ended at start:\n" + s.log()[-3000:])
            time.sleep(0.02)
        raise RuntimeError("the server did not start:\n" + s.log()[-3000:])

    def client(self, targets, count, first=1, clients=None, users=None, background=False):
        acked = os.path.join(self.tmp, "acked-%d-%d.txt" % (first, self.counter))
        command = [self.args.client, "--users", str(users or self.sizes["users"]), "--clients",
                   str(clients or self.sizes["clients"]), "--count", str(count), "--first", str(first),
                   "--time-limit", str(self.sizes["limit"]), "--password", PASSWORD, "--acked", acked]
        for t in targets:
            command += ["--target", "127.0.0.1:%d" % t.port]
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if background:
            return process, acked
        return self.finish_client(process, acked)

    def finish_client(self, process, acked):
        out, err = process.communicate(timeout=self.sizes["limit"] + 120)
        if process.returncode:
            raise RuntimeError("load client failed: " + err)
        tally = json.loads(out)
        with open(acked) as f:
            tally["acks"] = [(int(n), who, int(score)) for n, who, score in (line.split() for line in f)]
        return tally

    # -- checks ----------------------------------------------------------

    def check(self, name, condition, detail=""):
        if not condition:
            self.failures.append("%s: %s" % (name, detail))
            print("FAIL %s: %s" % (name, detail), flush=True)

    def compare(self, name, database, acks, sent_numbers):
        """Every acknowledged submission stored exactly once with what was
        sent; nothing stored that was never sent; no submission twice."""
        rows = self.stored(database)
        counts = {}
        for number, who, score in rows:
            counts[number] = counts.get(number, 0) + 1
        doubled = [n for n, c in counts.items() if c > 1]
        lost = [a for a in acks if counts.get(a[0], 0) == 0]
        by_number = {r[0]: r for r in rows}
        wrong = [a for a in acks if a[0] in by_number and by_number[a[0]] != a]
        strangers = [n for n in counts if n not in sent_numbers]
        self.check(name, not doubled, "stored twice: %s" % doubled[:10])
        self.check(name, not lost, "acknowledged but not stored: %s" % lost[:10])
        self.check(name, not wrong, "stored otherwise than sent: %s" % wrong[:10])
        self.check(name, not strangers, "stored but never sent: %s" % strangers[:10])
        problems = self.intact(database)
        self.check(name, not problems, "database damaged: %s" % problems[:10])
        return len(rows)

    def load(self, backend):
        name = "load-" + backend
        database = self.sqlite_database() if backend == "sqlite" else self.postgres_database()
        self.add_users(database, self.sizes["users"])
        s = self.start(self.server(database))
        try:
            tally = self.client([s], self.sizes["count"])
        finally:
            s.stop()
        stored = self.compare(name, database, tally["acks"], set(range(1, self.sizes["count"] + 1)))
        # A connection the kernel drops before the server takes it gets no
        # answer and stores nothing; every answer must be an acceptance.
        answered = tally["sent"] - tally["noReply"]
        self.check(name, tally["acked"] == answered and answered > 0, "%d answered, %d acknowledged: %s" % (answered, tally["acked"], tally["replies"]))
        self.check(name, stored == tally["acked"], "%d stored for %d acknowledged" % (stored, tally["acked"]))
        self.figures[name] = dict(clients=self.sizes["clients"], sent=tally["sent"], acked=tally["acked"], unanswered=tally["noReply"],
                                  stored=stored, seconds=tally["seconds"], perSecond=tally["ackedPerSecond"])

    def kill(self, backend):
        name = "kill-" + backend
        rng = random.Random(self.args.seed)
        database = self.sqlite_database() if backend == "sqlite" else self.postgres_database()
        self.add_users(database, self.sizes["users"])
        port = serverkit.free_port()
        s = self.start(self.server(database, port))
        count = self.sizes["kill_count"]
        process, acked = self.client([s], count, background=True)
        kills = 0
        restarts = []
        try:
            while process.poll() is None and kills < self.sizes["kills"]:
                time.sleep(rng.uniform(0.05, 0.6))
                if process.poll() is not None:
                    break
                s.process.send_signal(signal.SIGKILL)
                s.process.wait()
                s.log_file.close()
                kills += 1
                began = time.time()
                self.start(s)
                restarts.append(time.time() - began)
            tally = self.finish_client(process, acked)
        finally:
            if process.poll() is None:
                process.kill()
            s.stop()
        stored = self.compare(name, database, tally["acks"], set(range(1, count + 1)))
        self.check(name, kills > 0, "the load ended before the first kill")
        self.check(name, tally["acked"] > 0, "nothing acknowledged")
        # Unanswered ones may or may not have been stored; answered ones
        # other than 0 must not be.
        self.check(name, stored <= tally["acked"] + tally["noReply"],
                   "%d stored, more than %d acknowledged and %d unanswered" % (stored, tally["acked"], tally["noReply"]))
        self.figures[name] = dict(kills=kills, sent=tally["sent"], acked=tally["acked"], unanswered=tally["noReply"],
                                  stored=stored, storedUnanswered=stored - tally["acked"],
                                  restartSeconds=round(max(restarts), 3) if restarts else 0, seconds=tally["seconds"],
                                  replies=tally["replies"])

    def diskfull(self):
        name = "diskfull-sqlite"
        if os.geteuid() != 0:
            print("SKIP %s: mounting a small tmpfs needs root" % name, flush=True)
            return
        mount = os.path.join(self.tmp, "small")
        os.mkdir(mount)
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m,mode=0700", "tmpfs", mount], capture_output=True, text=True)
        if done.returncode:
            print("SKIP %s: cannot mount a tmpfs: %s" % (name, done.stderr.strip()), flush=True)
            return
        try:
            database = self.sqlite_database(mount)
            self.add_users(database, self.sizes["users"])
            s = self.start(self.server(database))
            try:
                # Leave a little room only, so that the load meets the wall.
                filler = os.path.join(mount, "filler")
                with open(filler, "wb") as f:
                    free = shutil.disk_usage(mount).free
                    f.write(b"\0" * max(0, free - 256 * 1024))
                count = self.sizes["full_count"]
                tally = self.client([s], count)
                full_line = "the database's disk is full" in s.log()
                # Room again: the server takes scores without a restart.
                os.remove(filler)
                after = self.client([s], 50, first=count + 1, clients=4)
            finally:
                s.stop()
            shutil.copy(database[7:], os.path.join(self.tmp, "full.sqlite"))
            sent = set(range(1, count + 51))
            stored = self.compare(name, database, tally["acks"] + after["acks"], sent)
            self.check(name, tally["diskFull"] > 0, "the disk never filled: %s" % tally["replies"])
            self.check(name, tally["diskFull"] == tally["unavailable"] and tally["otherReply"] == 0 and tally["refused"] == 0,
                       "replies other than acceptance or disk full: %s" % tally["replies"])
            self.check(name, full_line, "no log line names the full disk")
            self.check(name, after["acked"] == 50, "after room was made only %d of 50 acknowledged: %s" % (after["acked"], after["replies"]))
            self.check(name, stored == tally["acked"] + after["acked"], "%d stored for %d acknowledged" % (stored, tally["acked"] + after["acked"]))
            self.figures[name] = dict(sent=tally["sent"], acked=tally["acked"], diskFullReplies=tally["diskFull"],
                                      unanswered=tally["noReply"], stored=stored,
                                      ackedAfterRoom=after["acked"], logLine=full_line)
        finally:
            subprocess.run(["umount", "-l", mount], capture_output=True)

    def twoservers(self):
        name = "twoservers-postgresql"
        database = self.postgres_database()
        self.add_users(database, self.sizes["users"])
        a = self.start(self.server(database))
        b = self.start(self.server(database))
        try:
            count = self.sizes["two_count"]
            tally = self.client([a, b], count)
            stored = self.compare(name, database, tally["acks"], set(range(1, count + 1)))
            pages = [self.ranking(name, s) for s in (a, b)]
        finally:
            a.stop()
            b.stop()
        self.check(name, pages[0] == pages[1], "the two servers rank differently:\n%s\n%s" % (pages[0][:5], pages[1][:5]))
        # The ranking both give is each user's best, best first, numbered on.
        best = {}
        for number, who, score in self.stored(database):
            best[who] = max(best.get(who, score), score)
        expected = sorted(best.values(), reverse=True)
        self.check(name, [r["score"] for r in pages[0]] == expected, "ranked scores %s, best scores %s" %
                   ([r["score"] for r in pages[0]][:8], expected[:8]))
        self.check(name, [r["rank"] for r in pages[0]] == list(range(1, len(expected) + 1)), "ranks not numbered 1..n")
        self.check(name, tally["acked"] == tally["sent"] - tally["noReply"], "answers other than acceptance: %s" % tally["replies"])
        self.check(name, stored == tally["acked"], "%d stored for %d acknowledged" % (stored, tally["acked"]))
        self.figures[name] = dict(sent=tally["sent"], acked=tally["acked"], unanswered=tally["noReply"], stored=stored, rankedUsers=len(pages[0]),
                                  perSecond=tally["ackedPerSecond"])

    def ranking(self, name, s):
        """The whole ranking, page after page."""
        rows = []
        for page in range(1, 1000):
            status, body = s.get("/useradm/challenge/?format=json&page=%d" % page)
            self.check(name, status == 200, "ranking page %d answered %d" % (page, status))
            more = json.loads(body) if status == 200 else []
            if not more:
                return rows
            rows += more
        return rows

    def close(self):
        if self.cluster:
            self.cluster.stop()
        shutil.rmtree(self.tmp, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--client", required=True)
    parser.add_argument("--full", action="store_true")
    parser.add_argument("--only", default="load,kill,diskfull,twoservers")
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()
    run = Run(args, FULL if args.full else SHORT)
    print("seed %d" % args.seed, flush=True)
    checks = []
    for what in args.only.split(","):
        if what in ("load", "kill"):
            checks += [(what + "-sqlite", lambda w=what: getattr(run, w)("sqlite")),
                       (what + "-postgresql", lambda w=what: getattr(run, w)("postgresql"))]
        elif what == "diskfull":
            checks.append(("diskfull-sqlite", run.diskfull))
        elif what == "twoservers":
            checks.append(("twoservers-postgresql", run.twoservers))
        else:
            parser.error("unknown check " + what)
    passed = failed = 0
    try:
        for name, work in checks:
            before = len(run.failures)
            began = time.time()
            try:
                work()
            except Exception as error:  # a check that breaks is a failed check, the others still run
                run.failures.append("%s: %s" % (name, error))
                print("FAIL %s: %s" % (name, error), flush=True)
            ok = len(run.failures) == before
            passed, failed = passed + ok, failed + (not ok)
            print("%s %s (%.1fs) %s" % ("ok" if ok else "FAILED", name, time.time() - began, json.dumps(run.figures.get(name, {}))), flush=True)
    finally:
        run.close()
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
