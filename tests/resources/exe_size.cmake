# Fails when FILE is larger than LIMIT bytes.
#   cmake -DFILE=tockmere.exe -DLIMIT=1048576 -P exe_size.cmake
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
    message(FATAL_ERROR "${FILE} is ${size} bytes, more than ${LIMIT}")
endif()
message(STATUS "${FILE} is ${size} bytes, within ${LIMIT}")
