#!/usr/bin/env python3
"""Checks an unpacked release bundle's files as a Windows team receives them.

usage: check_bundle.py BUNDLE --epoch SECONDS [--same-code-as BIN]

- SHA256SUMS lists every other file of the bundle, once;
- no DLL or program carries a debug section; each module names its debug
  file in a .gnu_debuglink section whose checksum is that file's, and the
  debug file holds the DWARF;
- every PE file's time stamps (file header, export directory) are SECONDS;
- the modules and programs import from KERNEL32.dll only functions that
  Windows Vista has, the oldest Windows the host's README names;
- the README's command for placing an address (addr2line -f -i | c++filt
  -n) names every frame of each module's code demangled;
- THIRD-PARTY-NOTICES.txt names every DLL and program of the bundle with
  the libraries it carries, and each of those libraries has its notice: its
  Debian package and version, its licence and Debian's copyright text; for
  each module and program, the libraries are those its map shows it linked
  from;
- CHANGELOG.md dates the version's section with the commit's day and marks
  no version "not yet released"; BUILD-RECORD.txt names the commit; the
  host's README has every field filled in;
- extended/ holds the extended tutorlang.dll (a module as those above) and
  a README.txt that calls it a proposal;
- with --same-code-as: each module's sections as loaded are byte for byte
  those of the DLL of that name in BIN (an ordinary build), but for the
  export directory's time stamp: stripping and the release settings changed
  no code, data or resource.
"""
import argparse
import os
import re
import struct
import subprocess
import sys
import time
import zlib

import third_party

try:
    import pefile
except ImportError:  # Debian's python3-pefile lives with the system interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    import pefile

# The extended build of tutorlang.dll (a proposal, make_bundle.py) is a
# module too, in a folder of its own.
MODULES = ["tutorlang.dll", "booklang.dll", "extended/tutorlang.dll"]
PROGRAMS = ["speak.exe", "module_info.exe"]
PROPOSAL_NOTE = "a proposal, not a module to ship"
BINUTILS = "i686-w64-mingw32-"
# KERNEL32's functions that the modules and programs import, all of which
# Windows Vista has; every one but GetTickCount64 Windows XP has too. A new
# import joins the list once its "minimum supported client" in Microsoft's
# documentation is Vista or older; otherwise the README's minimum moves.
VISTA_KERNEL32 = {
    "AddVectoredExceptionHandler", "CloseHandle", "CreateEventA", "CreateFileW",
    "CreateSemaphoreA", "DeleteCriticalSection", "DeleteFileW", "DuplicateHandle",
    "EnterCriticalSection", "ExitProcess", "FindClose", "FindFirstFileW", "FindNextFileW",
    "FormatMessageA", "FormatMessageW", "FreeLibrary", "GetConsoleMode", "GetConsoleOutputCP",
    "GetCurrentProcess", "GetCurrentProcessId", "GetCurrentThread", "GetCurrentThreadId",
    "GetFileAttributesW",
    "GetFileSizeEx", "GetFileType", "GetFullPathNameW", "GetHandleInformation", "GetLastError",
    "GetModuleFileNameW", "GetModuleHandleA", "GetModuleHandleW", "GetProcAddress",
    "GetProcessAffinityMask", "GetStartupInfoW", "GetStdHandle", "GetSystemTimeAsFileTime",
    "GetTempFileNameW", "GetTempPathW", "GetThreadContext", "GetThreadPriority", "GetTickCount64",
    "InitializeCriticalSection", "IsDBCSLeadByteEx", "IsDebuggerPresent", "LCMapStringW",
    "LeaveCriticalSection", "LoadLibraryA", "LoadLibraryExW", "LoadLibraryW", "LocalFree",
    "MoveFileExW", "MultiByteToWideChar", "OpenProcess", "OutputDebugStringA", "RaiseException",
    "ReadFile",
    "ReleaseSemaphore", "RemoveVectoredExceptionHandler", "ResetEvent", "ResumeThread",
    "SetConsoleOutputCP", "SetEvent", "SetFilePointer", "SetFilePointerEx", "SetLastError",
    "SetProcessAffinityMask", "SetThreadContext", "SetThreadPriority",
    "SetUnhandledExceptionFilter", "Sleep", "SuspendThread", "TlsAlloc", "TlsGetValue",
    "TlsSetValue", "TryEnterCriticalSection", "VirtualProtect", "VirtualQuery",
    "WaitForMultipleObjects", "WaitForSingleObject", "WideCharToMultiByte", "WriteFile",
}
# A function name still in the Itanium C++ ABI's mangled form, with or
# without the underscores in front (_ZN9..., ZN9..., __ZN9...).
MANGLED = re.compile(r"^_*Z(?:N|L|St|\d)")
FRAME_STEP = 16  # bytes of code between two addresses placed
DEBUG_PREFIXES = (".debug_", ".zdebug_", ".stab")
DEBUGLINK = ".gnu_debuglink"
# What a debug file must hold to place an address at a source line.
DWARF_NEEDED = {".debug_info", ".debug_line"}
COFF_SYMBOL_SIZE = 18

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def section_names(pe):
    """Section names as the linker wrote them: a name longer than eight
    characters is "/N", an offset into the COFF string table."""
    header = pe.FILE_HEADER
    strings = header.PointerToSymbolTable + header.NumberOfSymbols * COFF_SYMBOL_SIZE
    names = []
    for section in pe.sections:
        name = section.Name.rstrip(b"\0").decode("ascii")
        if name.startswith("/") and header.PointerToSymbolTable:
            start = strings + int(name[1:])
            name = pe.__data__[start:pe.__data__.find(b"\0", start)].decode("ascii")
        names.append(name)
    return names


