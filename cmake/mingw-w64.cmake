# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX
# thread model, for std::thread and friends). Everything is linked
# statically, so the programs need no DLL beside them. Tests run under
# Wine when one is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DIDAVAV_MINGW x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${DIDAVAV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DIDAVAV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${DIDAVAV_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DIDAVAV_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Libraries found in the target's root are taken as static archives too.
set(ZLIB_USE_STATIC_LIBS ON)

find_program(DIDAVAV_WINE NAMES wine wine64)
if(DIDAVAV_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${DIDAVAV_WINE})
endif()
