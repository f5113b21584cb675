// The connected tick on the fakes: heap allocations per tick, and a loop of
// ticks for callgrind to count instructions in (subtract SaveCountsAndHistory's
// and the fakes' inclusive counts from MonitorTick's for the core's own work).
//   tick_bench [ticks]          prints allocations and wall time per tick
//   valgrind --tool=callgrind --toggle-collect='MonitorTick()' build/native/bench/tick_bench 10000

#include "fakes/fake_platform.h"
#include "store/app_state.h"
#include "traffic/monitor_tick.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

static unsigned long g_allocations = 0;

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    std::abort();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    const long ticks = argc > 1 ? std::atol(argv[1]) : 100000;
    fake::Reset();
    fake::g.RecordTrayCalls = false;
    fake::g.IconPresent = true;
    fake::g.Rows = {fake::LanRow(1, 1, 1), fake::LanRow(2, 1, 1), fake::PppRow(7, 1000, 1000)};
    g_AppState.LimitEnabled = 1;
    g_AppState.LimitMB = 450;

    MonitorTick(); // skipped
    MonitorTick(); // baseline
    MonitorTick(); // first counting tick: anything lazily made is made here
    // Every 60th connected tick saves the totals, which reads and rewrites
    // the data files; those ticks are counted apart from the others.
    unsigned long plainMax = 0, plainTicks = 0, saveAllocations = 0, saves = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long t = 0; t < ticks; ++t) {
        fake::g.Rows[2].InOctets += 150000;
        fake::g.Rows[2].OutOctets += 20000;
        const unsigned long before = g_allocations;
        const bool saving = g_Monitor.TicksSinceSave == 59;
        MonitorTick();
        const unsigned long made = g_allocations - before;
        if (saving) {
            saveAllocations += made;
            ++saves;
        } else {
            ++plainTicks;
            if (made > plainMax)
                plainMax = made;
        }
    }
    const auto end = std::chrono::steady_clock::now();
    const double ns = std::chrono::duration<double, std::nano>(end - start).count() / ticks;
    std::printf("ticks %ld: %lu without a save, at most %lu heap allocations each; %lu saving "
                "ticks, %.1f allocations each (fakes included); %.0f ns per tick; TotalAll %lld\n",
                ticks, plainTicks, plainMax, saves, saves ? double(saveAllocations) / saves : 0.0,
                ns, static_cast<long long>(g_AppState.TotalAll));
    return 0;
}
