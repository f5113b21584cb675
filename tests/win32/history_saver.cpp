// Saves history.csv over and over until it is killed: save n writes n days,
// each of n bytes in and n bytes out, so a reader can tell whether what it
// finds is one save's whole file. Used by the Win32 history tests.
//
//     history_saver PATH [EVENT]
//
// With EVENT, the named event is set once the first save is in place, so
// the test can kill it while it saves rather than while Wine starts it.

#include "history/day_history.h"
#include "history/history_file.h"

#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3)
        return 2;
    HANDLE started = argc == 3 ? OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]) : nullptr;
    DayHistory days;
    for (int64_t n = 1;; ++n) {
        ClearDayHistory(days);
        for (int32_t d = 0; d < n % 4000 + 1; ++d)
            AddDayTraffic(days, 20000 + d, n, n);
        if (WriteHistoryFile(argv[1], days) != HistoryWrite::Written)
            std::fprintf(stderr, "save %lld failed\n", static_cast<long long>(n));
        else if (started) {
            SetEvent(started);
            CloseHandle(started);
            started = nullptr;
        }
    }
}
