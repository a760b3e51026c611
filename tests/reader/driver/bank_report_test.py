#!/usr/bin/env python3
"""What a bank of one recording per clip says wrongly, over the school corpus
and over MathML written as converters write it, through the repository's
`speak` launcher against an existing build.

usage: bank_report_test.py REPO_ROOT BUILD_DIR

`--bank-limits` is held to the marks of `--json` on the same formulas (each
formula by its worst mark, each cause once per formula, each set of causes
that come together), to the summary line of a batch, and to the counts that
docs/speak.md and docs/spanish-bank.md quote.
"""
import collections
import json
import os
import re
import subprocess
import sys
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


if __name__ == "__main__":
    unittest.main()
