# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix) and
# runs what it builds under Wine, so that the Windows code paths are tested on Linux:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/MinGW-w64-x86_64.cmake -DDROVAN_CORE_ONLY=ON
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DROVAN_MINGW_TRIPLET x86_64-w64-mingw32)
# The POSIX thread model: the standard library's threads and mutexes exist only with it.
set(CMAKE_C_COMPILER ${DROVAN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DROVAN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DROVAN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DROVAN_MINGW_TRIPLET})
# Prefixes given for the target's libraries (the Windows Qt of scripts/build-qt-windows) are
# searched as they are, not inside the MinGW root.
if(CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime libraries are linked in, so a program needs no MinGW DLLs beside it. A build
# against Qt's DLLs shares their libstdc++ instead (DROVAN_MINGW_SHARED_RUNTIME=ON), and ships
# the runtime DLLs beside the program as Qt's own deployment does.
if(NOT DROVAN_MINGW_SHARED_RUNTIME)
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
    set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
    set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
endif()
# try_compile projects read this file again and need the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DROVAN_MINGW_SHARED_RUNTIME)

find_program(DROVAN_WINE NAMES wine wine64)
if(DROVAN_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DROVAN_WINE})
endif()
