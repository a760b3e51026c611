# Second cross toolchain: clang for 32-bit x86 Windows on mingw-w64's headers
# and runtime, with the C++ library and start-up files of Debian's mingw-w64
# gcc (posix threads), linked by lld 16. GNU windres stays the resource
# compiler. A check compiler for the modules and their tests, built at -O2
# (tools/build.sh); the shipped modules come from the gcc toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(LANGMOD_MINGW_ROOT /usr/i686-w64-mingw32)
# The gcc folder with libstdc++, libgcc and gcc's own crtbegin.o/crtend.o.
# Without -B at it, mingw-w64's crtbegin.o is taken and every throw aborts.
set(LANGMOD_MINGW_GCC /usr/lib/gcc/i686-w64-mingw32/12-posix)
# lld 14 writes an export directory with ordinal base 0.
set(LANGMOD_LLD /usr/lib/llvm-16/bin/ld.lld)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_CXX_COMPILER_TARGET i686-w64-mingw32)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
# llvm-ar 14 warns on every i386 relocation of clang's objects; binutils'
# archiver for the target reads them cleanly.
set(CMAKE_AR /usr/bin/i686-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/i686-w64-mingw32-ranlib CACHE FILEPATH "")

set(CMAKE_SYSROOT ${LANGMOD_MINGW_ROOT})
set(langmod_cxx_include
    "-isystem ${LANGMOD_MINGW_GCC}/include/c++ -isystem ${LANGMOD_MINGW_GCC}/include/c++/i686-w64-mingw32 -isystem ${LANGMOD_MINGW_GCC}/include/c++/backward")
set(CMAKE_CXX_FLAGS_INIT "${langmod_cxx_include}")
# At -O0 clang-built code that calls into gcc's libstdc++.a can crash (the two
# disagree on the stack cleanup of member functions with empty tag
# parameters), so every build type is optimised.
foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_RELEASE_INIT "-O2 -DNDEBUG")
  set(CMAKE_${lang}_FLAGS_RELWITHDEBINFO_INIT "-O2 -g -DNDEBUG")
  set(CMAKE_${lang}_FLAGS_DEBUG_INIT "-O2 -g")
endforeach()
# gcc's posix variant links winpthread by itself (libstdc++ and libgcc_eh need
# it); clang's driver does not. lld resolves archives in any order.
set(langmod_link "--ld-path=${LANGMOD_LLD} -L${LANGMOD_MINGW_GCC} -B${LANGMOD_MINGW_GCC} -lpthread")
# Programs reserve 4 MiB of stack. lld's default is 1 MiB, GNU ld's 2 MiB;
# the reader's parsers recurse once per nesting level up to their limit of
# 2,000 levels, and clang's frames there are larger than gcc's: at 2 MiB
# the clang-built parser overflows before it reaches the limit. (The DLLs'
# headers carry no stack size that matters: a module runs on its host's.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "${langmod_link} -Wl,--stack,4194304")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${langmod_link}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${langmod_link}")

set(CMAKE_FIND_ROOT_PATH ${LANGMOD_MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${CMAKE_BINARY_DIR}/wineprefix")