def sections_by_name(pe):
    return dict(zip(section_names(pe), pe.sections))


def check_checksums(bundle):
    listed = []
    with open(os.path.join(bundle, "SHA256SUMS"), encoding="utf-8") as file:
        for line in file:
            listed.append(line.rstrip("\n").split("  ", 1)[1])
    present = []
    for folder, _, names in os.walk(bundle):
        for name in names:
            present.append(os.path.relpath(os.path.join(folder, name), bundle).replace(os.sep, "/"))
    present.remove("SHA256SUMS")
    check(len(listed) == len(set(listed)), "SHA256SUMS lists a file twice")
    check(sorted(listed) == sorted(present),
          f"SHA256SUMS lists {sorted(set(listed) ^ set(present))} differently from the bundle")
    return present


def check_time_stamps(path, pe, epoch):
    name = os.path.basename(path)
    check(pe.FILE_HEADER.TimeDateStamp == epoch,
          f"{name}: PE time stamp {pe.FILE_HEADER.TimeDateStamp}, not the commit's {epoch}")
    exports = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    if exports is not None:
        check(exports.struct.TimeDateStamp == epoch,
              f"{name}: export directory time stamp {exports.struct.TimeDateStamp}")


def check_no_debug(path, pe):
    debug = [n for n in section_names(pe) if n.startswith(DEBUG_PREFIXES)]
    check(not debug, f"{os.path.basename(path)}: debug sections {debug}")


def check_debug_link(bundle, module, pe):
    section = sections_by_name(pe).get(DEBUGLINK)
    if section is None:
        failures.append(f"{module}: no {DEBUGLINK} section")
        return
    data = section.get_data()
    name = data[:data.index(b"\0")].decode("ascii")
    # The name, padded to four bytes, then the CRC-32 of the debug file.
    crc_offset = (len(name) + 4) // 4 * 4
    (crc,) = struct.unpack_from("<I", data, crc_offset)
    check(name == os.path.basename(module) + ".debug", f"{module}: debug link names {name}")
    debug_path = os.path.join(bundle, os.path.dirname(module), name)
    if not os.path.isfile(debug_path):
        failures.append(f"{module}: no debug file {name}")
        return
    with open(debug_path, "rb") as file:
        check(zlib.crc32(file.read()) == crc, f"{module}: {name} is not the file it was linked to")
    held = set(section_names(pefile.PE(debug_path, fast_load=True)))
    check(DWARF_NEEDED <= held, f"{name}: lacks {sorted(DWARF_NEEDED - held)}")


