#!/usr/bin/env python3
"""The launcher and the JSON output as a Linux user meets them.

usage: launcher_json_test.py REPO_ROOT BUILD_DIR

Runs the repository's `speak` launcher against an existing build: arguments
must arrive unchanged (quotes, backslashes, non-ASCII), the exit status must
be speak's own, and every JSON document must parse with the expected
content.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT, BUILD = sys.argv[1], sys.argv[2]
del sys.argv[1:3]


def speak(*arguments):
    environment = dict(os.environ, BUILD_DIR=BUILD)
    return subprocess.run([os.path.join(ROOT, "speak"), *arguments], env=environment,
                          capture_output=True, timeout=300)


class Launcher(unittest.TestCase):
    def test_passes_arguments_unchanged(self):
        result = speak("--flat", 'x \\le "', "\u2265 \\frac{1}{2}")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode("utf-8"),
                         'Bukvi\\x_b,Znaki\\menr,Bukvi\\"_b,Znaki\\bolr,M_MN_C\\001_p,M_MN_O\\002_2\n')

    def test_keeps_the_exit_status(self):
        result = speak("\\frac{1}{")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, b"")
        # the fault's caret, under the brace that is never closed
        self.assertTrue(result.stderr.endswith(b"\n  \\frac{1}{\n          ^\n"), result.stderr)
        self.assertEqual(speak("--module", "missing.dll", "x").returncode, 3)


class KeptServer(unittest.TestCase):
    """The wine server the launcher keeps between calls, and wine's background
    processes that live as long as it, must not hold a caller's pipes open: a
    caller that reads both outputs sees their end when speak ends."""

    def test_pipes_end_with_the_program_not_with_the_server(self):
        build = tempfile.mkdtemp(prefix="speak-server-")
        prefix = os.path.join(build, "wineprefix")
        try:
            os.symlink(os.path.join(BUILD, "bin"), os.path.join(build, "bin"))
            environment = dict(os.environ, BUILD_DIR=build, SPEAK_WINESERVER_SECONDS="120")
            command = [os.path.join(ROOT, "speak"), "--flat", "x"]
            # The first call makes the prefix; once its server is gone, the
            # second starts the kept server with the caller's pipes open.
            for _ in range(2):
                stop_server(prefix)
                result = subprocess.run(command, env=environment, capture_output=True,
                                        timeout=100)
                self.assertEqual(result.stdout, b"Bukvi\\x_b\n", result.stderr)
        finally:
            stop_server(prefix)
            shutil.rmtree(build, ignore_errors=True)


def stop_server(prefix):
    for option in ("-k", "-w"):
        subprocess.run(["wineserver", option], env=dict(os.environ, WINEPREFIX=prefix),
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)


class Json(unittest.TestCase):
    def parsed(self, *arguments):
        result = speak("--json", *arguments)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout.decode("utf-8"))

    def test_typical_request(self):
        document = self.parsed("x^2 = \\frac{1}{2}")
        self.assertEqual(document["formula"], "x^2 = \\frac{1}{2}")
        self.assertEqual([part["list"] for part in document["parts"]],
                         ["Bukvi\\x_b", "Znaki\\st,M_MN_C\\002_p", "Znaki\\equal",
                          "M_MN_C\\001_p", "M_MN_O\\002_2"])
        self.assertEqual([part["path"] for part in document["parts"]],
                         [[1], [2, 0], [3], [4, 1, 0], [4, 2, 0]])
        self.assertEqual([part["words"] for part in document["parts"]],
                         [["equis"], ["elevado a", "dos"], ["igual a"], ["uno"], ["medios"]])
        self.assertEqual(document["heard"], "equis elevado a dos igual a uno medios")
        tree = document["tree"]
        self.assertEqual((tree["element"], tree["kind"]), ("formula", 9))
        self.assertEqual([part["position"] for part in tree["parts"]], [0, 1, 2, 3, 4])

    def test_awkward_characters(self):
        document = self.parsed('" \\le \u2264 \\list{1,,5}')
        self.assertEqual(document["formula"], '" \\le \u2264 \\list{1,,5}')
        self.assertEqual(document["parts"][0]["list"], 'Bukvi\\"_b')
        self.assertEqual(document["parts"][-1]["clips"], ["M_MN_C\\001_p", "M_MN_C\\005_p"])

    def test_inventory(self):
        document = self.parsed("--inventory", "--letters", "x", "--magnitudes", "1")
        self.assertIn("Znaki\\st", document["folders"]["Znaki"])
        self.assertEqual(document["count"], sum(map(len, document["folders"].values())))

    def test_script(self):
        document = self.parsed("--script", "--letters", "aA/", "--magnitudes", "1")
        clips = {entry["clip"]: entry for entry in document["clips"]}
        self.assertEqual(document["count"], len(document["clips"]))
        self.assertEqual(clips["M_MN_O\\002_2"]["words"], "medios")
        self.assertTrue(clips["M_MN_O\\002_2"]["twoForms"])
        self.assertEqual(clips["Bukvi\\A_b"]["sameFile"], ["Bukvi\\a_b"])
        self.assertIsNone(clips["Bukvi\\/_b"]["file"])
        self.assertEqual(clips["Znaki\\st"]["file"], "Znaki/st.wav")
        self.assertTrue(all(entry["words"] for entry in document["clips"]))


if __name__ == "__main__":
    unittest.main()
