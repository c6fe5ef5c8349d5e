# Cross-compiling for Windows with Debian's mingw-w64 on Linux; the toolchain files
# beside this one choose the target (TOCKMERE_MINGW_ARCH) and the compiler.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TOCKMERE_MINGW_ARCH})

set(TOCKMERE_MINGW_PREFIX ${TOCKMERE_MINGW_ARCH}-w64-mingw32)
if(TOCKMERE_MINGW_CLANG)
    # Clang and lld for the same target, over the mingw-w64 headers, libraries and
    # GCC's C++ library; binutils for the resources and the archives.
    set(CMAKE_C_COMPILER   clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET   ${TOCKMERE_MINGW_PREFIX})
    set(CMAKE_CXX_COMPILER_TARGET ${TOCKMERE_MINGW_PREFIX})
    set(CMAKE_AR     ${TOCKMERE_MINGW_PREFIX}-ar)
    set(CMAKE_RANLIB ${TOCKMERE_MINGW_PREFIX}-ranlib)
    # Clang 14 cannot read Debian's GCC folder name ("12-posix") as a version, so it
    # finds neither GCC's C++ headers nor its libraries, and would fall back to the
    # host's headers: name them, with the target's own root as the system root.
    file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${TOCKMERE_MINGW_PREFIX}/*-posix)
    if(NOT gcc_dirs)
        message(FATAL_ERROR "No posix-threads GCC for ${TOCKMERE_MINGW_PREFIX}: install g++-mingw-w64-${TOCKMERE_MINGW_ARCH}-posix")
    endif()
    list(SORT gcc_dirs COMPARE NATURAL ORDER DESCENDING)
    list(GET gcc_dirs 0 gcc_dir)
    set(CMAKE_SYSROOT /usr/${TOCKMERE_MINGW_PREFIX})
    set(CMAKE_CXX_FLAGS_INIT "-isystem ${gcc_dir}/include/c++ -isystem ${gcc_dir}/include/c++/${TOCKMERE_MINGW_PREFIX} -isystem ${gcc_dir}/include/c++/backward")
    # -pthread: the C++ library's threads are winpthreads, which GCC's driver adds by itself.
    foreach(kind EXE SHARED MODULE)
        set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -pthread -L${gcc_dir}")
    endforeach()
else()
    # The posix threading flavour: GoogleTest needs std::mutex, which the win32 flavour lacks.
    set(CMAKE_C_COMPILER   ${TOCKMERE_MINGW_PREFIX}-gcc-posix)
    set(CMAKE_CXX_COMPILER ${TOCKMERE_MINGW_PREFIX}-g++-posix)
endif()
set(CMAKE_RC_COMPILER ${TOCKMERE_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TOCKMERE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# Tests and tools built here run under Wine; the wrapper chooses the build's own prefix.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run" CACHE FILEPATH "Runs Windows programs on Linux")
