// The daily history's cost: loading and saving a history of the given number
// of days (default ten years, 3,653 lines), and the whole save a saving tick
// makes (SaveCountsAndHistory: both data files, the registry, history.csv)
// beside SaveAppState alone; the bytes it writes are read from outside.
// Built natively on the fakes and for Windows on the real files:
//   build/native/bench/history_bench [runs] [days]
//   wine build/win32/bench/history_bench.exe [runs] [days]   (medians of the runs)
//   ... [runs] [days] pause   stops before and after the saves' runs (a line
//                             "saves"/"saved", then it waits for a line on
//                             stdin), where bench/side_by_side.sh reads the
//                             bytes the process wrote from /proc/PID/io.

#include "history/day_history.h"
#include "history/history_file.h"
#include "history/traffic_history.h"
#include "platform/platform.h"
#include "store/app_state.h"
#include "store/app_state_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class F> double MedianMicroseconds(int runs, F f) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return Median(times);
}

// With "pause": says `what` on a line of its own and waits for a line on
// stdin, so that whoever started the bench can read its counters there.
void Pause(bool pause, const char* what) {
    if (!pause)
        return;
    std::printf("%s\n", what);
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr)
        return;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    const int32_t days = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3653;
    constexpr int32_t kFirst = 9862; // 1997-01-01, so that thirty years end in 2026

    TakeTempDirPath();
    CreateDefaults();
    LoadAppState(g_AppState);
    // SaveAppState: the data files and the registry values alone.
    const double saveWithout = MedianMicroseconds(runs, [] { SaveAppState(g_AppState); });

    LoadTrafficHistory(); // finds history.csv's folder
    ClearDayHistory(g_History);
    for (int32_t d = 0; d < days; ++d)
        AddDayTraffic(g_History, kFirst + d, 123456789 + d * 1000LL, 23456789 + d);
    const std::string path = HistoryFilePath();
    const double write =
        MedianMicroseconds(runs, [&] { WriteHistoryFile(path.c_str(), g_History); });
    uint64_t bytes = 0;
    platform::QueryPath(path.c_str(), &bytes);
    DayHistory loaded;
    const double load = MedianMicroseconds(runs, [&] { ReadHistoryFile(path.c_str(), loaded); });

    const bool pause = argc > 3 && std::strcmp(argv[3], "pause") == 0;
    Pause(pause, "saves");
    const double save = MedianMicroseconds(runs, [] { SaveCountsAndHistory(); });
    Pause(pause, "saved");

    std::printf("history of %d days, %llu bytes of history.csv, %d runs (medians):\n", days,
                static_cast<unsigned long long>(bytes), runs);
    std::printf("  load %.0f us (%d days read back), history.csv alone written in %.0f us\n", load,
                loaded.Count, write);
    std::printf("  SaveAppState %.0f us, SaveCountsAndHistory (data files, registry, history.csv) "
                "%.0f us: the history's share of a saving tick %.0f%%\n",
                saveWithout, save, save > 0 ? 100.0 * (save - saveWithout) / save : 0.0);
    ClearDayHistory(loaded);
    return 0;
}
