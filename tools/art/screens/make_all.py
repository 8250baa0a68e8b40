#!/usr/bin/python3
"""Paint every full-screen picture and banner again, then check them.

    /usr/bin/python3 tools/art/screens/make_all.py

Waits for resources/palette.gpl if it is not there yet.
"""

import subprocess
import sys
import os

HERE = os.path.dirname(os.path.abspath(__file__))
STEPS = ["titlebg.py", "slogan.py", "gameover.py", "levelbg.py", "banners.py", "photos.py", "check.py"]


def main():
    for step in STEPS:
        print("--", step, flush=True)
        subprocess.run([sys.executable, os.path.join(HERE, step)], check=True, cwd=HERE)


if __name__ == "__main__":
    main()
