/*
 * Replaces the global operators new and delete so that heap allocations can be counted between
 * Start and Stop. The forms of new defined here share one counting helper over malloc, and the
 * deletes call free to match. The switch and the count are shared by the whole process, so other
 * threads' allocations are counted too and overlapping counts would disturb each other.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_Counting{false};
std::atomic<std::size_t> g_Allocations{0};

void* CountedAlloc(std::size_t size) {
    if (g_Counting.load(std::memory_order_relaxed)) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc may return null for zero bytes, which the throwing form would take for a failure, so
    // one byte is asked for.
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedAllocOrThrow(std::size_t size) {
    void* p = CountedAlloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace testing_support {

void AllocationCounter::Start() {
    // Zeroing comes before switching on, so no allocation counted in this run is wiped.
    g_Allocations.store(0);
    g_Counting.store(true);
}

std::size_t AllocationCounter::Stop() {
    g_Counting.store(false);
    return g_Allocations.load();
}

}  // namespace testing_support

void* operator new(std::size_t size) {
    return CountedAllocOrThrow(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
