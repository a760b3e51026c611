#!/usr/bin/env python3
"""Lays out a release bundle from a release build (tools/release.sh) and
packs it into a zip; the same build gives the same bytes.

usage: make_bundle.py --source TREE --build BUILD --out FOLDER --name NAME --epoch SECONDS
                      --commit ID [--issue-tracker ADDRESS]

Writes FOLDER/NAME-VERSION/ and FOLDER/NAME-VERSION.zip, VERSION being the
build's (BUILD/generated/version.txt):

- the modules stripped, each with its DWARF in MODULE.dll.debug (linked back
  by a .gnu_debuglink section), its linker map and its .def file;
- extended/: the extended build of tutorlang.dll (the proposed bank of
  docs/spanish-bank.md) in the same form, with README.txt saying that it is
  a proposal, not a module to ship;
- include/: the modules' C headers;
- the programs, stripped, with their linker maps;
- tests/: the build's test programs that run on Windows, the test-only DLLs
  they load, the data files their arguments name, and run-tests.cmd,
  written from CTest's own list of the tests;
- THIRD-PARTY-NOTICES.txt: which file carries which library of others, with
  each one's Debian version and copyright file, from the linker maps of the
  build (BUILD/bin/*.map) and CMake's account of the targets' sources (its
  file API, asked for by tools/release.sh);
- BUILD-RECORD.txt: the commit, the tools and the libraries' versions;
- docs/, CHANGELOG.md (its section of VERSION dated with the commit's day)
  and SHA256SUMS over every other file.
"""
import argparse
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import time
import zipfile

import build_record
import third_party

BINUTILS = "i686-w64-mingw32-"
# Where the release build's outputs place the tree (cmake/Release.cmake).
SOURCE_ROOT = "/src"
MODULES = ["tutorlang", "booklang"]
# The proposal heard (docs/spanish-bank.md): a module of the build, its
# target's name and the bundle's folder for it, with the note that says
# what it is.
PROPOSED_MODULES = [("tutorlang", "tutorlang_extended")]
PROPOSAL_FOLDER = "extended"
PROPOSAL_README = "tools/release/extended-README.txt"
PROGRAMS = ["speak.exe", "module_info.exe"]
# The files of the tree a bundle carries, and where.
DOCUMENTS = [
    ("include/tutorlang.h", "include/tutorlang.h"),
    ("include/booklang.h", "include/booklang.h"),
    ("docs/contract.md", "docs/contract.md"),
    ("clips/es.tsv", "docs/clips/es.tsv"),
    ("docs/spanish-bank.md", "docs/spanish-bank.md"),
]
HOST_README = "tools/release/README.txt"
CHANGELOG = "CHANGELOG.md"
UNRELEASED = "(not yet released)"
# What the host's README names when the release was given no address.
NO_ISSUE_TRACKER = "(address not filled in: the release was made without RELEASE_ISSUE_TRACKER)"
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


def split_module(build, tree, bundle, module, folder="", target_name=None):
    """The stripped DLL, its debug file linked back to it, its map and .def:
    from BUILD/bin/FOLDER into BUNDLE/FOLDER, the map named by the build's
    target (TARGET_NAME, the module's own name by default)."""
    built = os.path.join(build, BUILD_PROGRAMS, folder, module + ".dll")
    bundle = os.path.join(bundle, folder)
    os.makedirs(bundle, exist_ok=True)
    target = os.path.join(bundle, module + ".dll")
    debug = target + ".debug"
    run(BINUTILS + "objcopy", "-p", "--only-keep-debug", built, debug)
    stripped = target + ".stripped"
    strip_into(built, stripped)
    run(BINUTILS + "objcopy", "-p", "--add-gnu-debuglink=" + debug, stripped, target)
    os.remove(stripped)
    copy_map(os.path.join(build, BUILD_PROGRAMS, (target_name or module) + ".map"),
            os.path.join(bundle, module + ".map"), tree)
    shutil.copyfile(os.path.join(tree, module, module + ".def"),
                    os.path.join(bundle, module + ".def"))


