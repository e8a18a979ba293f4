#include "sim/AllocationWatch.h"

#include <atomic>

namespace sim {

namespace {
std::atomic<const bool*> g_Flag{nullptr};
std::atomic<long long> g_Count{0};
std::atomic<bool> g_Installed{false};
}  // namespace

void AllocationWatch::Watch(const bool* flag) { g_Flag.store(flag, std::memory_order_relaxed); }

long long AllocationWatch::Count() { return g_Count.load(std::memory_order_relaxed); }

bool AllocationWatch::Installed() { return g_Installed.load(std::memory_order_relaxed); }

// A place for a debugger's breakpoint: called for each counted allocation, so the
// stacks of a run's allocations can be listed ("break sim::CountedAllocation").
[[gnu::noinline]] void CountedAllocation() { asm volatile(""); }

void AllocationWatch::OnAllocation() {
    // The flag is the game's own bool, written on the main thread; another thread that
    // allocates while a run is active is counted as well, which is what "during the run"
    // should mean.
    const bool* flag = g_Flag.load(std::memory_order_relaxed);
    if (flag != nullptr && *flag) {
        g_Count.fetch_add(1, std::memory_order_relaxed);
        CountedAllocation();
    }
}

void AllocationWatch::MarkInstalled() { g_Installed.store(true, std::memory_order_relaxed); }

}  // namespace sim
