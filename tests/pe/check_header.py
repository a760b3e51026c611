#!/usr/bin/env python3
"""Checks a module's C header (include/tutorlang.h, include/booklang.h)
against the DLL it declares, with mingw-w64's compilers:

- it compiles as C99 and as C++11, pedantic, without a warning;
- every function it declares is referenced, in C and in C++, by the plain
  cdecl symbol (_Name: no @N of stdcall, no C++ mangling);
- the functions it declares are exactly the DLL's exported names;
- with --against SOURCE: a C++ translation unit of the header followed by
  SOURCE (the module's own declarations or definitions) compiles, so every
  signature is the one the DLL was built from (C linkage allows no second
  signature under one name).

usage: check_header.py HEADER DLL [--against SOURCE --root TREE]
"""
import argparse
import os
import subprocess
import sys
import tempfile

try:
    import pefile
except ImportError:  # Debian's python3-pefile lives with the system interpreter
    sys.path.append("/usr/lib/python3/dist-packages")
    import pefile

C_COMPILER = "i686-w64-mingw32-gcc-posix"
CXX_COMPILER = "i686-w64-mingw32-g++-posix"
NM = "i686-w64-mingw32-nm"
STRICT = ["-pedantic", "-Wall", "-Wextra", "-Werror"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def compile_unit(compiler, flags, text, folder, name, extra=()):
    """Compiles TEXT as FOLDER/NAME; returns the compiler's result."""
    source = os.path.join(folder, name)
    with open(source, "w", encoding="utf-8") as file:
        file.write(text)
    command = [compiler, *flags, *STRICT, *extra, "-c", source, "-o", source + ".o"]
    return subprocess.run(command, capture_output=True, text=True)


def declared_functions(header, folder):
    """The functions HEADER itself declares, as the C compiler lists them
    (-aux-info: one line per declaration, with the file and line)."""
    listing = os.path.join(folder, "declarations.txt")
    result = compile_unit(C_COMPILER, ["-std=c99", "-aux-info", listing],
                          f'#include "{header}"\n', folder, "declarations.c")
    if result.returncode != 0:
        failures.append(f"{header} does not compile as C99:\n{result.stderr}")
        return []
    names = []
    with open(listing, encoding="utf-8") as file:
        for line in file:
            # /* PATH:LINE:NC */ extern TYPE NAME (PARAMETERS);
            where, _, declaration = line.partition("*/")
            path = where.removeprefix("/*").strip().rsplit(":", 2)[0]
            if os.path.realpath(path) == os.path.realpath(header):
                names.append(declaration.split("(")[0].split()[-1])
    check(names, f"{header} declares no function")
    return names


def references(names, cxx):
    """A translation unit that takes the address of every declared function."""
    cast = "reinterpret_cast<void (*)(void)>(&{})" if cxx else "(void (*)(void))&{}"
    entries = ",\n  ".join(cast.format(name) for name in names)
    storage = "extern const " if cxx else "const "
    return f"{storage}void_function used[] = {{\n  {entries}\n}};\n"


def check_symbols(header, names, folder):
    """In C and in C++, each declared name is referenced as _Name."""
    expected = sorted("_" + name for name in names)
    for language, compiler, flags, suffix in [("C", C_COMPILER, ["-std=c99"], "c"),
                                              ("C++", CXX_COMPILER, ["-std=c++11"], "cpp")]:
        text = (f'#include "{header}"\n'
                "typedef void (*void_function)(void);\n" + references(names, suffix == "cpp"))
        result = compile_unit(compiler, flags, text, folder, "references." + suffix)
        if result.returncode != 0:
            failures.append(f"{header} does not compile as {language}:\n{result.stderr}")
            continue
        symbols = subprocess.run([NM, "--undefined-only", "--format=just-symbols",
                                  os.path.join(folder, "references." + suffix + ".o")],
                                 check=True, capture_output=True, text=True).stdout.split()
        check(sorted(symbols) == expected,
              f"{header} in {language}: references {sorted(set(symbols) - set(expected))}, "
              f"not the cdecl names {sorted(set(expected) - set(symbols))}")


def check_exports(header, names, dll):
    exports = pefile.PE(dll).DIRECTORY_ENTRY_EXPORT.symbols
    exported = {symbol.name.decode() for symbol in exports if symbol.name}
    declared = set(names)
    check(len(names) == len(declared), f"{header} declares a function twice")
    check(not declared - exported,
          f"{header} declares {sorted(declared - exported)}, which {os.path.basename(dll)} does not export")
    check(not exported - declared,
          f"{os.path.basename(dll)} exports {sorted(exported - declared)}, which {header} does not declare")


def check_against(header, source, root, folder):
    text = f'#include "{header}"\n#include "{source}"\n'
    result = compile_unit(CXX_COMPILER, ["-std=c++17", "-fsyntax-only"], text, folder,
                          "against.cpp", extra=["-I", root])
    check(result.returncode == 0,
          f"{header} and {source} declare different signatures:\n{result.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("header")
    parser.add_argument("dll")
    parser.add_argument("--against", help="the module's source with its own declarations")
    parser.add_argument("--root", help="the tree the source's includes start from")
    options = parser.parse_args()
    header = os.path.realpath(options.header)

    with tempfile.TemporaryDirectory() as folder:
        names = declared_functions(header, folder)
        if names:
            check_symbols(header, names, folder)
            check_exports(options.header, names, options.dll)
        if options.against:
            check_against(header, os.path.realpath(options.against),
                          os.path.realpath(options.root or "."), folder)

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"{os.path.basename(options.header)}: C and C++, {len(names)} cdecl functions, "
              f"exactly the exports of {os.path.basename(options.dll)}"
              + (f", the signatures of {options.against}" if options.against else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
