"""The host's side stays an independent statement of the host: no source of
the host library, the tools or the tests includes the module's layout header
(tutorlang/node.h), except the layout conformance test, where the two sides
meet on purpose. The host library includes nothing of either module: only itself and common/,
the characters and text helpers that know nothing of any layout."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
allowed = {root / "tests/host/layout_conformance_test.cpp"}
include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.MULTILINE)

problems = []
for folder in ("host", "tools", "tests"):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix not in (".cpp", ".h") or path in allowed:
            continue
        for name in include.findall(path.read_text(encoding="utf-8")):
            if pathlib.PurePosixPath(name).name == "node.h":
                problems.append(f"{path.relative_to(root)} includes {name}")
            elif folder == "host" and not name.startswith(("host/", "common/")) and "/" in name:
                problems.append(f"{path.relative_to(root)} includes {name}, outside the host")

for problem in problems:
    print(problem)
sys.exit(1 if problems else 0)
