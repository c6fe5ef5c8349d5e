# Makes a package with cpack, checks its name and the files it holds, and unpacks it.
#   cmake -DCONFIG=<build>/CPackConfig.cmake -DOUT=<folder> -DNAME=<package name>
#         [-DOPTIONAL=ON] -P make_package.cmake
# OUT is emptied first. With OPTIONAL, a build that is not there is skipped.
if(NOT EXISTS "${CONFIG}")
    if(OPTIONAL)
        message("not built: ${CONFIG}, skipped")
        return()
    endif()
    message(FATAL_ERROR "no package configuration ${CONFIG}")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${CMAKE_CPACK_COMMAND}" -G ZIP -C Release --config "${CONFIG}" -B "${OUT}"
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
    message(FATAL_ERROR "cpack failed: ${made}")
endif()

file(GLOB archives RELATIVE "${OUT}" "${OUT}/*.zip")
if(NOT archives STREQUAL "${NAME}.zip")
    message(FATAL_ERROR "packages made: '${archives}', not '${NAME}.zip'")
endif()

# Nothing but a folder of the package's name, with the four files in it.
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${OUT}/${NAME}.zip" OUTPUT_VARIABLE listing
                RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
    message(FATAL_ERROR "the package cannot be read: ${listed}")
endif()
string(REGEX REPLACE "\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
list(SORT entries)
set(expected ${NAME}/Memsweep.exe ${NAME}/mask.txt ${NAME}/readme.txt ${NAME}/tockmere.exe)
if(NOT entries STREQUAL expected)
    message(FATAL_ERROR "the package holds\n  ${entries}\nnot\n  ${expected}")
endif()

file(MAKE_DIRECTORY "${OUT}/unpacked")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${OUT}/${NAME}.zip" WORKING_DIRECTORY "${OUT}/unpacked"
                RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
    message(FATAL_ERROR "the package cannot be unpacked: ${unpacked}")
endif()
message("${NAME}.zip: ${entries}")