def map_name(program):
    return os.path.splitext(program)[0] + ".map"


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
        folder, _, _ = file.rpartition("/")
        if folder:
            lines.append(f'if not exist "{folder}" mkdir "{folder}"')
        file = file.replace("/", "\\")
        lines.append(f'copy /y "%bundle%\\{file}" "{folder or "."}" >nul')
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
    return {f"tests/{name}": os.path.basename(source) for name, source in files.files.items()
            if name.endswith((".exe", ".dll"))}


def write_windows_text(path, text):
    # Windows line ends for the host team's editors.
    with open(path, "w", encoding="utf-8", newline="") as file:
        file.write(text.replace("\r\n", "\n").replace("\n", "\r\n"))


def copy_documents(tree, bundle, name, version, issue_tracker):
    for source, target in DOCUMENTS:
        os.makedirs(os.path.dirname(os.path.join(bundle, target)) or bundle, exist_ok=True)
        shutil.copyfile(os.path.join(tree, source), os.path.join(bundle, target))
    with open(os.path.join(tree, HOST_README), encoding="utf-8") as file:
        text = file.read()
    for placeholder, value in [("@NAME@", name), ("@VERSION@", version),
                               ("@ISSUE_TRACKER@", issue_tracker or NO_ISSUE_TRACKER)]:
        text = text.replace(placeholder, value)
    write_windows_text(os.path.join(bundle, "docs", "README.txt"), text)


def release_day(epoch):
    return time.strftime("%Y-%m-%d", time.gmtime(epoch))


def dated_changelog(text, version, epoch):
    """The changelog with its section of this version dated with the
    commit's day (not the day of building: two releases of one commit stay
    the same); the tree keeps the section "not yet released"."""
    release = version.split("+", 1)[0]
    unreleased = f"## {release} {UNRELEASED}"
    lines = text.split("\n")
    if unreleased in lines:
        lines[lines.index(unreleased)] = f"## {release} ({release_day(epoch)})"
    elif not any(re.fullmatch(rf"## {re.escape(release)} \(\d{{4}}-\d\d-\d\d\)", line)
                 for line in lines):
        raise BundleError(f"{CHANGELOG} has no section '## {release}' to release")
    left = [line for line in lines if line.startswith("## ") and UNRELEASED in line]
    if left:
        raise BundleError(f"{CHANGELOG}: another version is not yet released: {left[0]}")
    return "\n".join(lines)


def copy_changelog(tree, bundle, version, epoch):
    with open(os.path.join(tree, CHANGELOG), encoding="utf-8") as file:
        text = dated_changelog(file.read(), version, epoch)
    with open(os.path.join(bundle, CHANGELOG), "w", encoding="utf-8", newline="") as file:
        file.write(text)


