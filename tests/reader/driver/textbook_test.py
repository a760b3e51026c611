#!/usr/bin/env python3
"""Formulas of school and first-year university textbooks in both syntaxes,
through the repository's `speak` launcher against an existing build.

usage: textbook_test.py REPO_ROOT BUILD_DIR

The corpus is ../data/textbook_formulas.tex, the formulas as their authors
write them in LaTeX, and ../data/textbook_formulas.xml, the same formulas as
a TeX converter writes them in MathML. Read strictly, a formula may be
refused for a construct the host has no element for (a subscript, a bound
under a sum, an accent, a function's name as a command), never for a sign
without words in the recording script; and a degree is heard as one.
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT, BUILD = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
TEX = os.path.join(DATA, "textbook_formulas.tex")
MATHML = os.path.join(DATA, "textbook_formulas.xml")


def speak(*arguments):
    environment = dict(os.environ, BUILD_DIR=BUILD)
    return subprocess.run([os.path.join(ROOT, "speak"), *arguments], env=environment,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)


def json_lines(result):
    return [json.loads(line) for line in result.stdout.decode("utf-8").splitlines()]


class Textbooks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(TEX, encoding="utf-8") as file:
            cls.formulas = [line for line in file.read().splitlines()
                            if line.strip() and not line.startswith("%")]
        with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8",
                                         delete=False) as lines:
            lines.write("\n".join(cls.formulas) + "\n")
        try:
            cls.latex = json_lines(speak("--json", "--file", lines.name))
        finally:
            os.unlink(lines.name)
        cls.mathml = json_lines(speak("--json", "--decimal", "point", "--file", MATHML))

    def test_each_syntax_reads_every_formula_of_the_corpus(self):
        self.assertGreater(len(self.formulas), 100)
        self.assertEqual([d["line"] for d in self.latex], list(range(1, len(self.formulas) + 1)))
        self.assertEqual([d["math"] for d in self.mathml], list(range(1, len(self.formulas) + 1)))

    def test_no_formula_is_refused_for_a_sign_without_words(self):
        for syntax, documents in (("LaTeX-like", self.latex), ("MathML", self.mathml)):
            for number, document in enumerate(documents, 1):
                self.assertNotEqual(document.get("code"), "no-words",
                                    (syntax, self.formulas[number - 1], document.get("error")))
            # most are read: what is refused is structure the host lacks
            self.assertGreater(sum(1 for d in documents if "heard" in d), len(documents) * 2 // 3,
                               syntax)

    def test_a_degree_is_heard_as_a_degree(self):
        degrees = [n for n, tex in enumerate(self.formulas) if "^\\circ" in tex]
        self.assertGreater(len(degrees), 5)
        heard_in_mathml = [n for n in degrees if "heard" in self.mathml[n]]
        self.assertGreater(len(heard_in_mathml), 5)
        for syntax, documents in (("LaTeX-like", self.latex), ("MathML", self.mathml)):
            for n in degrees:
                if "heard" not in documents[n]:
                    continue
                heard = documents[n]["heard"]
                self.assertIn(" grados", heard, (syntax, self.formulas[n]))
                self.assertNotIn("elevado a grados", heard, (syntax, self.formulas[n]))
                self.assertNotIn("compuesta con", heard, (syntax, self.formulas[n]))


if __name__ == "__main__":
    unittest.main()
