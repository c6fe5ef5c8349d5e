# 64-bit Windows with Debian's clang and lld, so that code only GCC accepts shows.
set(TOCKMERE_MINGW_ARCH x86_64)
set(TOCKMERE_MINGW_CLANG ON)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
