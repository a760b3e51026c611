#!/usr/bin/env python3
"""The release's texts that tools/release/ writes and reads back: what a
linker map says a file was linked from, which library a linked file
belongs to, the notices file read as written, the changelog dated.

usage: release_texts_test.py TREE
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "tools", "release"))
import make_bundle  # noqa: E402
import third_party  # noqa: E402

GCC = "/usr/lib/gcc/i686-w64-mingw32/12-posix/"
MINGW = GCC + "../../../../i686-w64-mingw32/lib/../lib/"

# A GNU ld map cut down to one line of each kind.
MAP = f"""Archive member included to satisfy reference by file (symbol)

../lib/libreader_expat.a(xmlparse.c.obj)
                              CMakeFiles/speak.dir/objects.a(main.cpp.obj) (XML_Parse)
{MINGW}libpthread.a(libwinpthread_la-thread.o)
                              {GCC}libstdc++.a(thread.o) (pthread_create)

Discarded input sections

 .text          0x00000000        0x8 {MINGW}libuser32.a(libuser32s00001.o)

Memory Configuration

Linker script and memory map

 .text          0x00401000      0x120 {MINGW}crt2.o
 .text$_ZN9tutorlang8ClipSink10PutBoundedERjDs
                0x00401120       0x40 ../lib/libtutorlang_core.a(walker.cpp.obj)
 .edata         0x00407000       0x99 dll stuff
                0x004024b8        0x4 LONG 0x0
                0x00401120                tutorlang::ClipSink::PutBounded(unsigned int&, char16_t)
"""


class LinkedInputs(unittest.TestCase):
    def test_archives_and_objects_of_a_map(self):
        self.assertEqual(third_party.linked_inputs(MAP), {
            "../lib/libreader_expat.a", MINGW + "libpthread.a", MINGW + "crt2.o",
            "../lib/libtutorlang_core.a"})

    def test_each_runtime_file_belongs_to_its_library(self):
        cases = [
            (GCC + "libstdc++.a", "libstdc++"),
            (GCC + "libgcc_eh.a", "libgcc"),
            (GCC + "crtbegin.o", "libgcc"),
            (MINGW + "libpthread.a", "winpthreads"),
            (MINGW + "libmingwex.a", "mingw-w64 runtime"),
            (MINGW + "crt2.o", "mingw-w64 runtime"),
            ("/usr/src/expat/expat/lib/xmlparse.c", "expat"),
            ("/usr/src/googletest/googletest/src/gtest-all.cc", "GoogleTest"),
        ]
        for path, name in cases:
            with self.subTest(path=path):
                self.assertEqual(third_party.library_of(path).name, name)
        self.assertIsNone(third_party.library_of("/usr/lib/x86_64-linux-gnu/libz.a"))


def section(name, copyright_text, licence_files=None):
    return {"name": name, "package": name.lower(), "version": "1.0-1",
            "origin": "the installed binary package", "licence": "MIT " * 30,
            "note": "", "copyright_path": f"/usr/share/doc/{name}/copyright",
            "copyright": copyright_text, "licence_files": licence_files or {}}


class Notices(unittest.TestCase):
    def test_read_as_written(self):
        carried = {"speak.exe": ["Alpha", "Beta"], "tests/a_tests.exe": ["Beta", "Gamma"],
                   "booklang.dll": []}
        shared = "Files: *\nCopyright: 2001 Someone\nLicense: MIT\n text\n"
        sections = [section("Alpha", "Copyright: 1999 Alpha's authors\n"),
                    section("Beta", shared, {"/usr/share/common-licenses/GPL-3": "GPL text\n"}),
                    section("Gamma", shared)]
        text = third_party.notices_text("bundle 1.0.0", carried, sections)
        read_carried, read_sections = third_party.read_notices(text.replace("\n", "\r\n"))

        self.assertEqual(read_carried, carried)
        self.assertEqual(list(read_sections), ["Alpha", "Beta", "Gamma"])
        beta = read_sections["Beta"]
        self.assertEqual(beta["fields"]["Debian package"],
                         "beta 1.0-1 (the installed binary package)")
        self.assertEqual(beta["fields"]["Licence"], ("MIT " * 30).strip())
        self.assertEqual(beta["fields"]["Carried by"], "speak.exe, tests\\a_tests.exe")
        self.assertEqual(beta["texts"], {
            "/usr/share/doc/Beta/copyright": shared.rstrip("\n").split("\n"),
            "/usr/share/common-licenses/GPL-3": ["GPL text"]})
        # The same copyright file is given once; its second library points at it.
        self.assertEqual(text.count("Copyright: 2001 Someone"), 1)
        self.assertEqual(read_sections["Gamma"]["texts"], beta["texts"])


class Changelog(unittest.TestCase):
    EPOCH = 1798260864  # 2026-12-26 04:54:24 UTC

    def test_the_version_is_dated_with_the_commit_day(self):
        text = "# Changelog\n\n## 1.1.0 (not yet released)\n\n- a\n\n## 1.0.0 (2026-12-25)\n"
        self.assertEqual(make_bundle.dated_changelog(text, "1.1.0+g1a2b3c4.dirty", self.EPOCH),
                         text.replace("(not yet released)", "(2026-12-26)"))

    def test_a_version_dated_already_stays(self):
        text = "## 1.1.0 (2026-12-20)\n"
        self.assertEqual(make_bundle.dated_changelog(text, "1.1.0+g1a2b3c4", self.EPOCH), text)

    def test_refused(self):
        for text in ["## 1.0.0 (2026-12-25)\n",
                     "## 1.2.0 (not yet released)\n## 1.1.0 (not yet released)\n"]:
            with self.subTest(text=text), self.assertRaises(make_bundle.BundleError):
                make_bundle.dated_changelog(text, "1.1.0+g1a2b3c4", self.EPOCH)


if __name__ == "__main__":
    unittest.main()
