# The native sanitizer build: clang for Linux i386 on this machine (-m32,
# pointers of 4 bytes, so the host's byte layout holds), with Debian's i386
# C and C++ development files and clang's i386 sanitizer and libFuzzer
# runtimes. The root CMakeLists.txt adds the sanitizers.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_FLAGS_INIT "-m32")
set(CMAKE_CXX_FLAGS_INIT "-m32")
