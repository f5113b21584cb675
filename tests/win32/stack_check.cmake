# Fails when the program moves its stack pointer down by more than a page in
# one step. The program is built without the run-time's stack probe: a frame
# larger than a page is probed by the compiler a page at a time, so that it
# meets the guard page below the stack's committed part; one larger step (an
# argument list of more than a page, say) could pass the guard page by.
#
#   cmake -DOBJDUMP=... -DPROGRAM=... -P stack_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/objdump_of.cmake)
objdump_of("-d;--no-show-raw-insn" code)
string(REGEX MATCHALL "sub +\\$0x[0-9a-f]+,%esp" steps "${code}")
if(NOT steps)
    message(FATAL_ERROR "no stack frames found in ${PROGRAM}")
endif()
set(large "")
foreach(step IN LISTS steps)
    string(REGEX REPLACE "^sub +\\$0x([0-9a-f]+),%esp$" "\\1" hex "${step}")
    # Eight hex digits with the top bit set are a negative step: the pointer goes up.
    string(LENGTH "${hex}" digits)
    if(digits GREATER 4 AND NOT (digits EQUAL 8 AND hex MATCHES "^[89a-f]"))
        list(APPEND large "0x${hex}")
    elseif(digits EQUAL 4 AND NOT hex STREQUAL "1000")
        list(APPEND large "0x${hex}")
    endif()
endforeach()
if(large)
    list(REMOVE_DUPLICATES large)
    message(FATAL_ERROR "${PROGRAM} moves its stack down by more than a page at once: ${large}")
endif()