class BuildTargets:
    """CMake's account of the build (its file API's code model): each
    target's artifacts and the sources compiled into it."""

    def __init__(self, build):
        reply = os.path.join(build, ".cmake", "api", "v1", "reply")
        indexes = sorted(glob.glob(os.path.join(reply, "index-*.json")))
        if not indexes:
            raise BundleError(f"{build} holds no CMake file API reply: configure it with "
                              ".cmake/api/v1/query/codemodel-v2 in place (tools/release.sh does)")
        index = read_json(indexes[-1])
        codemodel = read_json(os.path.join(reply, index["reply"]["codemodel-v2"]["jsonFile"]))
        self.tree = os.path.realpath(codemodel["paths"]["source"])
        self.build = os.path.realpath(codemodel["paths"]["build"])
        self.sources = {}  # target -> compiled sources, absolute
        self.objects = {}  # target -> objects of other targets linked in, absolute
        self.by_artifact = {}  # artifact's file name -> target
        for entry in codemodel["configurations"][0]["targets"]:
            target = read_json(os.path.join(reply, entry["jsonFile"]))
            name = target["name"]
            paths = [(os.path.join(self.tree, s["path"]), "compileGroupIndex" in s)
                     for s in target.get("sources", [])]
            self.sources[name] = [path for path, compiled in paths if compiled]
            self.objects[name] = [path for path, compiled in paths
                                  if not compiled and path.endswith(".obj")]
            for artifact in target.get("artifacts", []):
                self.by_artifact[os.path.basename(artifact["path"])] = name

    def inside(self, path):
        real = os.path.realpath(path)
        return any(real == top or real.startswith(top + os.sep) for top in (self.tree, self.build))

    def target_of(self, path):
        """The target a file of the build belongs to: an archive by its name,
        an object by its CMake folder (CMakeFiles/TARGET.dir/)."""
        found = re.search(r"CMakeFiles/([^/]+)\.dir/", path)
        if found and found.group(1) in self.sources:
            return found.group(1)
        return self.by_artifact.get(os.path.basename(path))

    def compiled_sources(self, target, seen=None):
        """The sources of TARGET and of the object libraries it links."""
        seen = set() if seen is None else seen
        if target in seen:
            return []
        seen.add(target)
        sources = list(self.sources[target])
        for path in self.objects[target]:
            owner = self.target_of(path)
            if owner:
                sources += self.compiled_sources(owner, seen)
        return sources


def read_json(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def carried_libraries(build, targets, program):
    """The libraries of others linked into PROGRAM (a file of BUILD/bin),
    with one file of each: {library name: (Library, path)}."""
    map_path = os.path.join(build, BUILD_PROGRAMS, map_name(program))
    if not os.path.isfile(map_path):
        raise BundleError(f"no linker map {map_path} for {program} (cmake/Release.cmake)")
    with open(map_path, encoding="utf-8", errors="surrogateescape") as file:
        inputs = third_party.linked_inputs(file.read())
    found = {}
    linked_targets = set()

    def take(path, what):
        library = third_party.library_of(path)
        if library is None:
            raise BundleError(f"{program} is {what} {path}, a library no notice covers: "
                              "add it to LIBRARIES in tools/release/third_party.py")
        found.setdefault(library.name, (library, os.path.normpath(path)))
        return library

    for path in sorted(inputs):
        if os.path.isabs(path) and not targets.inside(path):
            take(path, "linked from")
            continue
        target = targets.target_of(path)
        if target is None:
            raise BundleError(f"{program} is linked from {path}, which no target of the build makes")
        linked_targets.add(target)
    for target in sorted(linked_targets):
        for source in targets.compiled_sources(target):
            if not targets.inside(source):
                check_archive_named(targets, target, take(source, "compiled from"))
    return found


def check_archive_named(targets, target, library):
    """A static library of the build compiled from LIBRARY's sources is
    listed with it, so that the bundle's check knows it from a map."""
    archives = [name for name, owner in targets.by_artifact.items()
                if owner == target and name.endswith(".a")]
    if not set(archives) <= set(library.archives):
        raise BundleError(f"the build's {archives} compile {library.name}: "
                          "add them to its archives in tools/release/third_party.py")


def command_output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()


def dpkg_owner(path):
    """The installed Debian package that holds PATH, or None."""
    answer = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)],
                            capture_output=True, text=True)
    if answer.returncode != 0:
        return None
    packages = answer.stdout.split("\n")[0].rsplit(": ", 1)[0]
    return packages.split(", ")[0].split(":")[0]


def source_package_tree(path):
    """The Debian source package unpacked around PATH (its debian/ folder)."""
    folder = os.path.dirname(os.path.realpath(path))
    while folder != os.path.dirname(folder):
        if os.path.isfile(os.path.join(folder, "debian", "changelog")):
            return folder
        folder = os.path.dirname(folder)
    return None


