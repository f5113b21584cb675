// The daily history's cost: loading and saving ten years of days (3,653
// lines), and the share of a saving tick's save that history.csv
// takes. Built natively on the fakes and for Windows on the real files:
//   build/native/bench/history_bench [runs]
//   wine build/win32/bench/history_bench.exe [runs]      (medians of the runs)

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

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 31;
    constexpr int32_t kDays = 3653; // 2017-01-01 to 2026-12-31
    constexpr int32_t kFirst = 17167;

    TakeTempDirPath();
    CreateDefaults();
    LoadAppState(g_AppState);
    // SaveAppState: the data files and the registry values alone.
    const double saveWithout = MedianMicroseconds(runs, [] { SaveAppState(g_AppState); });

    LoadTrafficHistory(); // finds history.csv's folder
    ClearDayHistory(g_History);
    for (int32_t d = 0; d < kDays; ++d)
        AddDayTraffic(g_History, kFirst + d, 123456789 + d * 1000LL, 23456789 + d);
    const std::string path = HistoryFilePath();
    const double save =
        MedianMicroseconds(runs, [&] { WriteHistoryFile(path.c_str(), g_History); });
    uint64_t bytes = 0;
    platform::QueryPath(path.c_str(), &bytes);
    DayHistory loaded;
    const double load = MedianMicroseconds(runs, [&] { ReadHistoryFile(path.c_str(), loaded); });
    const double saveWith = MedianMicroseconds(runs, [] { SaveCountsAndHistory(); });

    std::printf("history of %d days, %llu bytes of history.csv, %d runs (medians):\n", kDays,
                static_cast<unsigned long long>(bytes), runs);
    std::printf("  load %.0f us, save %.0f us; %d days read back; in memory %zu bytes (%d days "
                "of room)\n",
                load, save, loaded.Count, static_cast<size_t>(loaded.Capacity) * sizeof(DayTraffic),
                loaded.Capacity);
    std::printf("  SaveAppState %.0f us, SaveCountsAndHistory %.0f us: the history's share "
                "of a saving tick %.0f%%\n",
                saveWithout, saveWith,
                saveWith > 0 ? 100.0 * (saveWith - saveWithout) / saveWith : 0.0);
    ClearDayHistory(loaded);
    return 0;
}
