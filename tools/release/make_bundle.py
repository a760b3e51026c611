#!/usr/bin/env python3
"""Lays out a release bundle from a release build (tools/release.sh) and
packs it into a zip; the same build gives the same bytes.

usage: make_bundle.py --source TREE --build BUILD --out FOLDER --name NAME --epoch SECONDS

Writes FOLDER/NAME-VERSION/ and FOLDER/NAME-VERSION.zip, VERSION being the
build's (BUILD/generated/version.txt):

- the modules stripped, each with its DWARF in MODULE.dll.debug (linked back
  by a .gnu_debuglink section), its linker map and its .def file;
- the programs, stripped;
- tests/: the build's test programs that run on Windows, the test-only DLLs
  they load, the data files their arguments name, and run-tests.cmd,
  written from CTest's own list of the tests;
- docs/, CHANGELOG.md and SHA256SUMS over every other file.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import time
import zipfile

BINUTILS = "i686-w64-mingw32-"
# Where the release build's outputs place the tree (cmake/Release.cmake).
SOURCE_ROOT = "/src"
MODULES = ["tutorlang", "booklang"]
PROGRAMS = ["speak.exe", "module_info.exe"]
# The files of the tree a bundle carries, and where.
DOCUMENTS = [
    ("CHANGELOG.md", "CHANGELOG.md"),
    ("docs/contract.md", "docs/contract.md"),
    ("clips/es.tsv", "docs/clips/es.tsv"),
    ("docs/spanish-bank.md", "docs/spanish-bank.md"),
]
HOST_README = "tools/release/README.txt"
# The folder of the build's programs, and the script every test program is
# run through there (CMAKE_CROSSCOMPILING_EMULATOR: the script, the prefix).
BUILD_PROGRAMS = "bin"
EMULATOR = "wine-run.sh"
EMULATOR_WORDS = 2
# Test properties that change nothing on Windows, and those run-tests.cmd
# carries out; any other would change a result, so it stops the bundle.
IGNORED_PROPERTIES = {"TIMEOUT", "LABELS", "COST", "PROCESSORS", "RUN_SERIAL", "RESOURCE_LOCK",
                      "DEPENDS", "FIXTURES_REQUIRED", "_BACKTRACE_TRIPLES"}
HANDLED_PROPERTIES = {"WORKING_DIRECTORY", "ENVIRONMENT", "WILL_FAIL", "DISABLED"}


class BundleError(Exception):
    pass


def run(*command):
    subprocess.run(command, check=True)


def read_version(build):
    with open(os.path.join(build, "generated", "version.txt"), encoding="utf-8") as file:
        return file.read().strip()


def strip_into(source, target):
    # -p keeps the linker's PE time stamp (objcopy would write the current time).
    run(BINUTILS + "strip", "-p", "--strip-all", "-o", target, source)


def split_module(build, tree, bundle, module):
    """The stripped DLL, its debug file linked back to it, its map and .def."""
    built = os.path.join(build, BUILD_PROGRAMS, module + ".dll")
    target = os.path.join(bundle, module + ".dll")
    debug = target + ".debug"
    run(BINUTILS + "objcopy", "-p", "--only-keep-debug", built, debug)
    stripped = target + ".stripped"
    strip_into(built, stripped)
    run(BINUTILS + "objcopy", "-p", "--add-gnu-debuglink=" + debug, stripped, target)
    os.remove(stripped)
    copy_map(os.path.join(build, BUILD_PROGRAMS, module + ".map"),
            os.path.join(bundle, module + ".map"), tree)
    shutil.copyfile(os.path.join(tree, module, module + ".def"),
                    os.path.join(bundle, module + ".def"))


def copy_map(source, target, tree):
    # The linker names the .def file by its path on this machine: from
    # /src, the tree, as the debug files name the sources.
    with open(source, encoding="utf-8", errors="surrogateescape") as file:
        text = file.read()
    text = text.replace(os.path.realpath(tree) + "/", SOURCE_ROOT + "/")
    with open(target, "w", encoding="utf-8", errors="surrogateescape", newline="") as file:
        file.write(text)


def ctest_list(build):
    listing = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                             capture_output=True, text=True).stdout
    return json.loads(listing)["tests"]


def test_properties(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}


def windows_tests(tests):
    """The tests that run a program of the build under the emulator, in
    CTest's order: (name, program, arguments, properties)."""
    chosen = []
    for test in tests:
        command = test.get("command", [])
        if not command or os.path.basename(command[0]) != EMULATOR:
            continue  # a Linux-side check (Python, shell): not for Windows
        properties = test_properties(test)
        unknown = set(properties) - IGNORED_PROPERTIES - HANDLED_PROPERTIES
        if unknown:
            raise BundleError(f"{test['name']}: run-tests.cmd cannot carry {sorted(unknown)}")
        if properties.get("DISABLED"):
            continue
        program, arguments = command[EMULATOR_WORDS], command[EMULATOR_WORDS + 1:]
        chosen.append((test["name"], program, arguments, properties))
    return chosen


