#!/usr/bin/env python3
"""Checks an unpacked release bundle's files as a Windows team receives them.

usage: check_bundle.py BUNDLE --epoch SECONDS [--same-code-as BIN]

- SHA256SUMS lists every other file of the bundle, once;
- no DLL or program carries a debug section; each module names its debug
  file in a .gnu_debuglink section whose checksum is that file's, and the
  debug file holds the DWARF;
- every PE file's time stamps (file header, export directory) are SECONDS;
- with --same-code-as: each module's sections as loaded are byte for byte
  those of the DLL of that name in BIN (an ordinary build), but for the
  export directory's time stamp: stripping and the release settings changed
  no code, data or resource.
"""
import argparse
import os
import struct
import sys
import zlib

try:
    import pefile
except ImportError:  # Debian's python3-pefile lives with the system interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    import pefile

MODULES = ["tutorlang.dll", "booklang.dll"]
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
    check(name == module + ".debug", f"{module}: debug link names {name}")
    debug_path = os.path.join(bundle, name)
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
    for module in MODULES:
        pe = pefile.PE(os.path.join(bundle, module))
        check_debug_link(bundle, module, pe)
        if options.same_code_as:
            check_same_code(module, pe, os.path.join(options.same_code_as, module))

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"bundle: {len(files)} files as listed, no debug sections, debug files linked, "
              f"time stamps {options.epoch}" + (", same code as " + options.same_code_as
                                                if options.same_code_as else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
