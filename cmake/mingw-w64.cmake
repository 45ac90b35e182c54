# Cross build of the Windows programs with Debian's mingw-w64 (x86_64, posix thread model, so
# std::thread and std::mutex work). Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FENDREL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FENDREL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FENDREL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FENDREL_MINGW_TRIPLE}-windres)

# Look for libraries and headers of the target only, programs of the build machine only.
set(CMAKE_FIND_ROOT_PATH /usr/${FENDREL_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run on workstations that have no compiler run-time DLLs: link everything in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine on this machine (ctest and GoogleTest's discovery use this).
find_program(FENDREL_WINE NAMES wine wine64)
if(FENDREL_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${FENDREL_WINE}")
endif()
