#!/usr/bin/env python3
"""Packs the Windows release: kestovar-VERSION-win32.zip holding the two
programs, make-demo-images.exe, README.txt (the guide for the Windows
programs, docs/windows-guide.txt, Windows line ends) and LICENSE.txt.

  release_zip.py --version 1.0.0 --source TREE --out ZIP KESTOVAR_EXE CLI_EXE DEMO_EXE

The zip is the same bytes for the same inputs: entries in a fixed order, each
with the time of SOURCE_DATE_EPOCH (else the commit time of TREE), fixed modes
and a fixed compression. It is written beside ZIP first and then moved into
place, so a failed run leaves no half zip. Prints the zip's path and SHA-256.

Only the Python standard library is used."""

import argparse
import hashlib
import os
import subprocess
import sys
import time
import zipfile

# The guide for the Windows programs, which the zip holds as README.txt.
GUIDE = os.path.join("docs", "windows-guide.txt")

# The earliest time a zip entry can hold (MS-DOS dates start in 1980).
ZIP_EPOCH = (1980, 1, 1, 0, 0, 0)


def user_readme(guide, version):
    """The guide with the version under its title."""
    title, _, rest = guide.partition("\n")
    return f"{title}\n\nVersion {version}\n{rest}"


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
    parser.add_argument("--source", required=True, help="the source tree (docs/windows-guide.txt, LICENSE)")
    parser.add_argument("--out", required=True, help="the zip to write")
    parser.add_argument("kestovar_exe")
    parser.add_argument("cli_exe")
    parser.add_argument("demo_exe")
    args = parser.parse_args()

    epoch = source_date_epoch(args.source)
    contents = [
        ("kestovar.exe", 0o755, read(args.kestovar_exe)),
        ("kestovar-cli.exe", 0o755, read(args.cli_exe)),
        ("make-demo-images.exe", 0o755, read(args.demo_exe)),
        ("README.txt", 0o644, crlf(user_readme(read(os.path.join(args.source, GUIDE), "r"),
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
