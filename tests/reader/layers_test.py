#!/usr/bin/env python3
"""The reader's layers, checked on its sources' includes.

usage: layers_test.py REPOSITORY

A layer of reader/ includes only itself and the layers before it (text,
syntax, module, bank, output, driver); the syntax layer knows the host only
by its kind codes (host/kinds.h); a portable source (one of the libraries
that reader/CMakeLists.txt defines before it returns in the native build)
includes neither <windows.h> nor a header of a Windows-only source; a
Windows file of its own (NAME_windows.cpp) holds the Windows calls behind a
portable NAME.cpp.
"""
import pathlib
import re
import sys
import unittest

LAYERS = ["text", "syntax", "module", "bank", "output", "driver"]
INCLUDE = re.compile(r'^#include [<"]([^>"]+)[>"]', re.MULTILINE)


class Layers(unittest.TestCase):
    root = None

    def sources(self):
        reader = self.root / "reader"
        return sorted(p for p in reader.rglob("*") if p.suffix in (".cpp", ".h"))

    def layer_of(self, path):
        return path.relative_to(self.root / "reader").parts[0]

    def includes(self, path):
        return INCLUDE.findall(path.read_text(encoding="utf-8"))

    def portable(self):
        """The sources listed before the native build returns, but for the
        Windows files that CMake chooses in their place on Windows."""
        listed = (self.root / "reader" / "CMakeLists.txt").read_text(encoding="utf-8")
        native = re.split(r"^\s+return\(\)$", listed, maxsplit=1, flags=re.MULTILINE)[0]
        names = re.findall(r"(?:^|[\s(])(\w+/[\w/]+\.cpp)(?=[\s)]|$)", native, re.MULTILINE)
        return {self.root / "reader" / name for name in names if not name.endswith("_windows.cpp")}

    def test_a_layer_includes_no_later_layer(self):
        for path in self.sources():
            own = LAYERS.index(self.layer_of(path))
            for name in self.includes(path):
                if name.startswith("reader/"):
                    layer = name.split("/")[1]
                    self.assertLessEqual(LAYERS.index(layer), own, f"{path}: {name}")

    def test_the_syntax_knows_the_host_by_its_kind_codes_only(self):
        for path in self.sources():
            if self.layer_of(path) in ("text", "syntax"):
                for name in self.includes(path):
                    if name.startswith("host/"):
                        self.assertEqual(name, "host/kinds.h", f"{path}: {name}")

    def test_a_windows_file_stands_beside_a_portable_one(self):
        portable = self.portable()
        for path in self.sources():
            if path.name.endswith("_windows.cpp"):
                twin = path.with_name(path.name.replace("_windows.cpp", ".cpp"))
                self.assertIn(twin, portable, f"{path}: no portable {twin.name} beside it")

    def test_portable_sources_include_nothing_of_windows(self):
        portable = self.portable()
        self.assertTrue(portable, "reader/CMakeLists.txt lists no portable source")
        windows_headers = {
            str(p.with_suffix(".h").relative_to(self.root))
            for p in self.sources()
            if p.suffix == ".cpp" and p not in portable and p.with_suffix(".h").exists()
        }
        for path in portable:
            self.assertTrue(path.exists(), f"listed but missing: {path}")
            header = path.with_suffix(".h")
            for source in [path] + ([header] if header.exists() else []):
                for name in self.includes(source):
                    self.assertNotEqual(name, "windows.h", f"{source}")
                    self.assertNotIn(name, windows_headers, f"{source}: {name}")


if __name__ == "__main__":
    Layers.root = pathlib.Path(sys.argv.pop(1)).resolve()
    unittest.main()
