# Cross build of the Windows programs with Debian's mingw-w64 (posix threads,
# for std::thread and friends), statically linked: the C and C++ runtimes and
# winpthreads are inside each executable, so that a test program runs under
# Wine, and the tool on Windows, with no DLL beside it.
#
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64.cmake
#
# The test programs run under Wine (CMAKE_CROSSCOMPILING_EMULATOR, set by the
# project when wine is found).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
