"""What patch create and patch apply say they wrote, and patch info reading a
patch back; sizes and CRC32s checked with Python's zlib, IPS records with a
reader written here from the format's description."""

import zlib

from cli_case import CliCase, REFERENCE_FILE, WORKING_FILE


def crc(data):
    return f"{zlib.crc32(data):08x}"


def ips_records(patch):
    """(records, runs, bytes written, furthest end, cut size or None)."""
    at, records, runs, written, end = 5, 0, 0, 0, 0
    while patch[at:at + 3] != b"EOF":
        offset, size = int.from_bytes(patch[at:at + 3], "big"), int.from_bytes(patch[at + 3:at + 5], "big")
        at += 5
        if size == 0:
            size, at, runs = int.from_bytes(patch[at:at + 2], "big"), at + 3, runs + 1
        else:
            at += size
        records, written, end = records + 1, written + size, max(end, offset + size)
    rest = patch[at + 3:]
    return records, runs, written, end, int.from_bytes(rest, "big") if rest else None


class PatchInfoTest(CliCase):

    def test_create_and_apply_say_what_they_wrote(self):
        result = self.assert_success(self.cli("patch", "create", "fr.bps", "--metadata", "Français 0.3"))
        patch = self.read_bytes("fr.bps")
        self.assertEqual(result.stderr, f"kestovar-cli: patch create: wrote fr.bps ({len(patch)} bytes): source CRC32 "
                                        f"{crc(self.reference)}, target CRC32 {crc(self.working_before)}, "
                                        f"patch CRC32 {crc(patch[:-4])}\n")
        result = self.assert_success(self.cli("patch", "create", "fr.ips"))
        self.assertEqual(result.stderr, f"kestovar-cli: patch create: wrote fr.ips ({len(self.read_bytes('fr.ips'))} "
                                        f"bytes): source CRC32 {crc(self.reference)}, target CRC32 "
                                        f"{crc(self.working_before)}\n")
        for name in ("fr.bps", "fr.ips"):
            with self.subTest(patch=name):
                result = self.assert_success(self.cli("patch", "apply", name, REFERENCE_FILE, "out.gba"))
                self.assertEqual(result.stdout, "")
                self.assertEqual(result.stderr, f"kestovar-cli: patch apply: wrote out.gba ({len(self.working_before)}"
                                                f" bytes, CRC32 {crc(self.working_before)}) from {REFERENCE_FILE} "
                                                f"(CRC32 {crc(self.reference)})\n")

    def test_info_of_a_bps_patch(self):
        self.assert_success(self.cli("patch", "create", "fr.bps", "--metadata", "Français 0.3"))
        patch = self.read_bytes("fr.bps")
        result = self.assert_success(self.cli("patch", "info", "fr.bps"))
        self.assertEqual(result.stdout,
                         f"format:   BPS\n"
                         f"source:   {len(self.reference)} bytes, CRC32 {crc(self.reference)}\n"
                         f"target:   {len(self.working_before)} bytes, CRC32 {crc(self.working_before)}\n"
                         f"patch:    {len(patch)} bytes, CRC32 {crc(patch[:-4])}\n"
                         f"metadata: Français 0.3\n")
        self.assertEqual(result.stderr, "")

    def test_info_of_an_ips_patch(self):
        working = bytearray(self.reference)
        working[0x100:0x140] = b"\x07" * 0x40       # a run
        working[0x7FFFF0:0x7FFFF8] = b"abcdefgh"     # a record near the end
        self.write_bytes("hack.gba", bytes(working))
        self.write_bytes("short.gba", self.reference[:0x200000])
        for name, target in (("fr.ips", "hack.gba"), ("cut.ips", "short.gba")):
            with self.subTest(patch=name):
                self.assert_success(self.cli("patch", "create", name, "--to", target))
                records, runs, written, end, cut = ips_records(self.read_bytes(name))
                self.assertTrue(runs if name == "fr.ips" else cut)
                size = f"cut to {cut} bytes" if cut is not None else \
                    f"at least {end} bytes (the image's own size when larger)"
                result = self.assert_success(self.cli("patch", "info", name))
                self.assertEqual(result.stdout,
                                 f"format:   IPS\n"
                                 f"patch:    {len(self.read_bytes(name))} bytes\n"
                                 f"records:  {records} ({runs} {'run' if runs == 1 else 'runs'})\n"
                                 f"writes:   {written} bytes, up to byte {end}\n"
                                 f"size:     {size}\n")

    def test_info_refuses_what_is_no_whole_patch(self):
        self.assert_success(self.cli("patch", "create", "fr.bps"))
        self.assert_success(self.cli("patch", "create", "fr.ips"))
        bps, ips = self.read_bytes("fr.bps"), self.read_bytes("fr.ips")
        changed = bytearray(bps)
        changed[len(bps) // 2] ^= 1
        cases = [("cut.bps", bps[:1000], "the BPS patch is damaged (its checksum does not match; truncated or changed)"),
                 ("changed.bps", bytes(changed), "the BPS patch is damaged"),
                 ("header.bps", bps[:10], "the BPS patch is damaged (truncated)"),
                 ("cut.ips", ips[:len(ips) // 2], "the IPS patch is damaged"),
                 ("image.gba", self.reference[:4096], "not a patch")]
        for name, data, message in cases:
            with self.subTest(patch=name):
                self.write_bytes(name, data)
                self.assert_failure(self.cli("patch", "info", name), f"{name}: {message}")
        self.assert_usage_error(self.cli("patch", "info"), "patch info: missing argument")
        self.assert_usage_error(self.cli("patch", "info", "fr.bps", "--metadata", "x"),
                                "--metadata is an option of patch create")
        self.assertEqual(self.read_bytes(WORKING_FILE), self.working_before)
