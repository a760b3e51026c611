#!/usr/bin/env python3
"""What a bank of one recording per clip says wrongly, over the school corpus
and over MathML written as converters write it, through the repository's
`speak` launcher against an existing build.

usage: bank_report_test.py REPO_ROOT BUILD_DIR

`--bank-limits` is held to the marks of `--json` on the same formulas (each
formula by its worst mark, each cause once per formula, each set of causes
that come together), to the summary line of a batch, and to the counts that
docs/speak.md and docs/spanish-bank.md quote. Through the extended module
(the proposed bank) the readings it was built for, and no part marked.
"""
import collections
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

ROOT, BUILD = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "school_formulas.xml")

# The corpus read strictly, as the manuals quote it: the formulas by their
# worst mark, and each cause with its formulas.
STRICT = {"spoken": 444, "refused": 66, "value": 71, "unnatural": 99, "unmarked": 274}
STRICT_CAUSES = {
    "denominator-end": 37, "radicand-end": 36, "argument-end": 15, "list-items-run-together": 1,
    "squared": 59, "mixed-number-without-y": 19, "root-index": 18, "before-noun": 13, "cubed": 9,
    "after-numerator-one": 3, "singular-after-one": 3,
}


def speak(*arguments, stdin=None):
    environment = dict(os.environ, BUILD_DIR=BUILD)
    return subprocess.run([os.path.join(ROOT, "speak"), *arguments], env=environment,
                          input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)


def marks_of(document):
    """Each mark of a formula's JSON document as (context, class)."""
    return [(mark["context"], mark["class"]) for part in document.get("parts", [])
            for mark in part.get("bank", [])]


def report(text):
    """The figures of a --bank-limits report."""
    header = re.search(r"Bank limits over (\d+) formulas? spoken(?: \((\d+) refused\))?:\n"
                       r" *(\d+) heard with a different value\n"
                       r" *(\d+) heard unnaturally, but understood\n"
                       r" *(\d+) with no part marked\n", text)
    causes = {name: int(count) for name, count in
              re.findall(r"(?m)^  ([a-z-]+): (\d+) formulas?$", text)}
    together = {}
    for count, names in re.findall(r"(?m)^ +(\d+)  ([a-z-]+(?:, [a-z-]+)*)$",
                                   text.split("Causes together (formulas):\n")[-1]):
        together[tuple(names.split(", "))] = int(count)
    spoken, refused, value, unnatural, unmarked = (int(g or 0) for g in header.groups())
    return {"spoken": spoken, "refused": refused, "value": value, "unnatural": unnatural,
            "unmarked": unmarked}, causes, together


def expected_from_json(documents):
    """The report's figures worked out from the marks of --json."""
    counts = collections.Counter()
    causes = collections.Counter()
    together = collections.Counter()
    for document in documents:
        if "parts" not in document:
            counts["refused"] += 1
            continue
        counts["spoken"] += 1
        marks = marks_of(document)
        classes = {kind for _, kind in marks}
        counts["value" if "value" in classes else "unnatural" if classes else "unmarked"] += 1
        names = sorted({name for name, _ in marks})
        causes.update(names)
        if names:
            together[tuple(names)] += 1
    return {key: counts[key] for key in ("spoken", "refused", "value", "unnatural",
                                         "unmarked")}, dict(causes), dict(together)


class SchoolCorpus(unittest.TestCase):
    def test_bank_limits_are_the_marks_of_every_formula(self):
        for options in ([], ["--lenient"]):
            limits = speak("--bank-limits", *options, "--file", CORPUS)
            documents = [json.loads(line) for line in
                         speak("--json", *options, "--file", CORPUS).stdout.decode().splitlines()]
            self.assertEqual(report(limits.stdout.decode()), expected_from_json(documents),
                             options)

    def test_the_figures_the_manuals_quote(self):
        counts, causes, _ = report(speak("--bank-limits", "--file", CORPUS).stdout.decode())
        self.assertEqual(counts, STRICT)
        self.assertEqual(causes, STRICT_CAUSES)
        # read leniently, the formulas that are refused strictly add none
        lenient, lenient_causes, _ = report(
            speak("--bank-limits", "--lenient", "--file", CORPUS).stdout.decode())
        self.assertEqual((lenient["value"], lenient["unnatural"], lenient_causes),
                         (STRICT["value"], STRICT["unnatural"], STRICT_CAUSES))

    def test_the_batch_summary_counts_the_same(self):
        summary = speak("--flat", "--file", CORPUS).stderr.decode().splitlines()[-1]
        self.assertTrue(summary.endswith(
            "; the bank says %d with a different value, %d unnaturally"
            % (STRICT["value"], STRICT["unnatural"])), summary)


