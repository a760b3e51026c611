"""The libraries of others that the bundle's DLLs and programs carry, and
the notices file that names them (THIRD-PARTY-NOTICES.txt): shared by
make_bundle.py, which writes it, and check_bundle.py, which reads it.

Every file is linked statically, so what a file carries is what its linker
map says it was linked from: an archive or object outside the build (a
runtime library, matched by its path below) or a static library of the
build compiled from sources outside the tree (a Debian source package in
/usr/src, matched by the sources' paths).
"""
import fnmatch
import os
import re
import textwrap
from dataclasses import dataclass, field

NOTICES = "THIRD-PARTY-NOTICES.txt"

GCC_LIBRARIES = "/usr/lib/gcc/i686-w64-mingw32/*/"
MINGW_LIBRARIES = "/usr/i686-w64-mingw32/lib/"
GCC_EXCEPTION_NOTE = (
    "libstdc++ and libgcc are licensed under the GNU General Public License, "
    "version 3 or later, with the GCC Runtime Library Exception, version 3.1: "
    "the exception allows the files that GCC compiled and linked with these "
    "libraries to be distributed under terms of the project's own choice. The "
    "exception's text is in Debian's copyright file, the licence's after it.")


@dataclass
class Library:
    name: str
    package: str  # the Debian package (binary, or source unpacked in /usr/src)
    paths: list  # patterns of the files it is linked from or compiled from
    licence: str  # in short; the notices carry the texts in full
    note: str = ""
    # Licences that Debian's copyright file names by reference only.
    licence_files: list = field(default_factory=list)
    # The build's static libraries compiled from its sources, by the names
    # of their archives: how a map shows it without CMake's account.
    archives: list = field(default_factory=list)


# First match wins: winpthreads before the rest of the mingw-w64 runtime.
LIBRARIES = [
    Library("expat", "expat", ["/usr/src/expat/*"], "MIT",
            archives=["libreader_expat.a"]),
    Library("pugixml", "pugixml", ["/usr/src/pugixml/*"], "MIT",
            archives=["libreader_pugixml.a"]),
    Library("libebur128", "libebur128", ["/usr/src/libebur128/*"],
            "MIT; its sys/queue.h BSD-3-Clause", archives=["libreader_ebur128.a"]),
    Library("GoogleTest", "googletest", ["/usr/src/googletest/*"], "BSD-3-Clause",
            archives=["libgtest.a", "libgtest_main.a", "libgmock.a", "libgmock_main.a"]),
    Library("libstdc++", "g++-mingw-w64-i686-posix",
            [GCC_LIBRARIES + "libstdc++.a", GCC_LIBRARIES + "libsupc++.a"],
            "GPL-3.0-or-later WITH GCC-exception-3.1", GCC_EXCEPTION_NOTE,
            ["/usr/share/common-licenses/GPL-3"]),
    Library("libgcc", "gcc-mingw-w64-i686-posix",
            [GCC_LIBRARIES + "libgcc*.a", GCC_LIBRARIES + "crt*.o"],
            "GPL-3.0-or-later WITH GCC-exception-3.1", GCC_EXCEPTION_NOTE,
            ["/usr/share/common-licenses/GPL-3"]),
    Library("winpthreads", "mingw-w64-i686-dev",
            [MINGW_LIBRARIES + "libpthread.a", MINGW_LIBRARIES + "libwinpthread.a"],
            "MIT; pthread.h BSD-3-Clause; parts public domain"),
    Library("mingw-w64 runtime", "mingw-w64-i686-dev", [MINGW_LIBRARIES + "*"],
            "ZPL-2.1; parts public domain or under the licences its copyright file names"),
]


def library_of(path):
    """The library a file outside the build and the tree belongs to, or None."""
    path = os.path.normpath(path)
    for library in LIBRARIES:
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in library.paths):
            return library
    return None


def library_of_archive(name):
    """The library a static library of the build (by its archive's name) is
    compiled from, or None for the project's own."""
    return next((library for library in LIBRARIES if name in library.archives), None)


# In a GNU ld map: "ARCHIVE(MEMBER)" at the start of a line in the list of
# archive members it took, and " SECTION ADDRESS SIZE INPUT" (or the same
# without SECTION, below a long section name) in the memory map, where an
# INPUT with a space is the linker's own ("dll stuff", "LONG 0x0").
ARCHIVE_MEMBER = re.compile(r"^(\S+\.a)\([^)]*\)$")
INPUT_SECTION = re.compile(r"^ (?:\S+)?\s+0x[0-9a-f]+\s+0x[0-9a-f]+ (\S+)$")


def linked_inputs(map_text):
    """The archives and object files a map says were linked (archives by
    their path, without the member)."""
    inputs = set()
    in_discarded = False
    for line in map_text.splitlines():
        if line.startswith("Discarded input sections"):
            in_discarded = True
        elif line.startswith("Memory Configuration") or line.startswith("Linker script"):
            in_discarded = False
        member = ARCHIVE_MEMBER.match(line)
        if member:
            inputs.add(member.group(1))
            continue
        section = INPUT_SECTION.match(line)
        if section and not in_discarded:
            name = section.group(1)
            inputs.add(name.split("(", 1)[0] if name.endswith(")") else name)
    return inputs


def in_order(names):
    """Library names in the order of LIBRARIES."""
    order = [library.name for library in LIBRARIES]
    return sorted(names, key=order.index)


def windows_path(path):
    return path.replace("/", "\\")


