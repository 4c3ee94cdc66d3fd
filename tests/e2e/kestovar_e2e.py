#!/usr/bin/env python3
"""Runs the end-to-end cases of kestovar.exe under Wine on an Xvfb display.

  kestovar_e2e.py setup --state FILE      starts a display and boots a prefix,
                                          remembered in FILE (a CTest fixture)
  kestovar_e2e.py cleanup --state FILE    ends and removes them
  kestovar_e2e.py run [--state FILE] TOOLS... CASE...
                                          runs unittest cases (test_view,
                                          test_view.ScriptViewTest, ...) in that
                                          session, or in one of their own
                                          without --state

Only the Python standard library is used."""

import argparse
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from program_case import ProgramCase, Tools  # noqa: E402
from wine_session import Session  # noqa: E402

ALL_CASES = ["test_view", "test_editor", "test_dialog", "test_cli", "test_font_exe", "test_harness", "test_run_script"]


def run_cases(session, names):
    ProgramCase.session = session
    suite = unittest.defaultTestLoader.loadTestsFromNames(names)
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    return 0 if result.wasSuccessful() else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("action", choices=["setup", "cleanup", "run"])
    parser.add_argument("cases", nargs="*", help=f"unittest names (default: {' '.join(ALL_CASES)})")
    parser.add_argument("--state", help="file that names the shared session")
    parser.add_argument("--kestovar-exe")
    parser.add_argument("--probe-exe", help="kestovar-probe.exe (default: beside kestovar.exe)")
    parser.add_argument("--cli-exe", help="kestovar-cli.exe (default: beside kestovar.exe)")
    parser.add_argument("--cli", help="the native kestovar-cli")
    parser.add_argument("--render", help="the native kestovar-render")
    parser.add_argument("--make-demo-images", help="the native make-demo-images")
    parser.add_argument("--run-script", help="run.sh of the repository")
    parser.add_argument("--output", default=os.path.join(os.getcwd(), "e2e-output"),
                        help="folder for the pictures and logs of each case")
    args = parser.parse_intermixed_args()

    if args.action in ("setup", "cleanup"):
        if not args.state:
            parser.error("--state is needed")
        # A session that an interrupted run left behind goes first.
        if os.path.exists(args.state):
            Session.attach(args.state).close()
            os.remove(args.state)
        if args.action == "setup":
            Session.create().save(args.state)
        return 0

    for name in ("kestovar_exe", "render", "make_demo_images"):
        if not getattr(args, name):
            parser.error(f"--{name.replace('_', '-')} is needed")
    Tools.kestovar_exe = os.path.abspath(args.kestovar_exe)
    Tools.probe_exe = os.path.abspath(
        args.probe_exe or os.path.join(os.path.dirname(Tools.kestovar_exe), "kestovar-probe.exe"))
    Tools.cli_exe = os.path.abspath(
        args.cli_exe or os.path.join(os.path.dirname(Tools.kestovar_exe), "kestovar-cli.exe"))
    Tools.cli = args.cli and os.path.abspath(args.cli)
    Tools.render = os.path.abspath(args.render)
    Tools.make_demo_images = os.path.abspath(args.make_demo_images)
    Tools.run_script = args.run_script and os.path.abspath(args.run_script)
    Tools.output_root = os.path.abspath(args.output)
    for path in (Tools.kestovar_exe, Tools.probe_exe, Tools.render, Tools.make_demo_images):
        if not os.path.isfile(path):
            parser.error(f"{path} does not exist")

    names = args.cases or ALL_CASES
    if args.state:
        return run_cases(Session.attach(args.state), names)
    session = Session.create()
    try:
        return run_cases(session, names)
    finally:
        session.close()


if __name__ == "__main__":
    sys.exit(main())