class TestFolder:
    """The files of tests/ and the arguments rewritten to name them there."""

    def __init__(self, build, folder, shipped):
        self.programs = os.path.realpath(os.path.join(build, BUILD_PROGRAMS))
        self.build = os.path.realpath(build)
        self.folder = folder
        self.shipped = shipped
        self.files = {}  # name in tests/ -> file it comes from

    def take(self, path):
        """Copies a file a test needs into tests/ (once) and returns its name there."""
        real = os.path.realpath(path)
        name = os.path.basename(real)
        if name in self.shipped:
            return name  # run-tests.cmd copies the shipped file beside the tests
        if self.files.setdefault(name, real) != real:
            raise BundleError(f"two files named {name}: {self.files[name]} and {real}")
        return name

    def program(self, path):
        if os.path.dirname(os.path.realpath(path)) != self.programs:
            raise BundleError(f"test program outside the build's programs: {path}")
        return self.take(path)

    def argument(self, word):
        if not os.path.isabs(word):
            return word
        if os.path.isfile(word):
            return self.take(word)  # a data file: next to the programs
        raise BundleError(f"a test argument names {word}, which is no file to bundle")

    def check_working_folder(self, path):
        # In the build tree a test starts in an empty folder of its own; in
        # the bundle every test starts in tests/. A test that reads files
        # from where it starts would need them here.
        real = os.path.realpath(path)
        if real != self.build and not real.startswith(self.build + os.sep):
            raise BundleError(f"a test starts in {path}, outside the build folder")

    def take_companion_modules(self):
        """The test-only DLLs beside the test programs (a failing-allocation
        build of a module, say)."""
        for name in sorted(os.listdir(self.programs)):
            if name.endswith(".dll") and name not in self.shipped:
                self.take(os.path.join(self.programs, name))

    def write(self):
        for name, source in sorted(self.files.items()):
            target = os.path.join(self.folder, name)
            if name.endswith((".exe", ".dll")):
                strip_into(source, target)
            else:
                shutil.copyfile(source, target)


def cmd_quoted(word):
    if '"' in word or "\n" in word:
        raise BundleError(f"a word cmd cannot pass: {word!r}")
    return '"' + word.replace("%", "%%") + '"'


def run_tests_script(name, version, tests, shipped):
    lines = [
        "@echo off",
        f"rem Runs the test programs of {name} {version}",
        "rem against this bundle's modules and programs, which it copies from the",
        "rem folder above into this one first: each test program loads them from",
        "rem its own folder. Every program runs in this folder with its arguments;",
        "rem the last line counts the programs that passed and failed (exit status",
        "rem 1 if any failed).",
        "rem Written from the build's CTest list by tools/release/make_bundle.py.",
        "setlocal",
        'cd /d "%~dp0"',
        # The bundle's folder by its full path, and every outcome read from
        # errorlevel: wine's cmd takes a quoted relative ".." path in copy
        # and the "||" after a built-in command otherwise than Windows.
        'for %%d in ("%~dp0..") do set "bundle=%%~fd"',
        "set passed=0",
        "set failed=0",
    ]
    for file in shipped:
        lines.append(f'copy /y "%bundle%\\{file}" . >nul')
        # Quoted: a ")" in the folder's name would end the block.
        lines.append(f'if errorlevel 1 (echo cannot copy "%bundle%\\{file}" & exit /b 2)')
    for index, (test, program, arguments, environment, will_fail) in enumerate(tests, 1):
        lines.append(f"echo [{index}/{len(tests)}] {test}")
        lines.extend(f'set "{variable.replace("%", "%%")}"' for variable in environment)
        lines.append(" ".join(cmd_quoted(word) for word in [program, *arguments]))
        passed = "neq" if will_fail else "equ"
        lines.append(f"if %errorlevel% {passed} 0 (set /a passed+=1) else "
                     f"(set /a failed+=1 & echo FAILED: {test}, exit status %errorlevel%)")
        lines.extend(f'set "{variable.split("=", 1)[0]}="' for variable in environment)
    lines += [
        "echo %passed% passed, %failed% failed",
        "if %failed% neq 0 exit /b 1",
        "exit /b 0",
    ]
    return "".join(line + "\r\n" for line in lines)


