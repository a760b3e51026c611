"""BUILD-RECORD.txt: what a release was built from and with, one fact a
line ("what: value"), so that two records compare line by line
(tools/release-check.sh). Nothing of the machine but its Debian release
and packages: the same commit built with the same packages gives the same
record."""
import os
import shutil
import subprocess
import time

RECORD = "BUILD-RECORD.txt"

# (what, command asked for its version); the Debian package is the one
# that holds the command.
RELEASE_TOOLS = [
    ("C compiler", "i686-w64-mingw32-gcc-posix"),
    ("C++ compiler", "i686-w64-mingw32-g++-posix"),
    ("linker", "i686-w64-mingw32-ld"),
    ("strip, objcopy", "i686-w64-mingw32-objcopy"),
    ("resource compiler", "i686-w64-mingw32-windres"),
    ("build system", "cmake"),
    ("build tool", "make"),
    ("zip writer", "/usr/bin/python3"),
]
CHECK_TOOLS = [
    ("check build's C and C++ compiler", "clang"),
    ("check build's linker", "/usr/lib/llvm-16/bin/ld.lld"),
]
# Packages the release takes files from without running a command of theirs.
RELEASE_PACKAGES = [
    ("Windows headers and C runtime", "mingw-w64-i686-dev"),
    ("zlib of the zip writer", "zlib1g"),
]


def output(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout.strip()


def package_version(package):
    """The installed version of PACKAGE (of this machine's architecture,
    when it is installed for several)."""
    installed = dict(line.split(" ", 1) for line in output(
        "dpkg-query", "-W", "-f", "${Architecture} ${Version}\n", package).split("\n"))
    native = output("dpkg", "--print-architecture")
    return installed.get(native) or installed.get("all") or next(iter(installed.values()))


def tool_line(what, command):
    path = shutil.which(command)
    if path is None:
        return f"{what}: {command} (not installed)"
    answer = subprocess.run(["dpkg-query", "-S", os.path.realpath(path)],
                            capture_output=True, text=True)
    package = answer.stdout.split("\n")[0].rsplit(": ", 1)[0].split(", ")[0].split(":")[0]
    version = output(command, "--version").split("\n")[0]
    debian = f"Debian {package} {package_version(package)}" if answer.returncode == 0 else "no Debian package"
    return f"{what}: {version}; {debian}"


def os_release():
    fields = {}
    with open("/etc/os-release", encoding="utf-8") as file:
        for line in file:
            key, _, value = line.strip().partition("=")
            fields[key] = value.strip('"')
    with open("/etc/debian_version", encoding="utf-8") as file:
        point = file.read().strip()
    return f"{fields.get('PRETTY_NAME', 'unknown')}, {point}"


def record_text(title, commit, dirty, epoch, libraries):
    """LIBRARIES: the notices' sections (name, package, version, origin)."""
    stamp = time.strftime("%Y-%m-%d %H:%M:%S UTC", time.gmtime(epoch))
    lines = [
        f"Build record of {title}",
        "=" * 78,
        "",
        "What this release was built from and with, written at release time",
        "(tools/release.sh). Building the commit again with the same Debian",
        "packages gives the same bytes.",
        "",
        f"commit: {commit}",
        f"commit time: {stamp} (SOURCE_DATE_EPOCH {epoch})",
        "tree: " + ("with uncommitted changes" if dirty else "as committed"),
        f"system: {os_release()}",
        "",
        "The release build, which made every file of the bundle",
    ]
    lines += [tool_line(what, command) for what, command in RELEASE_TOOLS]
    lines += [f"{what}: Debian {package} {package_version(package)}"
              for what, package in RELEASE_PACKAGES]
    lines += ["", "The check build (tools/build.sh clang), which the tests also run"]
    lines += [tool_line(what, command) for what, command in CHECK_TOOLS]
    lines += ["", "The libraries the bundle's files carry (THIRD-PARTY-NOTICES.txt)"]
    lines += [f"library {section['name']}: Debian {section['package']} {section['version']} "
              f"({section['origin']})" for section in libraries]
    return "\n".join(lines) + "\n"
