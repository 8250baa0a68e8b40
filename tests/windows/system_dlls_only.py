#!/usr/bin/env python3
"""Checks that Windows programs import nothing but the system's own DLLs,
so they run from a folder holding nothing else.

usage: system_dlls_only.py OBJDUMP PROGRAM.exe...
"""
import subprocess
import sys

SYSTEM = {
    "advapi32.dll", "dsound.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll", "shell32.dll",
    "user32.dll", "winmm.dll", "comctl32.dll", "ws2_32.dll", "bcrypt.dll",
}


def main():
    objdump, programs = sys.argv[1], sys.argv[2:]
    failed = False
    for program in programs:
        listing = subprocess.run([objdump, "-p", program], check=True, capture_output=True, text=True).stdout
        dlls = sorted({line.split(":", 1)[1].strip().lower() for line in listing.splitlines() if "DLL Name:" in line})
        foreign = [dll for dll in dlls if dll not in SYSTEM and not dll.startswith("api-ms-win-")]
        print(f"{program}: {', '.join(dlls)}")
        if foreign:
            print(f"  needs beside it: {', '.join(foreign)}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