def debian_record(library, path):
    """Where LIBRARY comes from in Debian: package, version, origin and
    copyright file, checked against the file it was linked or compiled from."""
    owner = dpkg_owner(path)
    if owner is not None:
        if owner != library.package:
            raise BundleError(f"{path} belongs to the Debian package {owner}, "
                              f"not {library.package} as LIBRARIES says for {library.name}")
        return {"package": owner,
                "version": build_record.package_version(owner),
                "origin": "the installed binary package",
                "copyright_path": f"/usr/share/doc/{owner}/copyright"}
    tree = source_package_tree(path)
    changelog = os.path.join(tree, "debian", "changelog") if tree else None
    source = changelog and command_output("dpkg-parsechangelog", "-l", changelog, "-S", "Source")
    if source != library.package:
        raise BundleError(f"{path} is in no installed package nor in an unpacked source "
                          f"package {library.package}")
    return {"package": source,
            "version": command_output("dpkg-parsechangelog", "-l", changelog, "-S", "Version"),
            "origin": f"the source package, unpacked in {tree}",
            "copyright_path": os.path.join(tree, "debian", "copyright")}


def read_text(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def notice_sections(found):
    """One section per library, in LIBRARIES' order, with Debian's texts."""
    sections = []
    for name in third_party.in_order(found):
        library, path = found[name]
        record = debian_record(library, path)
        sections.append({
            "name": name, "licence": library.licence, "note": library.note,
            **record,
            "copyright": read_text(record["copyright_path"]),
            "licence_files": {licence: read_text(licence) for licence in library.licence_files},
        })
    return sections


def write_notices(build, bundle, title, programs):
    """THIRD-PARTY-NOTICES.txt for PROGRAMS: bundle path -> file of BUILD/bin.
    Returns the sections (the libraries' Debian records)."""
    targets = BuildTargets(build)
    carried = {}
    found = {}
    for path in sorted(programs, key=lambda p: p.encode()):
        libraries = carried_libraries(build, targets, programs[path])
        carried[path] = third_party.in_order(libraries)
        for name, entry in libraries.items():
            found.setdefault(name, entry)
    sections = notice_sections(found)
    write_windows_text(os.path.join(bundle, third_party.NOTICES),
                       third_party.notices_text(title, carried, sections))
    return sections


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
    parser.add_argument("--commit", required=True)
    parser.add_argument("--issue-tracker", default="")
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
        for module, target in PROPOSED_MODULES:
            split_module(options.build, options.source, bundle, module, PROPOSAL_FOLDER, target)
        write_windows_text(os.path.join(bundle, PROPOSAL_FOLDER, "README.txt"),
                           read_text(os.path.join(options.source, PROPOSAL_README)))
        for program in PROGRAMS:
            strip_into(os.path.join(options.build, BUILD_PROGRAMS, program),
                      os.path.join(bundle, program))
            copy_map(os.path.join(options.build, BUILD_PROGRAMS, map_name(program)),
                     os.path.join(bundle, map_name(program)), options.source)
        shipped = [module + ".dll" for module in MODULES] + PROGRAMS
        proposed = {f"{PROPOSAL_FOLDER}/{module}.dll": target + ".dll"
                    for module, target in PROPOSED_MODULES}
        tests = lay_out_tests(options.build, bundle, options.name, version,
                              shipped + sorted(proposed))
        copy_documents(options.source, bundle, options.name, version, options.issue_tracker)
        copy_changelog(options.source, bundle, version, options.epoch)
        title = f"{options.name} {version}"
        libraries = write_notices(options.build, bundle, title,
                                  {**{name: name for name in shipped}, **proposed, **tests})
        write_windows_text(os.path.join(bundle, build_record.RECORD), build_record.record_text(
            title, options.commit, version.endswith(".dirty"), options.epoch, libraries))
    except BundleError as error:
        print(f"make_bundle: {error}", file=sys.stderr)
        return 1
    if not options.issue_tracker:
        print(f"make_bundle: no RELEASE_ISSUE_TRACKER: docs/README.txt says '{NO_ISSUE_TRACKER}'",
              file=sys.stderr)
    write_checksums(bundle)
    write_zip(bundle, options.epoch)
    print(bundle + ".zip")
    return 0


if __name__ == "__main__":
    sys.exit(main())
