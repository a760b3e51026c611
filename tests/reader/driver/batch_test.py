#!/usr/bin/env python3
"""Many formulas in one run, and the odd input a new user tries, through the
repository's `speak` launcher against an existing build.

usage: batch_test.py REPO_ROOT BUILD_DIR

The school corpus (../data/school_formulas.xml) is checked against what this
test works out from the MathML itself with Python's own XML reader: which
formulas must be refused and by which construct, which structures each
spoken formula must hold (functions with or without U+2061, lists of whole
numbers), how each number with marks is written for the host, and which
numbers are read under a guess of the decimal mark.
"""
import html.entities
import json
import os
import re
import select
import subprocess
import sys
import tempfile
import time
import unittest
import wave
import xml.etree.ElementTree as ElementTree

ROOT, BUILD = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
GENERATOR = os.path.join(ROOT, "tools", "bench_reader_input.py")
CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "school_formulas.xml")


def speak(*arguments, stdin=None, stdout=subprocess.PIPE):
    environment = dict(os.environ, BUILD_DIR=BUILD)
    return subprocess.run([os.path.join(ROOT, "speak"), *arguments], env=environment,
                          input=stdin, stdout=stdout, stderr=subprocess.PIPE, timeout=300)


def page_entries(html):
    """The formulas' entries of a review page: the first of each formula's two
    lines in its review-formulas element."""
    island = html.split('<script type="application/x-ndjson" id="review-formulas">')[-1]
    lines = [line for line in island.split("</script>", 1)[0].split("\n") if line.strip()]
    return [json.loads(line) for line in lines[0::2]]


def json_lines(result):
    return [json.loads(line) for line in result.stdout.decode("utf-8").splitlines()]


