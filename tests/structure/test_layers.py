"""The house of the code: each folder includes only the rooms below it, so no
include runs back up and none goes round in a circle; only platform/ and the
Windows shells talk to the file system; a unit test is found by its source's
name, in the folder that mirrors it."""

import json
import os
import re
import unittest

ROOT = os.path.abspath(os.environ.get("KESTOVAR_SOURCE", os.path.join(os.path.dirname(__file__), "..", "..")))


def load_layers(path):
    """The map of cmake/KestovarLayers.cmake as the configure wrote it: each
    folder of the product and the folders it may include besides itself."""
    with open(path, encoding="utf-8") as f:
        return {folder: set(below) for folder, below in json.load(f).items()}


# The build links each folder's library by this same map: the one of the
# build that runs the test, or by hand the native build's (build/).
LAYERS = load_layers(os.environ.get("KESTOVAR_LAYERS", os.path.join(ROOT, "build", "layers.json")))

# Calls and headers that reach the file system: only the seam makes them.
FILE_SYSTEM = re.compile(
    r"#include\s*<(filesystem|sys/stat\.h|unistd\.h|dirent\.h)>"
    r"|\b(fopen|_wfopen|realpath|_fullpath|readlink|std::filesystem)\b|\bstat\s*\(")
# Where a file-system call is the job: the seam itself, and the build step
# that turns the demo's font into source, compiled on its own for the host.
FILE_SYSTEM_ALLOWED = ("platform",)
FILE_SYSTEM_ALLOWED_FILES = ("tools/demo/demo_font_glyphs.cpp",)
# Folders of programs beside the product that go through the seam too.
FILE_SYSTEM_CHECKED = ("tools",)

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/', re.MULTILINE)
SOURCE_SUFFIXES = (".cpp", ".h", ".c")


def sources(folder):
    for directory, _, names in os.walk(os.path.join(ROOT, folder)):
        for name in sorted(names):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.DOTALL)
    return re.sub(r"//[^\n]*", "", text)


def upward_includes(layers, includes_of):
    """(file, folder it includes) for every include outside what its folder may reach."""
    found = []
    for folder, files in includes_of.items():
        for path, included in files:
            for target in included:
                if target != folder and target in layers and target not in layers[folder]:
                    found.append((path, target))
    return found


def circle(layers):
    """A list of folders that reach each other round in a circle, or None."""
    state = {}

    def visit(folder, trail):
        state[folder] = "open"
        for below in sorted(layers[folder]):
            if state.get(below) == "open":
                return trail + [folder, below]
            if below not in state:
                found = visit(below, trail + [folder])
                if found:
                    return found
        state[folder] = "done"
        return None

    for folder in sorted(layers):
        if folder not in state:
            found = visit(folder, [])
            if found:
                return found
    return None


class LayersTest(unittest.TestCase):
    def includes_of(self):
        result = {}
        for folder in LAYERS:
            result[folder] = [(os.path.relpath(p, ROOT), set(INCLUDE.findall(read(p)))) for p in sources(folder)]
        return result

    def test_the_checker_finds_an_include_running_up_and_a_circle(self):
        layers = {"low": set(), "high": {"low"}}
        self.assertEqual(upward_includes(layers, {"low": [("low/a.cpp", {"high"})], "high": []}),
                         [("low/a.cpp", "high")])
        self.assertEqual(upward_includes(layers, {"low": [], "high": [("high/b.cpp", {"low", "high"})]}), [])
        self.assertIsNotNone(circle({"a": {"b"}, "b": {"c"}, "c": {"a"}}))
        self.assertIsNone(circle(layers))

    def test_every_folder_includes_only_the_rooms_below_it(self):
        self.assertIsNone(circle(LAYERS))
        found = upward_includes(LAYERS, self.includes_of())
        self.assertEqual(found, [], "\n".join(f"{path} includes {target}/" for path, target in found))

    def test_every_include_names_a_folder_of_the_tree(self):
        known = set(LAYERS) | {"tests", "bench", "fuzz"}
        for folder, files in self.includes_of().items():
            for path, included in files:
                self.assertEqual(included - known, set(), path)

    def test_only_the_seam_reaches_the_file_system(self):
        found = []
        for folder in list(LAYERS) + list(FILE_SYSTEM_CHECKED):
            if folder in FILE_SYSTEM_ALLOWED:
                continue
            for path in sources(folder):
                if os.path.relpath(path, ROOT) in FILE_SYSTEM_ALLOWED_FILES:
                    continue
                for match in FILE_SYSTEM.finditer(strip_comments(read(path))):
                    found.append(f"{os.path.relpath(path, ROOT)}: {match.group(0)}")
        self.assertEqual(found, [], "\n".join(found))

    def test_a_unit_test_is_named_after_its_source_in_the_mirrored_folder(self):
        units = os.path.join(ROOT, "tests", "unit")
        missing = []
        for directory, _, names in os.walk(units):
            folder = os.path.relpath(directory, units)
            if folder.split(os.sep)[0] == "support":
                continue
            for name in names:
                # A peer test checks a format against another program, not one source.
                if not name.endswith("_test.cpp") or name.endswith("_peer_test.cpp"):
                    continue
                stem = os.path.join(ROOT, folder, name[: -len("_test.cpp")])
                if not any(os.path.exists(stem + suffix) for suffix in SOURCE_SUFFIXES):
                    missing.append(os.path.join(folder, name))
        self.assertEqual(missing, [], "tests without a source of their name: " + ", ".join(sorted(missing)))


if __name__ == "__main__":
    unittest.main()
