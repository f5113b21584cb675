#pragma once
// The newer interface table (GetIfTable2 and FreeMibTable, Windows Vista and
// later, loaded at run time from the system directory): 64-bit counters, and
// each interface's alias as its name.

#include "platform/platform.h"

#include <cstdint>

namespace win32 {

// The table into rows[0..capacity), as ReadInterfaceTable answers: *result
// is kNoError with *rowCount rows, or kErrorInsufficientBuffer with the rows
// needed in *rowCount. False when the system has no such table (Windows XP)
// or it failed this time: then the older table is to be asked.
bool ReadInterfaceTable2(platform::InterfaceRow* rows, uint32_t capacity, uint32_t* rowCount,
                         uint32_t* result);

} // namespace win32
