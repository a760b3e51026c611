#!/usr/bin/env python3
"""The relative links of README.md and docs/*.md: each names a file of the
tree, and a heading of it where it names one (#anchor, as GitHub makes
them from the heading's text).

usage: docs_links_test.py REPOSITORY
"""
import pathlib
import re
import sys
import tempfile
import unittest

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6} +(.+?) *#*$")
FENCE = re.compile(r"^ *(```|~~~)")
# Links and headings are not looked for inside code.
CODE_SPAN = re.compile(r"`+[^`]*`+")


def prose_lines(text):
    """The lines of a Markdown text outside fenced and indented code, each
    with its number."""
    fenced = False
    for number, line in enumerate(text.splitlines(), 1):
        if FENCE.match(line):
            fenced = not fenced
            continue
        if fenced or line.startswith("    ") or line.startswith("\t"):
            continue
        yield number, line


def anchors(text):
    """The anchors of a text's headings: lower case, backticks and other
    punctuation dropped, spaces as hyphens, repeats numbered."""
    seen = {}
    result = set()
    for _, line in prose_lines(text):
        match = HEADING.match(line)
        if not match:
            continue
        slug = re.sub(r"[^\w\- ]", "", match.group(1).lower()).replace(" ", "-")
        count = seen.get(slug, 0)
        seen[slug] = count + 1
        result.add(slug if count == 0 else f"{slug}-{count}")
    return result


def broken_links(document, root):
    """Each link of `document` that names no file under `root`, or no
    heading of the Markdown file it names, with its line number."""
    text = document.read_text(encoding="utf-8")
    broken = []
    for number, line in prose_lines(text):
        for target in LINK.findall(CODE_SPAN.sub("", line)):
            if re.match(r"[a-z][a-z0-9+.-]*:", target):  # https:, mailto:
                continue
            path, _, anchor = target.partition("#")
            named = (document.parent / path).resolve() if path else document.resolve()
            if not named.is_file() or root.resolve() not in named.parents:
                broken.append(f"{document.name}:{number}: no file {target}")
            elif anchor and named.suffix == ".md" and anchor not in anchors(
                    named.read_text(encoding="utf-8")):
                broken.append(f"{document.name}:{number}: no heading {target}")
    return broken


class Links(unittest.TestCase):
    root = None

    def test_every_relative_link_names_a_file_and_heading_that_exist(self):
        documents = [self.root / "README.md", *sorted((self.root / "docs").glob("*.md"))]
        broken = [link for document in documents for link in broken_links(document, self.root)]
        self.assertEqual(broken, [])

    def test_a_missing_file_and_a_missing_heading_are_found_and_code_is_left_alone(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "other.md").write_text("# The `--file` option: many\n\n## Notes\n\n## Notes\n",
                                           encoding="utf-8")
            document = root / "doc.md"
            document.write_text(
                "# Title\n\n"
                "[fine](other.md#the---file-option-many), [again](other.md#notes-1),\n"
                "[here](#title), [web](https://example.org/x)\n"
                "[gone](missing.md) and [lost](other.md#nothing) and [self](#nowhere)\n"
                "`[in code](missing.md)`\n\n"
                "    [indented code](missing.md)\n",
                encoding="utf-8")
            self.assertEqual(broken_links(document, root), [
                "doc.md:5: no file missing.md",
                "doc.md:5: no heading other.md#nothing",
                "doc.md:5: no heading #nowhere",
            ])


if __name__ == "__main__":
    Links.root = pathlib.Path(sys.argv.pop(1))
    unittest.main()
