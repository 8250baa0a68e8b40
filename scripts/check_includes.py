#!/usr/bin/env python3
"""Checks the room rule of the house on every C++ file of the tree:

- a room includes only its own files and those of the rooms below it;
- code above platform/ includes only the headers at the top of platform/,
  never a backend's, and of the angle-bracket headers only the C++ standard
  library (no SDL, Dear ImGui, curl or operating-system header);
- the headers at the top of platform/ include nothing but each other;
- a backend includes the door, platform/common and itself, never a game room;
- no file includes itself again through a loop of includes.

Usage: check_includes.py [ROOT]. Prints one line per fault and exits 1 if
there is any."""

import os
import re
import sys

# What each room may include besides itself. Online stands beside the game
# rooms and needs only engine and the door; the server sits on online and
# replays records through the game rooms; app is the top of the game.
ROOMS = {
    "engine": {"platform"},
    "gfx": {"engine", "platform"},
    "sound": {"gfx", "engine", "platform"},
    "game": {"sound", "gfx", "engine", "platform"},
    "online": {"engine", "platform"},
    "app": {"game", "sound", "gfx", "engine", "online", "platform"},
    "server": {"online", "game", "sound", "gfx", "engine", "platform"},
    "platform": set(),
    "platform/common": {"platform"},
}
BACKENDS = ("desktop", "headless", "win32", "web", "server")
for backend in BACKENDS:
    ROOMS["platform/" + backend] = {"platform", "platform/common"}

GAME_ROOMS = ("engine", "gfx", "sound", "game", "online", "app", "server")

# The C++ standard library, its C headers, and the compiler's own vector
# intrinsics: all a game room may take in angle brackets.
STANDARD = set("""
algorithm any array atomic barrier bit bitset charconv chrono cmath compare
complex concepts condition_variable coroutine deque exception execution
expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits
list locale map memory memory_resource mutex new numbers numeric optional
ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span sstream stack stdexcept stop_token
streambuf string string_view syncstream system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray
variant vector version
cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp
csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
cwctype
""".split())
INTRINSICS = re.compile(r"^[a-z]*intrin\.h$")
# The score server's own libraries (HTTP, its two databases, password
# hashing): none of them is a door to the operating system.
SERVER_LIBRARIES = {"httplib.h", "sqlite3.h", "libpq-fe.h", "sodium.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE = re.compile(r"\.(h|hpp|cpp|cc)$")
SKIPPED = re.compile(r"^(build[^/]*|\.git|node_modules)(/|$)")


def room_of(path):
    """The room a repository path belongs to, or None outside the rooms."""
    parts = path.split("/")
    if parts[0] == "platform":
        if len(parts) == 2:
            return "platform"
        return "platform/" + parts[1]
    return parts[0] if parts[0] in GAME_ROOMS else None


def sources(root):
    for directory, subdirs, files in os.walk(root):
        relative = os.path.relpath(directory, root).replace(os.sep, "/")
        relative = "" if relative == "." else relative + "/"
        subdirs[:] = sorted(d for d in subdirs if not SKIPPED.match(relative + d))
        for name in sorted(files):
            if SOURCE.search(name):
                yield relative + name


def includes(root, path):
    """(line number, kind, target) of every include of a file, the target
    resolved to a repository path for quoted includes that exist."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            if kind == '"':
                beside = os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/")
                if os.path.isfile(os.path.join(root, beside)):
                    name = beside
            yield number, kind, name


def check_room(path, kind, name):
    room = room_of(path)
    if room is None:
        return None
    if kind == "<":
        if room == "platform" or room in GAME_ROOMS:
            if room == "server" and name in SERVER_LIBRARIES:
                return None
            if name not in STANDARD and not INTRINSICS.match(name):
                return f"<{name}> is a system header: only a backend includes it"
        return None
    target = room_of(name)
    if target is None or target == room:
        return None
    # A folder of platform/ not listed above is a backend too.
    if target not in ROOMS.get(room, ROOMS["platform/headless"]):
        if room in GAME_ROOMS and target.startswith("platform/"):
            return f'"{name}" belongs to a backend: game code includes only the headers at the top of platform/'
        return f'"{name}" is in {target}, which {room} may not include'
    return None


def find_loops(graph):
    """Every include loop, each once, as the list of its files."""
    loops, state, stack = [], {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for target in graph.get(node, ()):
            if state.get(target) == "open":
                loops.append(stack[stack.index(target):] + [target])
            elif target not in state:
                visit(target)
        stack.pop()
        state[node] = "done"

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in state:
            visit(node)
    return loops


def check(root):
    faults, graph = [], {}
    for path in sources(root):
        graph[path] = []
        for number, kind, name in includes(root, path):
            fault = check_room(path, kind, name)
            if fault:
                faults.append(f"{path}:{number}: {fault}")
            if kind == '"' and os.path.isfile(os.path.join(root, name)):
                graph[path].append(name)
    for loop in find_loops(graph):
        faults.append("include loop: " + " -> ".join(loop))
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
