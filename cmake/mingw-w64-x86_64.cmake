# Cross-compiling for 64-bit Windows with Debian's mingw-w64 on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TOCKMERE_MINGW_PREFIX x86_64-w64-mingw32)
# The posix threading flavour: GoogleTest needs std::mutex, which the win32 flavour lacks.
set(CMAKE_C_COMPILER   ${TOCKMERE_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOCKMERE_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOCKMERE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOCKMERE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests and tools built here run under Wine; the wrapper chooses the build's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run" CACHE FILEPATH "Runs Windows programs on Linux")
