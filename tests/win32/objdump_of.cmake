# objdump_of(OPTION VAR): what objdump prints for the program with OPTION
# (-d, -h, -p), in VAR; the check fails when objdump does. Its headings are
# translated under a non-English locale, so it runs in the C locale.
function(objdump_of option var)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${OBJDUMP} ${option} ${PROGRAM}
        OUTPUT_VARIABLE out RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${OBJDUMP} ${option} ${PROGRAM} failed")
    endif()
    set(${var} "${out}" PARENT_SCOPE)
endfunction()
