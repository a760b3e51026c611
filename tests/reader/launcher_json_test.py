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
import subprocess
import sys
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
        self.assertIn(b"never closed", result.stderr)
        self.assertEqual(speak("--module", "missing.dll", "x").returncode, 3)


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