class Mathml(unittest.TestCase):
    """The readings a listener takes for another value, written as MathML
    converters write them, and their neighbours that are heard rightly."""

    CASES = [
        ("<mo>(</mo><mn>2000</mn><mo>,</mo><mn>500</mn><mo>)</mo>",
         ["list-items-run-together"]),
        ("<mi>f</mi><mo>(</mo><mn>100</mn><mo>,</mo><mn>20</mn><mo>)</mo>",
         ["list-items-run-together"]),
        ("<mo>(</mo><mn>3</mn><mo>,</mo><mn>5</mn><mo>)</mo>", []),
        ("<mn>5</mn><mo>!</mo>", ["factorial"]),
        ("<mi>sin</mi><mi>x</mi>", ["spelt-function-name"]),
        ("<mi>log</mi><mo>&#x2061;</mo><mo>(</mo><mi>x</mi><mo>)</mo>", ["spelt-function-name"]),
        ("<mi>s</mi><mi>x</mi>", []),
        ("<msqrt><mi>x</mi><mo>+</mo><mn>1</mn></msqrt>", ["radicand-end"]),
        ("<msqrt><mi>x</mi></msqrt><mo>+</mo><mn>1</mn>", []),
        ("<msup><mi>x</mi><mrow><mi>n</mi><mo>+</mo><mn>1</mn></mrow></msup>", ["exponent-end"]),
        ("<mfrac><mi>a</mi><mrow><mi>b</mi><mi>c</mi></mrow></mfrac>", ["denominator-end"]),
        ("<mn>3</mn><mfrac><mn>1</mn><mn>2</mn></mfrac>", ["mixed-number-without-y"]),
        ("<mn>1.00</mn>", ["zero-decimals"]),
        ("<mo>|</mo><mi>x</mi><mo>|</mo>", ["absolute-value", "absolute-value"]),
        ("<mn>1</mn><mo>&#xb0;</mo>", ["noun-after-one"]),
    ]

    def test_each_reading_is_marked_by_its_structure(self):
        document = "<doc>" + "".join("<math>%s</math>" % math for math, _ in self.CASES) + "</doc>"
        result = speak("--json", "-", stdin=document.encode())
        self.assertEqual(result.returncode, 0, result.stderr)
        documents = [json.loads(line) for line in result.stdout.decode().splitlines()]
        for (math, contexts), document in zip(self.CASES, documents):
            self.assertEqual([name for name, _ in marks_of(document)], contexts, math)


