#!/usr/bin/env python3
"""Packs the Windows release: kestovar-VERSION-win32.zip holding the two
programs, README.txt (the user's part of README.md, Windows line ends) and
LICENSE.txt.

  release_zip.py --version 1.0.0 --source TREE --out ZIP KESTOVAR_EXE CLI_EXE

The zip is the same bytes for the same inputs: entries in a fixed order, each
with the time of SOURCE_DATE_EPOCH (else the commit time of TREE), fixed modes
and a fixed compression. It is written beside ZIP first and then moved into
place, so a failed run leaves no half zip. Prints the zip's path and SHA-256.

Only the Python standard library is used."""

import argparse
import hashlib
import os
import re
import subprocess
import sys
import time
import zipfile

# Sections of README.md for those who build and change the program; the rest,
# from the title on, is what a user of the zip reads.
DEVELOPER_SECTIONS = {
    "Building",
    "Making a release",
    "Where the code is",
    "Demo images and tools",
    "Tests",
}

# A line that is only a Markdown picture, which a text file cannot show.
PICTURE = re.compile(r"!\[[^\]]*\]\([^)]*\)\s*$")

# The earliest time a zip entry can hold (MS-DOS dates start in 1980).
ZIP_EPOCH = (1980, 1, 1, 0, 0, 0)


def user_readme(markdown, version):
    """The user's part of README.md as text: the title (with the version) and
    every level-2 section that is not for developers; no pictures."""
    kept = []
    keeping = False
    in_code = False
    for line in markdown.splitlines():
        if line.startswith("```"):
            in_code = not in_code
        elif not in_code and line.startswith("# "):
            keeping = True
            kept += [line, "", f"Version {version}"]
            continue
        elif not in_code and line.startswith("## "):
            keeping = line[3:].strip() not in DEVELOPER_SECTIONS
        elif not in_code and PICTURE.match(line):
            continue
        if keeping:
            kept.append(line)
    # One blank line at most between paragraphs, where a picture was taken out.
    return re.sub(r"\n{3,}", "\n\n", "\n".join(kept).strip() + "\n")


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def source_date_epoch(tree):
    value = os.environ.get("SOURCE_DATE_EPOCH")
    if value is None:
        value = subprocess.run(["git", "-C", tree, "log", "-1", "--format=%ct"], check=True,
                               capture_output=True, text=True).stdout.strip()
    return int(value)


def zip_time(epoch):
    return max(ZIP_EPOCH, time.gmtime(epoch)[:6])


def entry(name, mode, epoch):
    info = zipfile.ZipInfo(name, date_time=zip_time(epoch))
    info.create_system = 3  # Unix, so that the mode below is what unzip sets
    info.external_attr = (0o100000 | mode) << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def read(path, mode="rb"):
    with open(path, mode, **({} if "b" in mode else {"encoding": "utf-8"})) as file:
        return file.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--version", required=True)
    parser.add_argument("--source", required=True, help="the source tree (README.md, LICENSE)")
    parser.add_argument("--out", required=True, help="the zip to write")
    parser.add_argument("kestovar_exe")
    parser.add_argument("cli_exe")
    args = parser.parse_args()

    epoch = source_date_epoch(args.source)
    contents = [
        ("kestovar.exe", 0o755, read(args.kestovar_exe)),
        ("kestovar-cli.exe", 0o755, read(args.cli_exe)),
        ("README.txt", 0o644, crlf(user_readme(read(os.path.join(args.source, "README.md"), "r"),
                                               args.version)).encode("utf-8")),
        ("LICENSE.txt", 0o644, crlf(read(os.path.join(args.source, "LICENSE"), "r")).encode("utf-8")),
    ]

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    partial = args.out + ".partial"
    try:
        with zipfile.ZipFile(partial, "w") as archive:
            for name, mode, data in contents:
                archive.writestr(entry(name, mode, epoch), data, compresslevel=9)
        os.replace(partial, args.out)
    finally:
        if os.path.exists(partial):
            os.remove(partial)
    print(f"{args.out}  sha256 {hashlib.sha256(read(args.out)).hexdigest()}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
