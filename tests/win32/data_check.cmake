# Fails when the program has initialised data. Every section of the file is
# rounded up to 512 bytes, so a few bytes of it cost a block of their own;
# the program's variables start from zeroed memory instead (base/starts_as.h
# for those that start as something else). A copy of a constant row that is
# changed in place, or a local braced list holding an address, is also kept
# as initialised data by the compiler.
#
#   cmake -DOBJDUMP=... -DPROGRAM=... -P data_check.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${OBJDUMP} -h ${PROGRAM}
    OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT headers MATCHES "\\.text")
    message(FATAL_ERROR "${OBJDUMP} -h ${PROGRAM} failed")
endif()
if(headers MATCHES "[ \t]\\.data[ \t]+([0-9a-f]+)")
    message(FATAL_ERROR "${PROGRAM} has initialised data (.data, 0x${CMAKE_MATCH_1} bytes)")
endif()