def loaded_image(pe):
    """Every section the loader maps (debug and link sections aside), with
    the export directory's time stamp blanked: what the host runs."""
    image = {}
    exports = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]]
    for name, section in sections_by_name(pe).items():
        if name.startswith(DEBUG_PREFIXES) or name == DEBUGLINK:
            continue
        data = bytearray(section.get_data()[:section.Misc_VirtualSize])
        stamp = exports.VirtualAddress + 4 - section.VirtualAddress
        if exports.Size and 0 <= stamp < len(data):
            data[stamp:stamp + 4] = bytes(4)
        image[name] = (section.VirtualAddress, section.Misc_VirtualSize, bytes(data))
    return image


def check_same_code(module, pe, reference_path):
    reference = loaded_image(pefile.PE(reference_path))
    shipped = loaded_image(pe)
    check(sorted(shipped) == sorted(reference),
          f"{module}: sections {sorted(shipped)}, the ordinary build's {sorted(reference)}")
    for name in sorted(set(shipped) & set(reference)):
        check(shipped[name] == reference[name], f"{module}: section {name} differs from {reference_path}")


def check_windows_minimum(path, pe):
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        if entry.dll.decode().lower() != "kernel32.dll":
            continue
        newer = sorted({i.name.decode() for i in entry.imports if i.name} - VISTA_KERNEL32)
        check(not newer, f"{path} imports {newer} from KERNEL32.dll, not known to be in Windows Vista")


def run_text(command, given):
    return subprocess.run(command, input=given, check=True, capture_output=True, text=True).stdout


def check_frames_demangled(bundle, module):
    """addr2line -f -i | c++filt -n at every FRAME_STEP bytes of the
    module's code: no function name left mangled, and C++ names among them."""
    debug = os.path.join(bundle, module + ".debug")
    pe = pefile.PE(debug, fast_load=True)
    text = sections_by_name(pe)[".text"]
    start = pe.OPTIONAL_HEADER.ImageBase + text.VirtualAddress
    addresses = "".join(f"{address:#x}\n" for address in
                        range(start, start + text.Misc_VirtualSize, FRAME_STEP))
    frames = run_text([BINUTILS + "addr2line", "-f", "-i", "-e", debug], addresses)
    functions = run_text([BINUTILS + "c++filt", "-n"], frames).splitlines()[0::2]
    mangled = sorted({name for name in functions if MANGLED.match(name)})
    check(not mangled, f"{module}: frames left mangled by addr2line | c++filt -n: {mangled[:3]}")
    check(any("::" in name for name in functions), f"{module}: no C++ function among its frames")


# Where the bundle's maps place the source tree (make_bundle.py).
SOURCE_ROOT = "/src/"


def read_bundle_text(bundle, path):
    with open(os.path.join(bundle, path), encoding="utf-8", errors="surrogateescape") as file:
        return file.read()


def libraries_by_map(bundle, program):
    """The libraries of others that PROGRAM's map shows it linked from: the
    runtime's archives and objects by their paths, the libraries the build
    compiles from Debian's sources by their archives' names."""
    found = set()
    for path in third_party.linked_inputs(read_bundle_text(bundle, map_name(program))):
        built = third_party.library_of_archive(os.path.basename(path))
        if built:
            found.add(built.name)
        elif os.path.isabs(path) and not path.startswith(SOURCE_ROOT):
            library = third_party.library_of(path)
            if library is None:
                failures.append(f"{program} is linked from {path}, which no notice covers")
            else:
                found.add(library.name)
    return found


def map_name(program):
    return os.path.splitext(program)[0] + ".map"


def check_notice(name, section):
    where = f"{third_party.NOTICES}, {name}"
    known = {library.name: library for library in third_party.LIBRARIES}
    package = section["fields"].get("Debian package", "")
    if name in known:
        check(re.match(rf"{re.escape(known[name].package)} \S*\d", package),
              f"{where}: Debian package '{package}', not {known[name].package} with its version")
    check(section["fields"].get("Licence"), f"{where}: no licence")
    copyright_texts = [lines for source, lines in section["texts"].items()
                       if source.endswith("copyright")]
    check(copyright_texts and all(any("Copyright" in line or "copyright" in line for line in lines)
                                  for lines in copyright_texts),
          f"{where}: no copyright file with its notices")


