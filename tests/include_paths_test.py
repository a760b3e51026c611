"""Every project include names its file by its path from the repository's
root ("tutorlang/speech/walker.h", "tests/reader/driver/run_speak.h"). The build puts
only the root on the include path, so a bare name from another folder does
not compile; a bare or relative name of a file beside the includer would
(the compiler looks beside the includer first), and this test names it.

usage: include_paths_test.py REPOSITORY"""
import pathlib
import re
import sys

FOLDERS = ("booklang", "common", "host", "reader", "tests", "tools", "tutorlang")
# Written by the build into a folder of the build tree laid out like the
# repository (reader/CMakeLists.txt).
GENERATED = {"reader/syntax/mathml/mathml_entities.inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h") and "node_modules" not in path.parts:
                yield path


def problems(root):
    for path in sources(root):
        where = path.relative_to(root)
        for bracket, name in INCLUDE.findall(path.read_text(encoding="utf-8")):
            from_root = name.split("/")[0] in FOLDERS
            if bracket == "<":
                if from_root:
                    yield f'{where}: <{name}> is the project\'s own: "{name}"'
                continue
            if not from_root or not ((root / name).is_file() or name in GENERATED):
                yield f'{where}: "{name}" is not a path from the repository\'s root'


def main():
    found = list(problems(pathlib.Path(sys.argv[1])))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
