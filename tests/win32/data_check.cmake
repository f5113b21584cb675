# Fails when the program has initialised data. Every section of the file is
# rounded up to 512 bytes, so a few bytes of it cost a block of their own;
# the program's variables start from zeroed memory instead (base/starts_as.h
# for those that start as something else). A copy of a constant row that is
# changed in place, or a local braced list holding an address, is also kept
# as initialised data by the compiler.
#
#   cmake -DOBJDUMP=... -DPROGRAM=... -P data_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/objdump_of.cmake)
objdump_of(-h headers)
if(NOT headers MATCHES "\\.text")
    message(FATAL_ERROR "${OBJDUMP} -h ${PROGRAM} lists no .text section")
endif()
if(headers MATCHES "[ \t]\\.data[ \t]+([0-9a-f]+)")
    message(FATAL_ERROR "${PROGRAM} has initialised data (.data, 0x${CMAKE_MATCH_1} bytes)")
endif()
