#!/usr/bin/env python3
"""The room rule's checker, on small trees that break the rule once each."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_includes  # noqa: E402

# (file, the line it includes, the fault's words, or None if it is allowed)
CASES = [
    ("gfx/Sprite.cpp", '#include "engine/Random.h"', None),
    ("game/Game.cpp", '#include "gfx/Screen.h"', None),
    ("app/Main.cpp", '#include "online/Http.h"', None),
    ("online/Form.cpp", '#include "engine/Random.h"', None),
    ("server/Proof.cpp", '#include "online/Form.h"', None),
    ("engine/Random.cpp", "#include <cstdint>", None),
    ("gfx/Blit.cpp", "#include <emmintrin.h>", None),
    ("platform/desktop/Video.cpp", "#include <SDL.h>", None),
    ("platform/headless/Http.cpp", '#include "platform/common/Curl.h"', None),
    ("tests/unit/Probe.cpp", '#include "platform/desktop/Video.h"', None),
    ("engine/Random.cpp", '#include "gfx/Screen.h"', "which engine may not include"),
    ("sound/Wave.cpp", '#include "game/Game.h"', "which sound may not include"),
    ("game/Game.cpp", '#include "app/Main.h"', "which game may not include"),
    ("online/Form.cpp", '#include "game/Game.h"', "which online may not include"),
    ("game/Game.cpp", '#include "online/Form.h"', "which game may not include"),
    ("online/Form.cpp", '#include "server/Proof.h"', "which online may not include"),
    ("server/Proof.cpp", '#include "app/Main.h"', "which server may not include"),
    ("game/Game.cpp", '#include "platform/desktop/Video.h"', "belongs to a backend"),
    ("app/Main.cpp", '#include "platform/headless/Http.h"', "belongs to a backend"),
    ("gfx/Screen.cpp", '#include "platform/common/Curl.h"', "belongs to a backend"),
    ("platform/Window.h", '#include "platform/common/Curl.h"', "which platform may not include"),
    ("platform/headless/Http.cpp", '#include "game/Game.h"', "which platform/headless may not include"),
    ("platform/common/Curl.cpp", '#include "platform/desktop/Video.h"', "which platform/common may not include"),
    ("platform/desktop/Video.cpp", '#include "platform/win32/Video.h"', "which platform/desktop may not include"),
    ("platform/console/Pad.cpp", '#include "platform/common/Curl.h"', None),
    ("platform/console/Pad.cpp", '#include "game/Game.h"', "which platform/console may not include"),
    ("app/Main.cpp", "#include <SDL.h>", "system header"),
    ("online/Http.cpp", "#include <curl/curl.h>", "system header"),
    ("gfx/Screen.cpp", "#include <imgui.h>", "system header"),
    ("engine/Clock.cpp", "#include <unistd.h>", "system header"),
    ("platform/Window.h", "#include <windows.h>", "system header"),
]

HEADERS = ["engine/Random.h", "gfx/Screen.h", "game/Game.h", "app/Main.h", "online/Form.h", "online/Http.h",
           "server/Proof.h", "platform/desktop/Video.h", "platform/headless/Http.h", "platform/common/Curl.h",
           "platform/win32/Video.h"]


def tree(directory, files):
    for path, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(directory, path)), exist_ok=True)
        with open(os.path.join(directory, path), "w") as out:
            out.write(text)


class RoomRule(unittest.TestCase):
    def test_each_case(self):
        for path, line, fault in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                files = {header: "#pragma once\n" for header in HEADERS}
                files[path] = "// a file\n" + line + "\n"
                tree(root, files)
                faults = check_includes.check(root)
                if fault is None:
                    self.assertEqual(faults, [])
                else:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(f"{path}:2:", faults[0])
                    self.assertIn(fault, faults[0])

    def test_loops_between_files(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root, {
                "game/Cursor.h": '#include "game/Tray.h"\n',
                "game/Tray.h": '#include "game/Pulse.h"\n',
                "game/Pulse.h": '#include "game/Cursor.h"\n',
                "game/Clock.h": '#include "game/Tray.h"\n',
                "game/Clock.cpp": '#include "Clock.h"\n#include "game/Clock.h"\n',
            })
            self.assertEqual(check_includes.check(root),
                             ["include loop: game/Tray.h -> game/Pulse.h -> game/Cursor.h -> game/Tray.h"])

    def test_build_folders_are_not_read(self):
        with tempfile.TemporaryDirectory() as root:
            tree(root, {"build-asan/generated/engine/Table.cpp": "#include <SDL.h>\n",
                        "engine/Random.cpp": '#include "engine/Random.h"\n', "engine/Random.h": ""})
            self.assertEqual(check_includes.check(root), [])


if __name__ == "__main__":
    unittest.main()
