# Fails when a program imports a DLL outside the list below: the libraries
# that Windows takes from the system directory whatever lies beside the
# program (KnownDLLs). Every other system library is loaded at run time, by
# its full path in the system directory or, for COMCTL32, through the
# manifest's side-by-side Common Controls 6.
#
#   cmake -DOBJDUMP=... -DPROGRAM=... -P imports_check.cmake
set(allowed
    "KERNEL32=KnownDLL"
    "USER32=KnownDLL"
    "GDI32=KnownDLL"
    "ADVAPI32=KnownDLL"
    "SHELL32=KnownDLL"
    "MSVCRT=KnownDLL"
    "COMDLG32=KnownDLL")

include(${CMAKE_CURRENT_LIST_DIR}/objdump_of.cmake)
objdump_of(-p dump)
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
    message(FATAL_ERROR "no imports listed for ${PROGRAM}")
endif()

set(refused "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOUPPER "${dll}" key)
    string(REGEX REPLACE "\\.DLL$" "" key "${key}")
    set(why "")
    foreach(entry IN LISTS allowed)
        string(REGEX MATCH "^([^=]+)=(.*)$" _ "${entry}")
        if(CMAKE_MATCH_1 STREQUAL key)
            set(why "${CMAKE_MATCH_2}")
        endif()
    endforeach()
    if(why)
        message(STATUS "${dll}: ${why}")
    else()
        message(STATUS "${dll}: not allowed")
        list(APPEND refused "${dll}")
    endif()
endforeach()
if(refused)
    list(JOIN refused ", " refused)
    message(FATAL_ERROR "${PROGRAM} imports DLLs outside the allowed list: ${refused}")
endif()