def check_notices(bundle, files):
    if third_party.NOTICES not in files:
        failures.append(f"no {third_party.NOTICES}")
        return
    carried, sections = third_party.read_notices(read_bundle_text(bundle, third_party.NOTICES))
    programs = sorted(path for path in files if path.endswith((".exe", ".dll")))
    check(sorted(carried) == programs,
          f"{third_party.NOTICES} lists {sorted(set(carried) ^ set(programs))} "
          "differently from the bundle's DLLs and programs")
    named = {name for names in carried.values() for name in names}
    for name in sorted(named - set(sections)):
        failures.append(f"{third_party.NOTICES}: {name} is carried, but has no notice")
    for name in sorted(set(sections) - named):
        failures.append(f"{third_party.NOTICES}: a notice of {name}, which no file carries")
    for name, section in sections.items():
        check_notice(name, section)
    for program in MODULES + PROGRAMS:
        if map_name(program) not in files:
            failures.append(f"no {map_name(program)}")
            continue
        by_map = libraries_by_map(bundle, program)
        listed = set(carried.get(program, []))
        check(by_map == listed, f"{third_party.NOTICES}: {program} carries {sorted(listed)}, "
                                f"its map shows {sorted(by_map)}")


def check_release_texts(bundle, epoch):
    """The changelog dated, the build record of the bundle's commit, the
    host's README filled in."""
    version = os.path.basename(os.path.normpath(bundle)).rsplit("-", 1)[1]
    release, _, commit = version.partition("+g")
    day = time.strftime("%Y-%m-%d", time.gmtime(epoch))
    changelog = read_bundle_text(bundle, "CHANGELOG.md").split("\n")
    check(f"## {release} ({day})" in changelog, f"CHANGELOG.md has no section '## {release} ({day})'")
    check(not any("not yet released" in line for line in changelog),
          "CHANGELOG.md marks a version not yet released")
    record = read_bundle_text(bundle, "BUILD-RECORD.txt").splitlines()
    commits = [line.split(": ", 1)[1] for line in record if line.startswith("commit: ")]
    check(len(commits) == 1 and commits[0].startswith(commit.removesuffix(".dirty")),
          f"BUILD-RECORD.txt names the commit {commits}, not {commit}")
    left = re.findall(r"@[A-Z_]+@", read_bundle_text(bundle, "docs/README.txt"))
    check(not left, f"docs/README.txt keeps the fields {left}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bundle")
    parser.add_argument("--epoch", required=True, type=int)
    parser.add_argument("--same-code-as")
    options = parser.parse_args()
    bundle = options.bundle

    files = check_checksums(bundle)
    for path in files:
        if not path.endswith((".exe", ".dll")):
            continue
        pe = pefile.PE(os.path.join(bundle, path))
        check_no_debug(path, pe)
        check_time_stamps(path, pe, options.epoch)
        if path in MODULES + PROGRAMS:
            check_windows_minimum(path, pe)
    for module in MODULES:
        pe = pefile.PE(os.path.join(bundle, module))
        check_debug_link(bundle, module, pe)
        check_frames_demangled(bundle, module)
        if options.same_code_as:
            check_same_code(module, pe, os.path.join(options.same_code_as, module))
    check_notices(bundle, files)
    check_release_texts(bundle, options.epoch)
    check(PROPOSAL_NOTE in read_bundle_text(bundle, "extended/README.txt"),
          f"extended/README.txt does not say '{PROPOSAL_NOTE}'")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"bundle: {len(files)} files as listed, no debug sections, debug files linked, "
              f"time stamps {options.epoch}, imports of Windows Vista, frames demangled, "
              f"every library carried has its notice, the changelog dated" + (", same code as " + options.same_code_as
                                        if options.same_code_as else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
