#!/usr/bin/env python3
"""Reads the built modules' PE headers as a host's loader sees them: machine,
DLL flag, export directory (name, ordinals, names, aliases), imports, and the
resource directory (exactly the resources a host looks up, in exactly their
languages, and nothing the linker might add). Given the extended build of
tutorlang.dll as a third argument, it checks that one alike and that both
builds export the same table, import the same DLLs and hold the same
resources, byte for byte."""
import sys

try:
    import pefile
except ImportError:  # Debian's python3-pefile lives with the system interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    import pefile

IMAGE_FILE_MACHINE_I386 = 0x014C
IMAGE_FILE_DLL = 0x2000

# Windows system DLLs a module may import; nothing of a compiler runtime.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "user32.dll", "gdi32.dll", "advapi32.dll"}

TUTORLANG_EXPORTS = [
    "GetCommentsFontFile", "GetFloatDelimiter", "GetFontFile", "GetFormulaFontFile",
    "GetLangID", "OrderAxis", "OrderComments", "OrderCommentsArray", "OrderFormula",
    "OrderGraph2D", "OrderTable", "PrepareSound", "SetCommLogFont", "SetFormulaLogFont",
    "SetLogFont", "Sound",
]
TUTORLANG_ALIASES = [
    ("GetFontFile", "GetFormulaFontFile", "GetCommentsFontFile"),
    ("OrderComments", "OrderAxis"),
]
BOOKLANG_EXPORTS = ["GetFloatDelimiter", "GetLangID", "GetSampleFontFile", "SetSampleFont"]

RT_BITMAP, RT_MENU, RT_DIALOG = 2, 4, 5
LANG_NEUTRAL, LANG_ENGLISH_US, LANG_RUSSIAN = 0x0000, 0x0409, 0x0419
# type -> name -> languages; no version resource, string table, icon or manifest.
TUTORLANG_RESOURCES = {
    RT_MENU: {"MAINMENU": [LANG_NEUTRAL]},
    RT_BITMAP: {177: [LANG_RUSSIAN], 178: [LANG_RUSSIAN], 179: [LANG_RUSSIAN]},
}
BOOKLANG_RESOURCES = {
    RT_MENU: {"MAINMENU": [LANG_ENGLISH_US]},
    RT_DIALOG: {157: [LANG_RUSSIAN]},
    RT_BITMAP: {177: [LANG_RUSSIAN], 178: [LANG_RUSSIAN]},
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def check_module(path, directory_name, names, alias_groups):
    pe = pefile.PE(path)
    where = directory_name
    check(pe.FILE_HEADER.Machine == IMAGE_FILE_MACHINE_I386, f"{where}: machine is not i386")
    check(pe.FILE_HEADER.Characteristics & IMAGE_FILE_DLL, f"{where}: not flagged as a DLL")
    check(pe.OPTIONAL_HEADER.Magic == 0x10B, f"{where}: not a PE32 (32-bit) image")

    exports = pe.DIRECTORY_ENTRY_EXPORT
    check(exports.name == directory_name.encode(), f"{where}: export directory names {exports.name!r}")
    check(exports.struct.Base == 1, f"{where}: ordinal base {exports.struct.Base}")
    listed = [(s.ordinal, s.name.decode() if s.name else None) for s in exports.symbols]
    expected = [(i + 1, name) for i, name in enumerate(names)]
    check(listed == expected, f"{where}: exports {listed}, expected {expected}")
    check(exports.struct.NumberOfNames == len(names), f"{where}: {exports.struct.NumberOfNames} names")

    address = {s.name.decode(): s.address for s in exports.symbols if s.name}
    groups = [set(g) for g in alias_groups]
    for group in alias_groups:
        check(len({address.get(n) for n in group}) == 1, f"{where}: {group} are not one entry point")
    singles = [n for n in names if not any(n in g for g in groups)]
    entry_points = {address[n] for n in names if n in address}
    check(len(entry_points) == len(singles) + len(alias_groups),
          f"{where}: {len(entry_points)} entry points")
    check(all(s.forwarder is None for s in exports.symbols), f"{where}: forwarded export")

    imported = [entry.dll.decode().lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
    check(imported and set(imported) <= SYSTEM_DLLS, f"{where}: imports {imported}")
    check(not hasattr(pe, "DIRECTORY_ENTRY_DELAY_IMPORT"), f"{where}: delay-load imports")


def resource_key(entry):
    return entry.name.decode("utf-8") if entry.name is not None else entry.id


def check_resources(path, where, expected):
    pe = pefile.PE(path)
    found = {}
    directory = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in directory.entries if directory else []:
        names = found.setdefault(resource_key(kind), {})
        for name in kind.directory.entries:
            names[resource_key(name)] = sorted(lang.id for lang in name.directory.entries)
    check(found == expected, f"{where}: resources {found}, expected {expected}")


def export_table(path):
    """The export table as a host binds it: ordinals and names, and which
    names share one entry point."""
    pe = pefile.PE(path)
    symbols = pe.DIRECTORY_ENTRY_EXPORT.symbols
    by_address = {}
    for symbol in symbols:
        by_address.setdefault(symbol.address, []).append(symbol.name)
    return ([(s.ordinal, s.name) for s in symbols],
            sorted(sorted(names) for names in by_address.values()),
            sorted(entry.dll.lower() for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])))


def resource_data(path):
    """Every resource's bytes, by type, name and language."""
    pe = pefile.PE(path)
    data = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for lang in name.directory.entries:
                entry = lang.data.struct
                data[(resource_key(kind), resource_key(name), lang.id)] = pe.get_data(
                    entry.OffsetToData, entry.Size)
    return data


def check_same_module(standard, extended):
    """The extended build: the same exports, aliases, imports and resources."""
    check(export_table(extended) == export_table(standard),
          "extended tutorlang.dll: its export table or imports differ from the standard one's")
    check(resource_data(extended) == resource_data(standard),
          "extended tutorlang.dll: its resources differ from the standard one's")


def main():
    tutorlang, booklang = sys.argv[1], sys.argv[2]
    extended = sys.argv[3] if len(sys.argv) > 3 else None
    check_module(tutorlang, "tutorlang.dll", TUTORLANG_EXPORTS, TUTORLANG_ALIASES)
    if extended:
        check_module(extended, "tutorlang.dll", TUTORLANG_EXPORTS, TUTORLANG_ALIASES)
        check_resources(extended, "extended tutorlang.dll", TUTORLANG_RESOURCES)
        check_same_module(tutorlang, extended)
    check_module(booklang, "booklang.dll", BOOKLANG_EXPORTS, [])
    check_resources(tutorlang, "tutorlang.dll", TUTORLANG_RESOURCES)
    check_resources(booklang, "booklang.dll", BOOKLANG_RESOURCES)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PE headers of the modules as expected" +
              (", the extended tutorlang.dll's table the standard one's" if extended else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