class ExtendedModule(unittest.TestCase):
    """The extended module (the proposed bank, docs/spanish-bank.md): the
    readings it was built for, and no mark of any structure or context on
    the corpus, on MathML or on those readings."""

    MODULE = ["--module", os.path.join(BUILD, "bin", "extended", "tutorlang.dll")]
    HEARD = [
        ("x^2", "equis al cuadrado"),
        ("x^3", "equis al cubo"),
        ("\\sqrt[3]{8}", "raíz cúbica de ocho"),
        ("\\sqrt[n]{x}", "raíz enésima de equis"),
        ("\\sqrt[22]{x}", "raíz de índice veintidós de equis"),
        ("\\frac{1}{2}", "un medio"),
        ("\\frac{21}{2}", "veintiún medios"),
        ("\\frac{1}{32}", "uno entre treinta y dos"),
        ("\\frac{3}{1}", "tres entre uno"),
        ("\\frac{3}{1000}", "tres milésimos"),
        ("\\frac{7}{21000}", "siete entre veintiún mil"),
        ("21000", "veintiún mil"),
        ("1000", "mil"),
        ("1000000", "un millón"),
        ("101000000", "ciento un millones"),
        ("2001000000", "dos mil un millones"),
        ("2500000000", "dos mil quinientos millones"),
        ("5!", "cinco factorial"),
        ("f'''(x)", "efe tercera de equis"),
        ("\\list{2000,500}", "dos mil, quinientos"),
        ("2\\frac{3}{4}", "dos y tres cuartos"),
        ("30\\frac{1}{2}", "treinta y medio"),
        ("2\\frac{1}{4}", "dos y un cuarto"),
        ("3,14", "tres coma catorce"),
        ("2,05", "dos coma cero cinco"),
        ("3,00", "tres coma cero cero"),
        ("3,14159", "tres coma uno cuatro uno cinco nueve"),
        ("A + a", "a mayúscula más a"),
        ("x^{n+1}", "equis elevado a abre paréntesis ene más uno cierra paréntesis"),
        ("\\sqrt{x+1}", "raíz cuadrada de abre paréntesis equis más uno cierra paréntesis"),
        ("f(x+1)", "efe abre paréntesis equis más uno cierra paréntesis"),
        ("\\frac{a}{bc}", "a entre abre paréntesis be ce cierra paréntesis"),
        ("x^{a+\\sqrt{a+b}}", "equis elevado a abre paréntesis a más raíz cuadrada de abre "
                              "paréntesis a más be cierra paréntesis cierra paréntesis"),
        ("x^{1+\\frac{1}{0}}", "equis elevado a abre paréntesis uno más uno entre cero cierra "
                              "paréntesis"),
        ("x^{1+2\\frac{1}{2}}", "equis elevado a abre paréntesis uno más dos y medio cierra "
                               "paréntesis"),
        ("x/2", "equis entre dos"),
        ("|x+1|", "valor absoluto de abre paréntesis equis más uno cierra paréntesis"),
        ("f^{-1}(x)", "efe inversa de equis"),
        ("sin(x)", "seno de equis"),
        ("\\sin^2 \\alpha + \\cos^2 \\alpha", "seno al cuadrado de alfa más coseno al "
                                           "cuadrado de alfa"),
        ("\\log^{n+1} x", "logaritmo elevado a abre paréntesis ene más uno cierra paréntesis "
                          "de equis"),
        ("21 €", "veintiún euros"),
        ("1°", "un grado"),
        ("2000000 €", "dos millones de euros"),
    ]

    def test_formulas_are_heard_as_spanish_says_them(self):
        for formula, words in self.HEARD:
            result = speak(*self.MODULE, "--words", formula)
            self.assertEqual(result.returncode, 0, result.stderr)
            out = result.stdout.decode()
            self.assertEqual(out.rstrip("\n").splitlines()[-1].strip(), words, formula)
            self.assertNotRegex(out, r"(?m)^ +! (different value|unnatural): ", formula)

    def test_the_corpus_has_no_part_marked(self):
        for options in ([], ["--lenient"]):
            limits = speak(*self.MODULE, "--bank-limits", *options, "--file", CORPUS)
            counts, causes, _ = report(limits.stdout.decode())
            self.assertEqual((counts["value"], counts["unnatural"], causes), (0, 0, {}), options)
            documents = [json.loads(line) for line in speak(
                *self.MODULE, "--json", *options, "--file", CORPUS).stdout.decode().splitlines()]
            self.assertEqual(counts, expected_from_json(documents)[0], options)

    def test_the_review_page_reads_through_it(self):
        with tempfile.TemporaryDirectory() as folder:
            page = os.path.join(folder, "page.html")
            result = speak(*self.MODULE, "--html", page, "x^2 = \\frac{1}{2}")
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(page, encoding="utf-8") as written:
                text = written.read()
        for shown in ("al cuadrado", "un medio", "Znaki\\\\st2"):
            self.assertIn(shown, text)

    def test_mathml_has_no_part_marked(self):
        document = "<doc>" + "".join("<math>%s</math>" % math for math, _ in Mathml.CASES) + \
            "</doc>"
        result = speak(*self.MODULE, "--json", "-", stdin=document.encode())
        self.assertEqual(result.returncode, 0, result.stderr)
        for (math, _), line in zip(Mathml.CASES, result.stdout.decode().splitlines()):
            self.assertEqual(marks_of(json.loads(line)), [], math)


if __name__ == "__main__":
    unittest.main()
