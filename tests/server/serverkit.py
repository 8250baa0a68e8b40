"""Helpers for driving a real didavav-server on loopback: the process
itself, a throwaway PostgreSQL cluster, the game's scrambled form, and the
site's forms with their anti-forgery cookie."""
import glob
import http.cookiejar
import os
import pwd
import re
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.parse
import urllib.request

KEY = bytes.fromhex("3C9A51E708B46D2F")  # the game's built-in default
FIELDS = ["f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9", "fa", "fb"]


def scramble(text, key=KEY):
    raw = text.encode("cp1252") if isinstance(text, str) else text
    return "".join("%02X" % (b ^ key[i % 8]) for i, b in enumerate(raw))


def score_form(user, password, score, file_length=123456, integrity=987654, best=61000, total=99000,
               speed=5000, processor="CPU INTEL PENTIUM", key=KEY, **override):
    """The form exactly as the game builds it; `override` replaces fields
    (already scrambled) or, with None, drops them."""
    plain = {
        "f1": user, "f3": password, "f4": str(score), "f5": str(best), "f5b": str(total), "f6": str(speed),
        "f7": processor, "f8": str(integrity), "f9": str(file_length), "fa": str(score) + user,
        "fb": str(file_length + score),
    }
    values = {name: scramble(value, key) for name, value in plain.items()}
    values["f2"] = "11"
    values.update(override)
    return "&".join("%s=%s" % (name, values[name]) for name in FIELDS if values.get(name) is not None)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """One didavav-server process, listening on a free loopback port."""
    started = 0

    def __init__(self, binary, database, *options, env=None, log_dir=None):
        self.binary, self.database, self.options = binary, database, list(options)
        self.env = dict(os.environ if env is None else env)
        for name in ("http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"):
            self.env.pop(name, None)
        # A name of its own: a reused name would show another server's port.
        Server.started += 1
        self.log_path = os.path.join(log_dir or tempfile.mkdtemp(prefix="didavav-log-"), "server-%d-%d.log" % (os.getpid(), Server.started))
        self.process = None
        self.port = None

    def start(self, timeout=60):
        self.log_file = open(self.log_path, "wb")
        self.process = subprocess.Popen(
            [self.binary, "--database", self.database, "--listen", "127.0.0.1:0", *self.options],
            stdin=subprocess.DEVNULL, stdout=self.log_file, stderr=self.log_file, env=self.env)
        deadline = time.time() + timeout
        while time.time() < deadline:
            match = re.findall(r"listening on http://127\.0\.0\.1:(\d+)", self.log())
            if match:
                self.port = int(match[-1])
                return self
            if self.process.poll() is not None:
                raise RuntimeError("the server ended at start:\n" + self.log())
            time.sleep(0.05)
        raise RuntimeError("the server did not start:\n" + self.log())

    @property
    def url(self):
        return "http://127.0.0.1:%d" % self.port

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def stop(self, sig=signal.SIGTERM, timeout=60):
        if self.process and self.process.poll() is None:
            self.process.send_signal(sig)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.process:
            self.log_file.close()
        return self.process.returncode if self.process else None

    def post(self, path, body, timeout=60):
        data = body.encode("latin-1") if isinstance(body, str) else body
        request = urllib.request.Request(self.url + path, data=data, method="POST",
                                         headers={"Content-Type": "application/x-www-form-urlencoded"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as reply:
                return reply.status, reply.read().decode("cp1252")
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode("cp1252")

    def get(self, path, timeout=60):
        try:
            with urllib.request.urlopen(self.url + path, timeout=timeout) as reply:
                return reply.status, reply.read().decode("utf-8")
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode("utf-8")


def run_tool(binary, database, *args, stdin=""):
    return subprocess.run([binary, "--database", database, *args], input=stdin, capture_output=True, text=True, timeout=120)


class Visitor:
    """A browser-like visitor of the site: keeps cookies and fills forms
    with the token the page gave it."""

    def __init__(self, base):
        self.base = base
        self.jar = http.cookiejar.CookieJar()
        self.opener = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(self.jar))

    def open(self, path, fields=None):
        data = urllib.parse.urlencode(fields).encode() if fields is not None else None
        try:
            with self.opener.open(self.base + path, data=data, timeout=60) as reply:
                return reply.status, reply.read().decode("utf-8")
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode("utf-8")

    def submit(self, path, fields, form_path=None):
        """GETs the form's page, then posts `fields` with its token."""
        status, page = self.open(form_path or path)
        token = re.search(r'name="csrf" value="([0-9a-f]{64})"', page).group(1)
        return self.open(path, dict(fields, csrf=token))


class PostgresCluster:
    """A throwaway PostgreSQL cluster in a temporary folder, run as an
    unprivileged user when the tests run as root."""

    def __init__(self):
        found = sorted(glob.glob("/usr/lib/postgresql/*/bin/initdb"))
        if not found:
            raise RuntimeError("PostgreSQL's initdb is not installed (Debian package postgresql)")
        self.bin = os.path.dirname(found[-1])
        self.dir = tempfile.mkdtemp(prefix="didavav-pg-")
        self.port = free_port()
        self.as_user = []
        if os.geteuid() == 0:
            user = pwd.getpwnam("nobody")
            os.chown(self.dir, user.pw_uid, user.pw_gid)
            os.chmod(self.dir, 0o700)
            self.as_user = ["runuser", "-u", "nobody", "--"]

    def run(self, *command):
        return subprocess.run(self.as_user + list(command), capture_output=True, text=True, timeout=120, cwd="/")

    def start(self):
        data = os.path.join(self.dir, "data")
        done = self.run(os.path.join(self.bin, "initdb"), "-D", data, "-U", "didavav", "-A", "trust", "-E", "UTF8", "--no-sync")
        if done.returncode:
            raise RuntimeError("initdb failed: " + done.stdout + done.stderr)
        options = "-c listen_addresses=127.0.0.1 -p %d -k %s -c fsync=off -c max_connections=100" % (self.port, self.dir)
        done = self.run(os.path.join(self.bin, "pg_ctl"), "-D", data, "-o", options, "-l", os.path.join(self.dir, "log"), "-w", "-t", "120", "start")
        if done.returncode:
            raise RuntimeError("pg_ctl start failed: " + done.stdout + done.stderr)
        return self

    def create_database(self, name):
        done = self.run(os.path.join(self.bin, "createdb"), "-h", "127.0.0.1", "-p", str(self.port), "-U", "didavav", name)
        if done.returncode:
            raise RuntimeError("createdb failed: " + done.stderr)
        return "postgresql://didavav@127.0.0.1:%d/%s" % (self.port, name)

    def psql(self, database, sql):
        done = self.run(os.path.join(self.bin, "psql"), "-h", "127.0.0.1", "-p", str(self.port), "-U", "didavav", "-d", database,
                        "-At", "-c", sql)
        return done.stdout.strip()

    def stop(self):
        self.run(os.path.join(self.bin, "pg_ctl"), "-D", os.path.join(self.dir, "data"), "-m", "fast", "-w", "stop")
        shutil.rmtree(self.dir, ignore_errors=True)
