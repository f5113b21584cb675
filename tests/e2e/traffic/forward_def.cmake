# Writes the module-definition file of the test-only iphlpapi.dll: its own
# GetIfTable, GetIfTable2, GetIfEntry and GetIfEntry2, and every other export of Wine's iphlpapi.dll forwarded to the
# copy of it that lies beside the shim (iphlpapi_wine.dll). Taking the names
# from the Wine that is installed keeps the forwards in step with it: Wine's
# own DLLs in the program's process (wininet among them) import from it too.
#
#   cmake -DOBJDUMP=... -DWINE_DLL=... -DOUT=... -P forward_def.cmake
# objdump's headings are translated under a non-English locale.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${OBJDUMP} -p ${WINE_DLL}
    OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${WINE_DLL} failed")
endif()

# The names stand in the "[Ordinal/Name Pointer] Table" section, one a line:
#   [  57] GetIfTable
string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
if(start EQUAL -1)
    message(FATAL_ERROR "no export names in ${WINE_DLL}")
endif()
string(SUBSTRING "${dump}" ${start} -1 dump)
string(FIND "${dump}" "\n\n" end)
if(NOT end EQUAL -1)
    string(SUBSTRING "${dump}" 0 ${end} dump)
endif()
string(REGEX MATCHALL "\n[ \t]*\\[ *[0-9]+\\] [A-Za-z_][A-Za-z0-9_@]*" lines "${dump}")

cmake_policy(SET CMP0057 NEW)
set(own GetIfTable GetIfTable2 GetIfEntry GetIfEntry2)
set(def "LIBRARY iphlpapi.dll\nEXPORTS\n    GetIfTable = GetIfTable@12\n    GetIfTable2 = GetIfTable2@4\n")
string(APPEND def "    GetIfEntry = GetIfEntry@4\n    GetIfEntry2 = GetIfEntry2@4\n")
set(count 0)
foreach(line IN LISTS lines)
    string(REGEX REPLACE ".*\\] " "" name "${line}")
    if(NOT name IN_LIST own)
        string(APPEND def "    ${name} = iphlpapi_wine.${name}\n")
        math(EXPR count "${count} + 1")
    endif()
endforeach()
if(count LESS 10)
    message(FATAL_ERROR "only ${count} export names found in ${WINE_DLL}")
endif()
file(WRITE ${OUT} "${def}")