class Batch(unittest.TestCase):
    LINES = "x^2 = \\frac{1}{2}\n\n\\fracc{1}\r\nf'(x) \\le 1000000\n"

    def test_lines_from_a_file_and_from_standard_input(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as file:
            file.write(self.LINES)
        try:
            from_file = speak("--flat", "--file", file.name)
        finally:
            os.unlink(file.name)
        from_stdin = speak("--flat", "-", stdin=self.LINES.encode("utf-8"))
        single = speak("-", stdin=b"x\n")
        self.assertEqual(single.stderr, b"speak: 1 formula read, 0 refused, 1 part silent\n")
        for result in (from_file, from_stdin):
            self.assertEqual(result.returncode, 2, result.stderr)
            self.assertEqual(result.stdout.decode("utf-8"),
                             "line 1: Bukvi\\x_b,Znaki\\st,M_MN_C\\002_p,Znaki\\equal,"
                             "M_MN_C\\001_p,M_MN_O\\002_2\n"
                             "line 4: Bukvi\\f_b,Znaki\\strih,Znaki\\ot,Bukvi\\x_b,Znaki\\menr,"
                             "M_MN_C\\001_p,M_GN_P\\3_b\n")
            errors = result.stderr.decode("utf-8")
            # the refused line by its place, with the caret under the fault
            self.assertRegex(errors, r"(?m)^speak: line 3: .*\n  \\fracc\{1\}\n  \^\n")
            self.assertTrue(errors.endswith("speak: 3 formulas read, 1 refused, 19 parts silent; "
                                            "the bank says 0 with a different value, "
                                            "2 unnaturally\n"), errors)

    def test_all_good_is_status_0_and_lines_view_is_grouped(self):
        result = speak("-", stdin=b"1000000\n3,5 + x\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode("utf-8"),
                         "line 1: 1000000\n"
                         "  number 1000000  M_MN_C\\001_p,M_GN_P\\3_b\n"
                         "line 2: 3,5 + x\n"
                         "  number 3,5  M_MN_C\\003_p,M_P_GN\\celoe,M_MN_C\\005_p\n"
                         "  glyph +     Znaki\\pl\n"
                         "  glyph x     Bukvi\\x_b\n")

    def test_json_lines_one_document_per_formula(self):
        result = speak("--json", "-", stdin=b"x\n\\sqrt{\ny\n")
        documents = json_lines(result)
        self.assertEqual([document.get("line") for document in documents], [1, 2, 3])
        self.assertEqual(documents[0]["parts"][0]["list"], "Bukvi\\x_b")
        self.assertEqual(documents[1]["formula"], "\\sqrt{")
        self.assertEqual(documents[1]["code"], "unclosed-brace")
        self.assertEqual(documents[1]["at"], {"line": 2, "column": 6})
        self.assertEqual(documents[2]["tree"]["kind"], 9)
        self.assertEqual(result.returncode, 2)

    def test_a_line_that_starts_with_a_tag_is_mathml_as_on_the_command_line(self):
        """One rule for a batch and the command line: a line that starts
        with < is MathML, and < 3 is refused with the hint that says so."""
        lines = b"x\n<math><mi>y</mi><mo>&le;</mo><mn>3</mn></math>\n< 3\n<y\n"
        result = speak("--json", "-", stdin=lines)
        documents = json_lines(result)
        self.assertEqual([document.get("line") for document in documents], [1, 2, 3, 4])
        self.assertEqual(documents[1]["formula"], "y \u2264 3")
        self.assertEqual([part["list"] for part in documents[1]["parts"]],
                         ["Bukvi\\y_b", "Znaki\\menr", "M_MN_C\\003_p"])
        typed = speak("< 3")
        self.assertEqual(typed.returncode, 2)
        for document in documents[2:]:
            self.assertEqual(document["code"], "malformed-xml")
            self.assertTrue(document["error"].endswith("write the sign as \\lt)"), document)
        self.assertEqual(documents[2]["error"],
                         typed.stderr.decode("utf-8").split(": ", 2)[2].rstrip("\n"))
        self.assertEqual(documents[2]["at"], {"line": 3, "column": 2})
        self.assertEqual(result.returncode, 2)

    def test_mathml_document_with_many_formulas(self):
        document = ('<?xml version="1.0"?>\n<doc>\n'
                    '<math><mi>x</mi><mo>&minus;</mo><mn>1.5</mn></math>\n'
                    '<math><msub><mi>a</mi><mn>1</mn></msub></math>\n</doc>\n')
        result = speak("--json", "-", stdin=document.encode("utf-8"))
        documents = json_lines(result)
        self.assertEqual([d["math"] for d in documents], [1, 2])
        self.assertEqual(documents[0]["formula"], "x - 1,5")
        self.assertEqual(documents[0]["where"], "formula 1 (line 3, column 1)")
        self.assertEqual(documents[1]["code"], "unsupported-element")
        self.assertEqual(documents[1]["at"], {"line": 4, "column": 7})
        self.assertIn(b"speak: formula 2, line 4, column 7: ", result.stderr)
        self.assertEqual(result.returncode, 2)

    def test_malformed_mathml_refuses_the_document(self):
        """Refused whole at the fault's place: the mismatched end tag outside
        the formulas, the internal subset, the root that is not MathML."""
        for text, place in [(b"<doc><p></doc><math><mi>x</mi></math>", b"line 1, column 11"),
                            (b'<?xml version="1.0"?><!DOCTYPE math [<!ENTITY a "a">]>'
                             b"<math><mi>&a;</mi></math>", b"line 1, column 37"),
                            (b'<?xml version="1.0"?><html/>', b"line 1, column 22")]:
            result = speak("-", stdin=text)
            self.assertEqual(result.returncode, 2, text)
            self.assertEqual(result.stdout, b"")
            self.assertTrue(result.stderr.startswith(b"speak: " + place + b": "), result.stderr)


class MalformedFormulas(unittest.TestCase):
    """A malformed formula costs only itself: it is refused with its place in
    every view, in the summary and on the review page, and the reading goes
    on at the next <math>; a fault outside every formula ends the reading,
    said on standard error and in the last JSON line."""
    COUNT = 1000
    BROKEN = {1: "<math><mi>a</mo></math>",  # a mismatched tag, at the start
              500: "<math><mi>a & b</mi></math>",  # a bare &, in the middle
              1000: "<math><mi>c</mi>"}  # no end tag before the document's, at the end
    REFUSALS = ["speak: formula 1, line 2, column 14: malformed XML: mismatched tag",
                "speak: formula 500, line 501, column 14: malformed XML: not well-formed "
                "(invalid token)",
                "speak: formula 1000, line 1002, column 1: this formula has no </math>: "
                "</doc> comes first"]

    def document(self):
        formulas = [self.BROKEN.get(n, "<math><mi>x</mi><mo>=</mo><mn>%d</mn></math>" % n)
                    for n in range(1, self.COUNT + 1)]
        return ("<doc>\n" + "\n".join(formulas) + "\n</doc>\n").encode("ascii")

    def test_every_other_formula_is_read_in_every_view(self):
        spoken = [n for n in range(1, self.COUNT + 1) if n not in self.BROKEN]
        for view in ("--flat", "--tree", "--words", "--json", None):
            result = speak(*([view] if view else []), "-", stdin=self.document())
            self.assertEqual(result.returncode, 2, view)
            errors = result.stderr.decode("utf-8").splitlines()
            self.assertEqual([e for e in errors if not e.startswith("speak: 1000 formulas read")],
                             self.REFUSALS, view)
            self.assertTrue(errors[-1].startswith("speak: 1000 formulas read, 3 refused, "), view)
            shown = re.findall(r"formula (\d+) \(line (\d+), column 1\)",
                               result.stdout.decode("utf-8"))
            if view == "--json":
                documents = json_lines(result)
                self.assertEqual([d["math"] for d in documents], list(range(1, self.COUNT + 1)))
                refused = [d for d in documents if "code" in d]
                self.assertEqual([(d["math"], d["code"]) for d in refused],
                                 [(1, "malformed-xml"), (500, "malformed-xml"),
                                  (1000, "unclosed-math")])
                # each refused formula's source, as the document writes it
                self.assertEqual([d["formula"] for d in refused],
                                 [self.BROKEN[1], self.BROKEN[500], self.BROKEN[1000] + "\n"])
                self.assertEqual(refused[1]["at"], {"line": 501, "column": 14})
                shown = [(str(d["math"]), d["where"].split()[3].rstrip(",")) for d in documents
                         if "code" not in d]
            self.assertEqual([(int(n), int(line)) for n, line in shown],
                             [(n, n + 1) for n in spoken], view)

    def test_the_review_page_holds_each_refused_formula(self):
        with tempfile.TemporaryDirectory() as folder:
            page = os.path.join(folder, "page.html")
            result = speak("--html", page, "-", stdin=self.document())
            with open(page, encoding="utf-8") as file:
                html = file.read()
        self.assertEqual(result.returncode, 2)
        self.assertRegex(result.stdout.decode("utf-8"),
                         r"^wrote %s: 1000 formulas \(3 refused\), \d+ clips\n$" % re.escape(page))
        formulas = page_entries(html)
        self.assertEqual(len(formulas), self.COUNT)
        refused = [(f["n"], f["formula"], f["error"]) for f in formulas if "error" in f]
        self.assertEqual(refused, [(n, self.BROKEN[n] + ("\n" if n == 1000 else ""),
                                    refusal.split(": ", 2)[2])
                                   for n, refusal in zip(sorted(self.BROKEN), self.REFUSALS)])

    def test_a_fault_outside_the_formulas_ends_the_reading(self):
        document = (b"<doc><math><mi>x</mi></math>\n<p>&</p>\n<math><mi>y</mi></math></doc>\n")
        flat = speak("--flat", "-", stdin=document)
        self.assertEqual(flat.stdout, b"formula 1 (line 1, column 6): Bukvi\\x_b\n")
        self.assertEqual(flat.stderr, b"speak: line 2, column 5: malformed XML: not well-formed "
                                      b"(invalid token)\nspeak: 1 formula read, 0 refused, "
                                      b"1 part silent; the input was read no further\n")
        self.assertEqual(flat.returncode, 2)
        documents = json_lines(speak("--json", "-", stdin=document))
        self.assertEqual(len(documents), 2)
        self.assertEqual(documents[0]["math"], 1)
        self.assertEqual(documents[-1], {"input": "refused",
                                         "error": "malformed XML: not well-formed (invalid token)",
                                         "code": "malformed-xml", "at": {"line": 2, "column": 5}})


def page_data(path):
    """A review page's head, its formulas (each entry with its detail) and
    its end, and the template's bytes around its data."""
    with open(path, encoding="utf-8") as file:
        html = file.read()

    def island(element_id):
        return html.split('id="%s">' % element_id)[-1].split("</script>", 1)[0]

    lines = [line for line in island("review-formulas").split("\n") if line.strip()]
    formulas = [dict(json.loads(entry), detail=json.loads(detail))
                for entry, detail in zip(lines[0::2], lines[1::2])]
    # The template's comment names the data elements too: the data are the last.
    around = (html[:html.rindex('<script type="application/json" id="review-data">')],
              html[html.index("</script>", html.rindex('id="review-end">')) + len("</script>\n"):])
    return json.loads(island("review-data")), formulas, json.loads(island("review-end")), around


def template_around_data(name):
    with open(os.path.join(ROOT, "reader", "output", name), encoding="utf-8") as file:
        template = file.read()
    head, tail = template.split("<!-- review-data -->")
    return head, tail


class ComparePage(unittest.TestCase):
    """speak --html --compare PATH: every formula read through both modules,
    each side with its reading, or its module's refusal."""
    STANDARD = os.path.join(BUILD, "bin", "tutorlang.dll")
    EXTENDED = os.path.join(BUILD, "bin", "extended", "tutorlang.dll")
    # Breaks the protocol on a formula that begins with q, reads the others
    # through tutorlang.dll (driver/breaking_module.cpp).
    BREAKING = os.path.join(BUILD, "bin", "breaking_module.dll")
    FORMULAS = ["x^2", "\\frac{1}{2}", "x+1", "\\fracc{1}", "\\sqrt[3]{8}"]

    def write(self, *arguments, formulas):
        with tempfile.TemporaryDirectory() as folder:
            source = os.path.join(folder, "formulas.txt")
            with open(source, "w", encoding="utf-8") as file:
                file.write("".join(line + "\n" for line in formulas))
            page = os.path.join(folder, "page.html")
            result = speak("--html", page, *arguments, "--file", source)
            data = page_data(page) if os.path.exists(page) else None
        return result, data

    def heard(self, module, formula):
        return speak("--module", module, "--words", "--", formula).stdout.decode("utf-8").splitlines()[-1]

    def test_each_formula_read_by_both_modules_holds_both_readings(self):
        result, (head, formulas, end, around) = self.write("--compare", self.EXTENDED,
                                                           formulas=self.FORMULAS)
        self.assertEqual(result.returncode, 2, result.stderr)  # \fracc is the reader's refusal
        self.assertEqual(around, template_around_data("review_page.html"))
        self.assertEqual([(m["id"], m["kind"]) for m in head["modules"]],
                         [("estándar", "standard"), ("ampliado", "extended")])
        self.assertEqual(head["modules"][1]["file"], self.EXTENDED)
        for formula, text in zip(formulas, self.FORMULAS):
            if text == "\\fracc{1}":
                # Refused by the reader, not by a module: one refusal for both.
                self.assertEqual((formula["code"], "sides" in formula), ("unknown-command", False))
                self.assertEqual(formula["detail"], {})
                continue
            expected = [self.heard(module, text) for module in (self.STANDARD, self.EXTENDED)]
            self.assertEqual([side["heard"] for side in formula["sides"]], expected, text)
            same = expected[0] == expected[1]
            self.assertEqual(formula.get("same", False), same, text)
            # One reading held once when the two are one, else one for each.
            sides = formula["detail"]["sides"]
            self.assertEqual(len(sides), 1 if same else 2, text)
            for side, words in zip(sides, expected):
                self.assertEqual(" ".join(piece["words"] for piece in side["said"]), words)
                self.assertTrue(any("clips" in part for part in side["parts"]))
            self.assertIn("<math", formula["detail"]["mathml"])
        self.assertEqual(end["summary"]["same"], 1)  # x+1
        self.assertEqual([side["refused"] for side in end["summary"]["sides"]], [0, 0])
        self.assertGreater(end["summary"]["sides"][0]["unnatural"], end["summary"]["sides"][1]["unnatural"])

    def test_a_formula_one_module_refuses_keeps_the_other_modules_reading(self):
        formulas = ["q+1", "x"]
        for first, second, broken in [(self.STANDARD, self.BREAKING, 1),
                                      (self.BREAKING, self.STANDARD, 0)]:
            result, (head, shown, end, _) = self.write("--module", first, "--compare", second,
                                                       formulas=formulas)
            self.assertEqual(result.returncode, 4, result.stderr)
            module = "the compared module" if broken == 1 else "the module"
            self.assertIn(("line 1: %s broke the speech protocol" % module).encode(), result.stderr)
            self.assertEqual(head["modules"][broken]["kind"], "other")
            sides = shown[0]["sides"]
            self.assertEqual(sides[broken]["code"], "protocol-broken")
            self.assertEqual(sides[1 - broken]["heard"], self.heard(self.STANDARD, "q+1"))
            details = shown[0]["detail"]["sides"]
            self.assertEqual(details[broken], {})
            self.assertEqual(details[1 - broken]["said"][0]["words"], "cu")
            self.assertIn("data-part", shown[0]["detail"]["mathml"])
            self.assertTrue(shown[1]["same"])
            self.assertEqual([side["refused"] for side in end["summary"]["sides"]],
                             [1 - broken, broken])

    def test_without_compare_the_page_is_the_one_module_page(self):
        _, (head, formulas, end, around) = self.write(formulas=self.FORMULAS)
        self.assertEqual(around, template_around_data("review_page.html"))
        self.assertNotIn("modules", head)
        self.assertEqual([f.get("heard") for f in formulas],
                         [None if f == "\\fracc{1}" else self.heard(self.STANDARD, f)
                          for f in self.FORMULAS])
        self.assertEqual(set(end["summary"]), {"formulas", "refused", "silent", "value", "unnatural",
                                               "unscripted"})

    def test_a_second_module_that_does_not_load_writes_nothing(self):
        for module, said in [(os.path.join(BUILD, "bin", "booklang.dll"), b"has no export named OrderFormula"),
                             (os.path.join(BUILD, "no-such.dll"), b"cannot load the module ")]:
            result, data = self.write("--compare", module, formulas=["x"])
            self.assertEqual((result.returncode, data), (3, None), result.stderr)
            self.assertIn(said, result.stderr)


class AnswersAsInputArrives(unittest.TestCase):
    """Each formula is answered as soon as it is in, to a pipe as to a
    terminal: a program that writes a formula and waits for its answer gets
    it before it writes the next one. The test waits for the first answer
    with a bound of seconds (the program's start under wine among them), then
    ends the input; it times nothing."""
    BOUND = 60

    def first_answer_then_the_rest(self, arguments, first, rest):
        environment = dict(os.environ, BUILD_DIR=BUILD)
        program = subprocess.Popen([os.path.join(ROOT, "speak"), *arguments], env=environment,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        try:
            program.stdin.write(first)
            program.stdin.flush()
            answer = b""
            deadline = time.monotonic() + self.BOUND
            while not answer.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                ready, _, _ = select.select([program.stdout], [], [], max(remaining, 0))
                if not ready:
                    self.fail("no answer within %d s while the input stays open" % self.BOUND)
                piece = os.read(program.stdout.fileno(), 4096)
                if not piece:
                    break
                answer += piece
            program.stdin.write(rest)
            program.stdin.close()
            later = program.stdout.read()
            program.stderr.read()
            self.assertEqual(program.wait(timeout=300), 0)
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            program.stdout.close()
            program.stderr.close()
        return answer, later

    def test_a_line_is_answered_before_the_next_is_written(self):
        answer, later = self.first_answer_then_the_rest(["--flat", "-"], b"x\n", b"y\n")
        self.assertEqual(answer, b"line 1: Bukvi\\x_b\n")
        self.assertEqual(later, b"line 2: Bukvi\\y_b\n")

    def test_a_formula_is_answered_when_its_end_tag_is_in(self):
        answer, later = self.first_answer_then_the_rest(
            ["--flat", "-"], b"<doc>\n<math><mi>x</mi></math>\n",
            b"<math><mi>y</mi></math>\n</doc>\n")
        self.assertEqual(answer, b"formula 1 (line 2, column 1): Bukvi\\x_b\n")
        self.assertEqual(later, b"formula 2 (line 3, column 1): Bukvi\\y_b\n")


class PrintedFaults(unittest.TestCase):
    """The faults as a user reads them, word for word, in one place: every
    other test tells faults by their codes (the JSON Lines field) and places.
    The wording of each code is fault.cpp's table, tested on its own."""

    def test_each_kind_of_place_as_printed(self):
        cases = [
            # a typed formula: the message and a caret under the fault
            (["x + \\foo{1}"], None,
             "speak: unknown command \\foo\n  x + \\foo{1}\n      ^\n"),
            # a batch of lines, as the README shows it
            (["--flat", "-"], b"x^2\n\\fracc\n1000000\n",
             "speak: line 2: unknown command \\fracc\n  \\fracc\n  ^\n"
             "speak: 3 formulas read, 1 refused, 10 parts silent; the bank says 0 with a "
             "different value, 2 unnaturally\n"),
            # a <math> element: its number, the fault's line and column
            (["-"], b"<doc>\n<math><mi>x</mi><msub/></math></doc>",
             "speak: formula 1, line 2, column 17: msub has no element in the formula\n"
             "speak: 1 formula read, 1 refused, 0 parts silent\n"),
            # malformed XML in a formula: the formula's, and the reading goes on
            (["-"], b"<math><mi>x</mo></math>",
             "speak: formula 1, line 1, column 14: malformed XML: mismatched tag\n"
             "speak: 1 formula read, 1 refused, 0 parts silent\n"),
            # the document as a whole, at its place
            (["-"], b"<doc><p></doc>",
             "speak: line 1, column 11: malformed XML: mismatched tag\n"),
            # the input's encoding, at its byte
            (["-"], b"\xff\xfex\x00\x00\xd8y\x00",
             "speak: not UTF-16 at byte 5: a high surrogate without its low half\n"),
        ]
        for arguments, stdin, printed in cases:
            result = speak(*arguments, stdin=stdin)
            self.assertEqual(result.returncode, 2, arguments)
            self.assertEqual(result.stderr.decode("utf-8"), printed, arguments)

    def test_a_refused_formula_as_a_json_line(self):
        result = speak("--json", "-", stdin=b"\\sqrt{\n")
        self.assertEqual(result.stdout,
                         b'{"line":1,"formula":"\\\\sqrt{","error":"this { is never closed",'
                         b'"code":"unclosed-brace","at":{"line":1,"column":6}}\n')


class Hostile(unittest.TestCase):
    def test_command_line_too_long_for_windows(self):
        formula = "x+" * 16400
        result = speak("--flat", formula)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"--file", result.stderr)
        self.assertEqual(result.stdout, b"")
        # the same formula through standard input is read
        piped = speak("--flat", "-", stdin=formula.encode("ascii") + b"x\n")
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(piped.stdout.count(b"Bukvi\\x_b"), 16401)

    def test_deep_nesting_is_refused_not_overflowed(self):
        for opening, closing in [("\\frac{1}{", "}"), ("{", "}"), ("f(", ")")]:
            for depth in (2500, 10000):
                result = speak("--json", "-",
                               stdin=(opening * depth + "x" + closing * depth).encode())
                self.assertEqual(result.returncode, 2, (opening, depth, result.stderr[-300:]))
                self.assertEqual(json_lines(result)[0]["code"], "nesting-too-deep")
        fine = speak("--flat", "-", stdin=("\\frac{1}{" * 2000 + "x" + "}" * 2000).encode())
        self.assertEqual(fine.returncode, 0, fine.stderr[-300:])

    def test_control_and_invisible_characters_are_refused(self):
        for character in ["\x7f", "\u0085", "\u200b", "\ufeff", "\ue000", "\u00a0", "\u2062"]:
            result = speak("x" + character + "1")
            self.assertEqual(result.returncode, 2, repr(character))
            self.assertIn(b"  ^\n", result.stderr)
        self.assertEqual(speak("--flat", "x\t+ 1").returncode, 0)

    def test_module_load_message_names_the_file(self):
        result = speak("--module", os.path.join(ROOT, "README.md"), "x")
        self.assertEqual(result.returncode, 3)
        self.assertNotIn(b"%1", result.stderr)
        self.assertIn(b"README.md (error 193", result.stderr)

    def test_output_that_cannot_be_written(self):
        with open("/dev/full", "wb") as full:
            result = speak("x", stdout=full)
            batch = speak("--flat", "-", stdin=b"x^2 + 1\n" * 20000, stdout=full)
        self.assertEqual(result.returncode, 5)
        self.assertEqual(result.stderr, b"speak: cannot write the output (error 112: Disk full)\n")
        # the first failed write ends the run: no summary of formulas never shown
        self.assertEqual(batch.returncode, 5)
        self.assertEqual(batch.stderr, b"speak: cannot write the output (error 112: Disk full)\n")

    def test_a_reader_that_goes_away_ends_the_run_quietly(self):
        environment = dict(os.environ, BUILD_DIR=BUILD)
        with tempfile.NamedTemporaryFile("wb", suffix=".txt", delete=False) as file:
            file.write(b"x^2 + 1\n" * 20000)
        try:
            program = subprocess.Popen([os.path.join(ROOT, "speak"), "--flat", "--file", file.name],
                                      env=environment, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE)
            head = subprocess.run(["head", "-1"], stdin=program.stdout, stdout=subprocess.PIPE,
                                  timeout=300)
            program.stdout.close()
            errors = program.stderr.read()
            status = program.wait(timeout=300)
        finally:
            os.unlink(file.name)
        self.assertEqual(head.stdout, b"line 1: Bukvi\\x_b,Znaki\\st,M_MN_C\\002_p,Znaki\\pl,"
                                      b"M_MN_C\\001_p\n")
        self.assertEqual(status, 5)
        self.assertEqual(errors, b"")

    def test_a_wav_file_that_cannot_be_written(self):
        with tempfile.TemporaryDirectory() as bank:
            os.mkdir(os.path.join(bank, "Bukvi"))
            with wave.open(os.path.join(bank, "Bukvi", "x_b.wav"), "wb") as clip:
                clip.setnchannels(1)
                clip.setsampwidth(2)
                clip.setframerate(22050)
                clip.writeframes(b"\0\0" * 2205)
            full = speak("--wav", "/dev/full", "--clips", bank, "x")
            folder = speak("--wav", bank, "--clips", bank, "x")
        self.assertEqual(full.returncode, 5)
        self.assertEqual(full.stderr, b"speak: cannot write /dev/full (error 112: Disk full)\n")
        self.assertEqual(folder.returncode, 5)
        self.assertIn(b": it is a folder\n", folder.stderr)


def resolved(text):
    """The corpus with named references as numeric ones, for Python's XML
    reader (which knows only XML's five)."""
    def numeric(match):
        name = match.group(1)
        if name in ("lt", "gt", "amp", "quot", "apos"):
            return match.group(0)
        return "".join("&#x%X;" % ord(c) for c in html.entities.html5[name + ";"])
    return re.sub(r"&([A-Za-z][A-Za-z0-9]*);", numeric, text)


UNSUPPORTED = {"msub", "msubsup", "munder", "mover", "munderover", "mtable", "mmultiscripts",
               "menclose"}
PRIMES = {"\u2032", "\u2033", "'"}


def local(element):
    return element.tag.rsplit("}", 1)[-1]


def text(element):
    return "".join(element.itertext()).strip()


def zero_length(value):
    """A line thickness of nothing, in any unit: 0, 0.0em, -0mm, 0%."""
    return re.fullmatch(r"\s*[+-]?(?=\.?0)0*\.?0*\s*([A-Za-z]+|%)?\s*", value) is not None


def binomial(element):
    return local(element) == "mfrac" and zero_length(element.get("linethickness", "1"))


def outermost_unsupported(element):
    if local(element) in UNSUPPORTED or binomial(element):
        return [local(element)]
    found = []
    for child in element:
        if local(child) not in ("annotation", "annotation-xml"):
            found += outermost_unsupported(child)
    return found


FUNCTION_LETTERS = set("fghFGH")


def is_argument(element):
    """A parenthesised argument as the producers write it."""
    name = local(element)
    if name == "mfenced":
        return element.get("open", "(").strip() == "(" and element.get("close", ")").strip() == ")"
    if name == "mo":
        return text(element) == "("
    return name == "mrow" and len(element) > 0 and local(element[0]) == "mo" and \
        text(element[0]) == "("


def primes_only(element):
    return text(element) != "" and all(c in PRIMES for c in text(element))


def names_function(element):
    """f, g, h as an mi, or any one-letter mi with primes."""
    name = local(element)
    if name == "mi":
        return text(element) in FUNCTION_LETTERS
    return name == "msup" and local(element[0]) == "mi" and len(text(element[0])) == 1 and \
        primes_only(element[1])


def expected_kinds(math):
    """The host structures a supported formula must hold, by kind code."""
    kinds = {1: 0, 5: 0, 7: 0, 8: 0, "function": 0}
    for element in math.iter():
        name = local(element)
        if name == "mfrac":
            kinds[1] += 1
        elif name == "mroot":
            kinds[5] += 1
        elif name == "msqrt":
            kinds[8] += 1
        elif name == "msup" and text(element[1]) not in PRIMES:
            kinds[7] += 1
        elif name == "mo" and (element.text or "").strip() == "\u2061":
            kinds["function"] += 1
        children = list(element)
        for letter, after in zip(children, children[1:]):
            if names_function(letter) and is_argument(after):
                kinds["function"] += 1
    return kinds


WHOLE = re.compile(r"[0-9]+")


def expected_lists(math):
    """Runs of whole numbers with commas between: mn , mn ... among siblings,
    or the whole-number children of an mfenced with its default commas."""
    lists = 0
    for element in math.iter():
        children = list(element)
        if local(element) == "mfenced" and "separators" not in element.attrib:
            lists += len(children) > 1 and all(
                local(c) == "mn" and WHOLE.fullmatch(text(c)) for c in children)
            continue
        run = 0
        for child in children + [None]:
            if child is not None and local(child) == "mn" and WHOLE.fullmatch(text(child)) and \
                    run % 2 == 0:
                run += 1
            elif child is not None and local(child) == "mo" and text(child) == "," and run % 2:
                run += 1
            else:
                lists += run >= 3
                run = 1 if child is not None and local(child) == "mn" and \
                    WHOLE.fullmatch(text(child)) else 0
    return lists


AMBIGUOUS = re.compile(r"[1-9][0-9]{0,2}[,.][0-9]{3}")
GROUPS = re.compile(r"[1-9][0-9]{0,2}(?:([,.])[0-9]{3})(?:\1[0-9]{3})*")


def host_number(written):
    """An mn as the host holds it in a document that writes decimal points:
    grouping dropped, the decimal point as the host's comma."""
    digits = re.sub(r"[\s\u2009\u202f\u00a0]", "", written)
    marks = [c for c in digits if c in ",."]
    if "," in marks and "." in marks:
        last = max(digits.rfind(","), digits.rfind("."))
        return re.sub(r"[,.]", "", digits[:last]) + "," + digits[last + 1:]
    if AMBIGUOUS.fullmatch(digits) or (len(marks) > 1 and GROUPS.fullmatch(digits)):
        return re.sub(r"[,.]", "", digits)
    return digits.replace(".", ",")


def spoken_kinds(tree):
    kinds = {1: 0, 5: 0, 7: 0, 8: 0, "function": 0}
    unspoken = []

    def walk(part):
        kind = part.get("kind")
        key = "function" if kind in (13, 14) else kind
        if key in kinds:
            kinds[key] += 1
            if not any_spoken(part):
                unspoken.append(part.get("source"))
        for inner in part.get("parts", []):
            walk(inner)

    def any_spoken(part):
        return part.get("spoken", False) or any(any_spoken(p) for p in part.get("parts", []))

    walk(tree)
    return kinds, unspoken


class AtScale(unittest.TestCase):
    """Nothing dropped however long the input; the time and memory it takes
    are the benchmark's (tools/bench-reader.sh), not a test's."""

    def test_a_book_of_100000_formulas_is_read_whole_and_in_order(self):
        count = 100000
        with tempfile.TemporaryDirectory() as folder:
            book = os.path.join(folder, "book.xml")
            subprocess.run([sys.executable, GENERATOR, "mathml", str(count), book], check=True)
            result = speak("--flat", "--file", book)
            with open(book, encoding="utf-8") as file:
                lines = file.read().splitlines()
        self.assertEqual(result.returncode, 0, result.stderr[-300:])
        self.assertIn(b"speak: 100000 formulas read, 0 refused, ", result.stderr)
        spoken = result.stdout.decode("utf-8").splitlines()
        self.assertEqual(len(spoken), count)
        places = [re.match(r"formula (\d+) \(line (\d+), column \d+\): ", line) for line in spoken]
        self.assertTrue(all(places))
        self.assertEqual([(int(p.group(1)), int(p.group(2))) for p in places],
                         [(n, n + 2) for n in range(1, count + 1)])
        # the last formula reads as it does alone
        alone = speak("--flat", lines[1] + lines[-2] + lines[-1])
        self.assertEqual(alone.returncode, 0, alone.stderr)
        self.assertEqual(spoken[-1].split(": ", 1)[1], alone.stdout.decode("utf-8").strip())

    def test_a_million_digits_are_one_number_in_both_syntaxes(self):
        # a lone 1, then 333,333 groups "ciento once" (100, 11), each after its
        # magnitude, the highest first: not one group left out or repeated
        expected = ["M_MN_C\\001_p"]
        for magnitude in range(333334, 1, -1):
            expected += ["M_GN_P\\%d_p" % magnitude, "M_MN_C\\100_b", "M_MN_C\\011_p"]
        for kind, place in [("row", "line 1"), ("mn", "formula 1 (line 1, column 1)")]:
            with tempfile.TemporaryDirectory() as folder:
                row = os.path.join(folder, "row.txt")
                subprocess.run([sys.executable, GENERATOR, kind, "1000000", row], check=True)
                result = speak("--flat", "--file", row)
            self.assertEqual(result.returncode, 0, result.stderr[-300:])
            self.assertIn(b"speak: 1 formula read, 0 refused, ", result.stderr)
            spoken = result.stdout.decode("ascii").splitlines()
            self.assertEqual(len(spoken), 1, kind)
            self.assertEqual(spoken[0], place + ": " + ",".join(expected), kind)


    def test_three_million_digits_are_read_or_refused_for_memory_never_a_crash(self):
        """A row as wide as the address space of a 32-bit program can hardly
        hold: read, or out of memory with its message and status, never a
        stack overflow without a word."""
        with tempfile.TemporaryDirectory() as folder:
            row = os.path.join(folder, "row.txt")
            subprocess.run([sys.executable, GENERATOR, "row", "3000000", row], check=True)
            result = speak("--flat", "--file", row, stdout=subprocess.DEVNULL)
        self.assertIn(result.returncode, (0, 6), result.stderr[-300:])
        if result.returncode == 6:
            self.assertEqual(result.stderr, b"speak: out of memory while reading line 1\n")


class SchoolCorpus(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(CORPUS, encoding="utf-8") as file:
            root = ElementTree.fromstring(resolved(file.read()))
        cls.maths = [element for element in root if local(element) == "math"]
        cls.unsupported = [outermost_unsupported(math) for math in cls.maths]

    def test_corpus_is_a_few_hundred_formulas_of_every_style(self):
        self.assertGreaterEqual(len(self.maths), 300)
        self.assertGreater(sum(1 for names in self.unsupported if names), 30)
        with open(CORPUS, encoding="utf-8") as file:
            corpus = file.read()
        for style in ["<semantics>", "<mml:math", "&InvisibleTimes;", "&ApplyFunction;",
                      "&#x2061;", "<mfenced>", 'stretchy="false"', "<mspace", "<mstyle>",
                      'separators="|"', 'linethickness="0', "&#x2009;"]:
            self.assertIn(style, corpus)
        # the shapes that say nothing of what they mean, each in every style
        self.assertGreater(sum(1 for math in self.maths
                               if expected_kinds(math)["function"] > sum(
                                   1 for e in math.iter() if local(e) == "mo" and text(e) == "\u2061")), 40)
        self.assertGreater(sum(1 for math in self.maths if expected_lists(math)), 40)
        self.assertGreater(sum(1 for math in self.maths if any(
            binomial(e) for e in math.iter())), 10)

    def test_strict_reading_refuses_every_unsupported_construct_where_it_stands(self):
        """Each formula with a construct the host has no element for is
        refused by its kind, at the place of the first construct that the
        lenient reading leaves out (and names)."""
        result = speak("--json", "--file", CORPUS)
        self.assertEqual(result.returncode, 2)
        documents = json_lines(result)
        lenient = json_lines(speak("--json", "--lenient", "--file", CORPUS))
        refused = [(d["math"], d["code"], d["at"]) for d in documents if "code" in d]
        expected = [(number, "binomial" if names[0] == "mfrac" else "unsupported-element",
                     lenient[number - 1]["leftOut"][0]["at"])
                    for number, names in enumerate(self.unsupported, 1) if names]
        self.assertEqual(refused, expected)
        self.assertEqual(len(documents) - len(refused), len(self.maths) - len(expected))
        self.assertIn("speak: %d formulas read, %d refused, " % (len(self.maths), len(expected)),
                      result.stderr.decode("utf-8"))

    def test_lenient_reading_speaks_every_supported_construct(self):
        result = speak("--json", "--lenient", "--file", CORPUS)
        self.assertEqual(result.returncode, 0, result.stderr[-500:])
        documents = json_lines(result)
        self.assertEqual([d["math"] for d in documents], list(range(1, len(self.maths) + 1)))
        left_out = {}
        for number, name in re.findall(r"speak: formula (\d+) \([^)]*\): left out (\S+) ",
                                       result.stderr.decode("utf-8")):
            left_out.setdefault(int(number), []).append(name)
        for number, (math, document) in enumerate(zip(self.maths, documents), 1):
            self.assertEqual(left_out.get(number, []), self.unsupported[number - 1], number)
            if self.unsupported[number - 1]:
                continue
            self.assertTrue(document["parts"], number)
            kinds, unspoken = spoken_kinds(document["tree"])
            self.assertEqual(kinds, expected_kinds(math), (number, document["formula"]))
            self.assertEqual(unspoken, [], number)
            lists = sum(1 for part in document["parts"] if part["list"].endswith(","))
            self.assertEqual(lists, expected_lists(math), (number, document["formula"]))
            for mn in math.iter():
                if local(mn) == "mn" and re.search(r"[,.\u2009]", text(mn)):
                    self.assertIn(host_number(text(mn)), document["formula"], number)

    def test_numbers_read_under_a_guess_are_named(self):
        result = speak("--flat", "--lenient", "--file", CORPUS)
        guessed = re.findall(r"speak: formula (\d+) \([^)]*\): read (\S+) \(line \d+, column \d+\) "
                             r"as (\S+) under a guess: the document's decimal mark is taken to "
                             r"be the point", result.stderr.decode("utf-8"))
        expected = [(str(number), text(mn), host_number(text(mn)))
                    for number, math in enumerate(self.maths, 1)
                    if not self.unsupported[number - 1]
                    for mn in math.iter() if local(mn) == "mn" and AMBIGUOUS.fullmatch(text(mn))]
        self.assertTrue(expected)
        self.assertEqual(guessed, expected)
        # from a pipe the same: the input is read once either way
        with open(CORPUS, "rb") as file:
            piped = speak("--flat", "--lenient", "-", stdin=file.read())
        self.assertEqual((piped.returncode, piped.stdout, piped.stderr),
                         (result.returncode, result.stdout, result.stderr))
        # the mark given: nothing is guessed, and 1,378 is what it says
        given = speak("--flat", "--lenient", "--decimal", "comma", "--file", CORPUS)
        self.assertNotIn(b"under a guess", given.stderr)
        self.assertEqual(given.returncode, 0, given.stderr[-300:])


if __name__ == "__main__":
    unittest.main()
