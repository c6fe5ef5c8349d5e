# 32-bit Windows with Debian's mingw-w64 GCC (g++-mingw-w64-i686-posix). Only 64-bit
# Wine is installed here: this build shows that the code compiles for the target.
set(TOCKMERE_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
