// Replaces the global operator new and delete of this test program with malloc / free
// plus a counter. Both are replaced together, so sanitizers see matching pairs.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Never reset; each counter subtracts the total it saw when it was built.
std::atomic<long> g_Allocations{0};
// How many counters are alive, not a flag: when an inner one of two ends, this drops to 1 and the
// outer one goes on counting.
std::atomic<int> g_Counting{0};

void* Allocate(std::size_t size) {
    if (g_Counting.load(std::memory_order_relaxed) > 0) g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like running out of memory, while operator new
    // must give a real pointer even for size 0.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow form reports failure as null, so the bad_alloc from Allocate has to be caught here;
// escaping a noexcept function would end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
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

namespace rendertest {

AllocationCounter::AllocationCounter() : m_Start(g_Allocations.load()) {
    g_Counting.fetch_add(1);
}
AllocationCounter::~AllocationCounter() {
    g_Counting.fetch_sub(1);
}
long AllocationCounter::Count() const {
    return g_Allocations.load() - m_Start;
}

}  // namespace rendertest