# The notices file: a table of which file carries which library, then one
# section per library: "[N] NAME" over a rule, its fields ("Name: value",
# continued on indented lines) up to a blank line, a note, then its texts,
# each after a line that names where it comes from, or a line that points
# at the section that has the same texts.
CARRIES_HEADING = "Which file carries which library"
SECTION = re.compile(r"^\[(\d+)\] (.+)$")
FIELD = re.compile(r"^([A-Z][a-z ]+): +(.*)$")
COPYRIGHT_INTRO = "Debian's copyright file ({}), in full:"
LICENCE_INTRO = "The licence its copyright file refers to ({}), in full:"
TEXT_INTRO = re.compile(r"^(?:Debian's copyright file|The licence its copyright file refers to) "
                        r"\((.+)\), in full:$")
SAME_TEXTS = ["Debian's copyright file ({}):",
              "word for word that of [{}] {}, given there in full with the same",
              "licence texts."]
SAME_TEXTS_LINE = re.compile(r"^word for word that of \[(\d+)\] ")
RULE = "-" * 78
FIELD_WIDTH = 17


def wrapped_field(label, words, separator):
    """A field's line, continued on indented lines past 78 characters."""
    lines = [f"{label + ':':<{FIELD_WIDTH}}"]
    for index, word in enumerate(words):
        piece = word + (separator if index + 1 < len(words) else "")
        if len(lines[-1]) + len(piece.rstrip()) > 78 and lines[-1].strip()[-1] != ":":
            lines[-1] = lines[-1].rstrip()
            lines.append(" " * FIELD_WIDTH)
        lines[-1] += piece
    return [line.rstrip() for line in lines]


def section_lines(number, section, carriers, same):
    """One library's section; SAME: the number of an earlier section with
    the same copyright file, or None."""
    lines = ["", "", f"[{number}] {section['name']}", RULE,
             f"{'Debian package:':<{FIELD_WIDTH}}{section['package']} {section['version']}",
             " " * FIELD_WIDTH + f"({section['origin']})"]
    lines += wrapped_field("Licence", section["licence"].split(" "), " ")
    lines += wrapped_field("Carried by", carriers, ", ")
    lines.append("")
    if section["note"]:
        lines += textwrap.wrap(section["note"], 78) + [""]
    if same is not None:
        return lines + [SAME_TEXTS[0].format(section["copyright_path"]),
                        SAME_TEXTS[1].format(*same), SAME_TEXTS[2]]
    lines += [COPYRIGHT_INTRO.format(section["copyright_path"]), ""]
    lines += section["copyright"].rstrip("\n").split("\n")
    for path, text in section["licence_files"].items():
        lines += ["", LICENCE_INTRO.format(path), ""] + text.rstrip("\n").split("\n")
    return lines


def notices_text(title, carried, sections):
    """CARRIED: bundle path -> library names; SECTIONS: in order, each a dict
    with name, package, version, origin, licence, note, copyright_path,
    copyright and licence_files (path -> text)."""
    width = max(len(path) for path in carried) + 2
    lines = [
        f"Third-party notices of {title}",
        "=" * 78,
        "",
        "The DLLs and programs of this bundle are linked statically: beside the",
        "project's own code they carry parts of the libraries below. This file was",
        "written at release time from the linker's map of each file and from",
        "Debian's records of the packages the libraries were built from: each",
        "package's version (dpkg) and its copyright file, given in full.",
        "",
        "",
        CARRIES_HEADING,
        "-" * len(CARRIES_HEADING),
        "",
    ]
    for path, names in carried.items():
        lines.append(f"  {windows_path(path):<{width}}{', '.join(names) or '(none)'}")
    first_with = {}  # copyright text -> (number, name) of its first section
    for number, section in enumerate(sections, 1):
        carriers = [windows_path(path) for path, names in carried.items()
                    if section["name"] in names]
        same = first_with.setdefault(section["copyright"], (number, section["name"]))
        lines += section_lines(number, section, carriers, same if same[0] != number else None)
    return "\n".join(lines) + "\n"


def read_notices(text):
    """(bundle path -> library names, library name -> {"fields": {label:
    value}, "texts": {where it comes from: its lines}})."""
    carried = {}
    sections = {}
    by_number = {}
    same_as = {}
    part = None  # "table", "fields", "note" or the texts' source
    lines = text.replace("\r\n", "\n").split("\n")
    for index, line in enumerate(lines):
        heading = SECTION.match(line)
        if line == CARRIES_HEADING:
            part = "table"
        elif heading and lines[index + 1:index + 2] == [RULE]:
            current = {"fields": {}, "texts": {}}
            sections[heading.group(2)] = by_number[heading.group(1)] = current
            part = "fields"
        elif part == "table" and line.startswith("  "):
            path, names = re.split(r"\s{2,}", line.strip(), maxsplit=1)
            carried[path.replace("\\", "/")] = [] if names == "(none)" else names.split(", ")
        elif part == "fields" and line != RULE:
            field_line = FIELD.match(line)
            if field_line:
                label = field_line.group(1)
                current["fields"][label] = field_line.group(2)
            elif line.strip() and current["fields"]:
                current["fields"][label] += " " + line.strip()
            else:
                part = "note"
        elif part not in (None, "table", "fields") and TEXT_INTRO.match(line):
            part = TEXT_INTRO.match(line).group(1)
            current["texts"][part] = []
        elif part == "note" and SAME_TEXTS_LINE.match(line):
            same_as[id(current)] = SAME_TEXTS_LINE.match(line).group(1)
        elif part not in (None, "table", "fields", "note") and line.strip():
            current["texts"][part].append(line)
    for section in sections.values():
        if id(section) in same_as and same_as[id(section)] in by_number:
            section["texts"] = by_number[same_as[id(section)]]["texts"]
    return carried, sections
