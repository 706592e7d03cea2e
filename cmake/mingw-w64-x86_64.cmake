# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DYARNLOOM_GUI=OFF
# The programs are linked statically, so no MinGW DLL has to lie beside the .exe. With
# -DYARNLOOM_WINDOWS_QT=<folder> (what tools/windows-qt.sh built) the editor is built too; its
# programs then share the MinGW C++ runtime DLLs with Qt's, so none is linked statically. Where
# Wine is installed, CTest runs the Windows programs through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(YARNLOOM_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix thread model is the one Debian ships with std::thread and std::mutex.
find_program(CMAKE_C_COMPILER NAMES ${YARNLOOM_MINGW_TRIPLE}-gcc-posix ${YARNLOOM_MINGW_TRIPLE}-gcc
             REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${YARNLOOM_MINGW_TRIPLE}-g++-posix ${YARNLOOM_MINGW_TRIPLE}-g++
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${YARNLOOM_MINGW_TRIPLE}-windres)

# Libraries, headers and CMake packages come from the MinGW tree only, never from the host's
# /usr/include; the header-only libraries are brought in one by one (cmake/host_headers.cmake).
set(CMAKE_FIND_ROOT_PATH /usr/${YARNLOOM_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Handed on to the test projects CMake compiles while configuring.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES YARNLOOM_WINDOWS_QT)
if(YARNLOOM_WINDOWS_QT)
    # Qt's packages lie in its own folder, found as a second root; its moc, rcc and uic are the
    # host's (Debian's qt6-base-dev-tools) of the same version.
    list(PREPEND CMAKE_FIND_ROOT_PATH ${YARNLOOM_WINDOWS_QT})
    list(PREPEND CMAKE_PREFIX_PATH ${YARNLOOM_WINDOWS_QT}/lib/cmake)
    set(QT_HOST_PATH /usr)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
else()
    set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    find_program(YARNLOOM_WINE NAMES wine wine64 PATHS /usr/lib/wine)
    if(YARNLOOM_WINE)
        set(CMAKE_CROSSCOMPILING_EMULATOR ${YARNLOOM_WINE})
    endif()
endif()
