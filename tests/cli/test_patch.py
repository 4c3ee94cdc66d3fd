"""patch: BPS and IPS patches from the reference to the working image, made
and applied by the tool on real files; the BPS checksums are checked with
Python's zlib, which no one here wrote. Every failure exits 1 with OUT absent
(or as it was) and IN as it was."""

import os
import random
import zlib

from cli_case import CliCase, REFERENCE_FILE, WORKING_FILE


def bps_number(data, at):
    """The format's number at `at`: (value, position after it)."""
    value, shift = 0, 1
    while True:
        byte = data[at]
        at += 1
        value += (byte & 0x7F) * shift
        if byte & 0x80:
            return value, at
        shift <<= 7
        value += shift


def bps_number_bytes(value):
    out = bytearray()
    while True:
        low = value & 0x7F
        value >>= 7
        if value == 0:
            out.append(0x80 | low)
            return bytes(out)
        out.append(low)
        value -= 1


class PatchTest(CliCase):

    def apply(self, patch, source=REFERENCE_FILE, out="out.gba"):
        return self.cli("patch", "apply", patch, source, out)

    def assert_failure_leaves_files(self, result, out, *fragments):
        """Exit 1 with the fragments; OUT never written, both images as they were."""
        self.assert_failure(result, *fragments)
        self.assertFalse(os.path.exists(self.path(out)), "OUT was written")
        self.assertEqual(self.read_bytes(REFERENCE_FILE), self.reference)
        self.assert_working_unchanged()
        self.assertEqual([], [n for n in os.listdir(self.folder) if n.endswith(".saving")])

    def test_bps_round_trip_with_checksums_zlib_agrees_with(self):
        self.assert_success(self.cli("patch", "create", "demo.bps", "--metadata", "Démo 1.0"))
        patch = self.read_bytes("demo.bps")
        self.assertEqual(patch[:4], b"BPS1")
        source_size, at = bps_number(patch, 4)
        target_size, at = bps_number(patch, at)
        metadata_size, at = bps_number(patch, at)
        self.assertEqual((source_size, target_size), (len(self.reference), len(self.working_before)))
        self.assertEqual(patch[at:at + metadata_size].decode("utf-8"), "Démo 1.0")
        footer = [int.from_bytes(patch[-12 + 4 * i:-8 + 4 * i or None], "little") for i in range(3)]
        self.assertEqual(footer, [zlib.crc32(self.reference), zlib.crc32(self.working_before),
                                  zlib.crc32(patch[:-4])])
        self.assertLess(len(patch), 4096)

        self.assert_success(self.apply("demo.bps"))
        self.assertEqual(self.read_bytes("out.gba"), self.working_before)
        self.assertEqual(self.read_bytes(REFERENCE_FILE), self.reference)

    def test_ips_round_trip(self):
        self.assert_success(self.cli("patch", "create", "demo.IPS"))
        patch = self.read_bytes("demo.IPS")
        self.assertEqual((patch[:5], patch[-3:]), (b"PATCH", b"EOF"))
        self.assert_success(self.apply("demo.IPS"))
        self.assertEqual(self.read_bytes("out.gba"), self.working_before)

    def test_any_two_files_of_any_size(self):
        rng = random.Random(3)
        old = rng.randbytes(9 << 20)
        new = bytearray(old)
        new[100:100] = b"inserted" * 1000
        new[-5000:] = b""
        self.write_bytes("old.bin", old)
        self.write_bytes("new.bin", bytes(new))
        for name in ("files.bps", "files.ips"):
            with self.subTest(name):
                self.assert_success(self.cli("patch", "create", name, "--from", "old.bin", "--to", "new.bin"))
                self.assert_success(self.apply(name, "old.bin", "new-again.bin"))
                self.assertEqual(self.read_bytes("new-again.bin"), bytes(new))
        self.assertLess(os.path.getsize(self.path("files.bps")), 20000)

    def other_image(self):
        """Another dump: the reference with one byte changed."""
        other = bytearray(self.reference)
        other[0x100] ^= 0xFF
        self.write_bytes("other.gba", bytes(other))
        return bytes(other)

    def test_a_patch_for_another_image_names_both_checksums(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        other = self.other_image()
        result = self.apply("demo.bps", "other.gba")
        self.assert_failure_leaves_files(result, "out.gba", "this patch is for another image",
                                         f"{zlib.crc32(self.reference):08x}", f"{zlib.crc32(other):08x}")

    def test_an_image_already_patched_is_named_so(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        result = self.apply("demo.bps", WORKING_FILE)
        self.assert_failure_leaves_files(result, "out.gba", "this image is already what this patch makes (CRC32 "
                                         f"{zlib.crc32(self.working_before):08x})")
        self.assertNotIn("another image", result.stderr)

    def test_an_earlier_out_stays_as_it_was_on_failure(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        self.write_bytes("out.gba", b"earlier result")
        self.other_image()
        self.assert_failure(self.apply("demo.bps", "other.gba"), "another image")
        self.assertEqual(self.read_bytes("out.gba"), b"earlier result")

    def test_each_broken_patch_is_refused(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        good = self.read_bytes("demo.bps")
        self.assert_success(self.cli("patch", "create", "demo.ips"))
        good_ips = self.read_bytes("demo.ips")
        damaged = "damaged (its checksum does not match; truncated or changed)"
        flipped = bytearray(good)
        flipped[len(good) // 2] ^= 0x40
        header = b"BPS1" + bps_number_bytes(len(self.reference)) + bps_number_bytes(1 << 32) + b"\x80"
        body = header + b"\x80"
        huge = body + zlib.crc32(self.reference).to_bytes(4, "little") + b"\0\0\0\0"
        huge += zlib.crc32(huge).to_bytes(4, "little")
        cases = {
            "damaged.bps": (bytes(flipped), damaged),
            # A cut BPS file ends in bytes that are no footer: it is the
            # patch that is wrong, not the image.
            "truncated.bps": (good[:len(good) // 2], damaged),
            "first-1000.bps": (good[:1000], damaged),
            "no-footer.bps": (good[:-12], damaged),
            "short.bps": (b"BPS1\x80", "damaged (truncated)"),
            "truncated.ips": (good_ips[:len(good_ips) // 2], "cut off"),
            "no-eof.ips": (good_ips[:-3], 'ends without "EOF"'),
            "empty.ips": (b"", "not a patch"),
            "record-cut.ips": (b"PATCH\x00\x00\x10\x00\x04ab", "cut off"),
            "text.txt": (b"hello", "not a patch"),
        }
        for name, (data, fragment) in cases.items():
            self.write_bytes(name, data)
            # The working image is the wrong image for every patch here:
            # a broken patch is named as broken whichever image it is given.
            for image in (REFERENCE_FILE, WORKING_FILE):
                with self.subTest(name, image=image):
                    result = self.apply(name, image)
                    self.assert_failure_leaves_files(result, "out.gba", name, fragment)
                    self.assertNotIn("another image", result.stderr)
        # A whole patch of the reference that declares a target too large
        # for memory is refused before anything is allocated.
        self.write_bytes("huge.bps", huge)
        self.assert_failure_leaves_files(self.apply("huge.bps"), "out.gba", "huge.bps", "256 MiB limit")

    def test_wrong_size_input_is_refused(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        self.write_bytes("short.gba", self.reference[:-1])
        self.assert_failure_leaves_files(self.apply("demo.bps", "short.gba"), "out.gba", "another image")

    def test_missing_files_are_named(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        self.assert_failure_leaves_files(self.apply("missing.bps"), "out.gba", "missing.bps")
        self.assert_failure_leaves_files(self.apply("demo.bps", "missing.gba"), "out.gba", "missing.gba")
        self.assert_failure_leaves_files(self.cli("patch", "create", "x.bps", "--from", "missing.gba"),
                                         "x.bps", "missing.gba")

    def test_out_may_not_be_an_input(self):
        self.assert_success(self.cli("patch", "create", "demo.bps"))
        self.assert_failure(self.apply("demo.bps", REFERENCE_FILE, REFERENCE_FILE), "is also an input")
        self.assert_failure(self.apply("demo.bps", REFERENCE_FILE, "demo.bps"), "is also an input")
        self.assertEqual(self.read_bytes(REFERENCE_FILE), self.reference)
        self.assert_failure(self.cli("patch", "create", "same.bps", "--to", "same.bps"), "same.bps")
        self.assert_failure(self.cli("patch", "create", "demo.bps", "--from", "demo.bps"), "is also an input")

    def test_ips_refuses_targets_past_16_mib(self):
        self.write_bytes("big.bin", bytes((16 << 20) + 1))
        self.assert_failure_leaves_files(self.cli("patch", "create", "big.ips", "--to", "big.bin"),
                                         "big.ips", "16 MiB")

    def test_usage_errors(self):
        cases = [
            ("patch",),
            ("patch", "merge"),
            ("patch", "create"),
            ("patch", "create", "demo.xdelta"),
            ("patch", "create", "demo.ips", "--metadata", "v1"),
            ("patch", "apply", "demo.bps", REFERENCE_FILE),
            ("patch", "apply", "demo.bps", REFERENCE_FILE, "out.gba", "--metadata", "x"),
            ("patch", "create", "demo.bps", "--unknown"),
        ]
        for args in cases:
            with self.subTest(args):
                self.assert_usage_error(self.cli(*args), "patch")
                self.assertEqual(sorted(os.listdir(self.folder)), [REFERENCE_FILE, WORKING_FILE])

    def test_help(self):
        result = self.assert_success(self.cli("patch", "--help"))
        self.assertIn("patch apply PATCH IN OUT", result.stdout)
        self.assertIn("patch", self.assert_success(self.cli("--help")).stdout)