def lay_out_tests(build, bundle, name, version, shipped):
    folder = os.path.join(bundle, "tests")
    os.makedirs(folder)
    files = TestFolder(build, folder, set(shipped))
    tests = []
    for test, program, arguments, properties in windows_tests(ctest_list(build)):
        if "WORKING_DIRECTORY" in properties:
            files.check_working_folder(properties["WORKING_DIRECTORY"])
        environment = properties.get("ENVIRONMENT", [])
        tests.append((test, files.program(program), [files.argument(a) for a in arguments],
                      environment, bool(properties.get("WILL_FAIL"))))
    if not tests:
        raise BundleError("the build lists no test program")
    files.take_companion_modules()
    files.write()
    with open(os.path.join(folder, "run-tests.cmd"), "w", encoding="ascii", newline="") as file:
        file.write(run_tests_script(name, version, tests, shipped))


def copy_documents(tree, bundle, name, version):
    for source, target in DOCUMENTS:
        os.makedirs(os.path.dirname(os.path.join(bundle, target)) or bundle, exist_ok=True)
        shutil.copyfile(os.path.join(tree, source), os.path.join(bundle, target))
    with open(os.path.join(tree, HOST_README), encoding="utf-8") as file:
        text = file.read().replace("@NAME@", name).replace("@VERSION@", version)
    # Windows line ends for the host team's editors.
    with open(os.path.join(bundle, "docs", "README.txt"), "w", encoding="utf-8",
              newline="") as file:
        file.write(text.replace("\r\n", "\n").replace("\n", "\r\n"))


def bundle_files(bundle):
    """Every file of the bundle, relative with '/', in byte order."""
    found = []
    for folder, _, names in os.walk(bundle):
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), bundle)
            found.append(path.replace(os.sep, "/"))
    return sorted(found, key=lambda path: path.encode())


def write_checksums(bundle):
    lines = []
    for path in bundle_files(bundle):
        with open(os.path.join(bundle, path), "rb") as file:
            lines.append(f"{hashlib.sha256(file.read()).hexdigest()}  {path}\n")
    with open(os.path.join(bundle, "SHA256SUMS"), "w", encoding="utf-8", newline="") as file:
        file.writelines(lines)


def write_zip(bundle, epoch):
    """Entries sorted, under the bundle's folder name, all with the commit's
    time (UTC; a zip's clock starts in 1980) and fixed permissions, deflated
    at level 9: nothing of the file system or the hour of packing."""
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    top = os.path.basename(bundle)
    with zipfile.ZipFile(bundle + ".zip", "w") as archive:
        for path in bundle_files(bundle):
            entry = zipfile.ZipInfo(f"{top}/{path}", date_time=stamp)
            entry.create_system = 3  # Unix, so that the permissions below count
            executable = path.endswith((".exe", ".dll", ".cmd"))
            entry.external_attr = (0o100755 if executable else 0o100644) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(bundle, path), "rb") as file:
                archive.writestr(entry, file.read(), compresslevel=9)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--name", required=True)
    parser.add_argument("--epoch", required=True, type=int)
    options = parser.parse_args()

    version = read_version(options.build)
    bundle = os.path.join(options.out, f"{options.name}-{version}")
    shutil.rmtree(bundle, ignore_errors=True)
    if os.path.exists(bundle + ".zip"):
        os.remove(bundle + ".zip")
    os.makedirs(bundle)
    try:
        for module in MODULES:
            split_module(options.build, options.source, bundle, module)
        for program in PROGRAMS:
            strip_into(os.path.join(options.build, BUILD_PROGRAMS, program),
                      os.path.join(bundle, program))
        shipped = [module + ".dll" for module in MODULES] + PROGRAMS
        lay_out_tests(options.build, bundle, options.name, version, shipped)
        copy_documents(options.source, bundle, options.name, version)
    except BundleError as error:
        print(f"make_bundle: {error}", file=sys.stderr)
        return 1
    write_checksums(bundle)
    write_zip(bundle, options.epoch)
    print(bundle + ".zip")
    return 0


if __name__ == "__main__":
    sys.exit(main())
