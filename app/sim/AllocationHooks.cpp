// The runner's replaced global allocation operators: each operator new is reported to
// AllocationWatch, which counts those made while a run is active.
#include <cstdlib>
#include <new>

#include "sim/AllocationWatch.h"

namespace {

// Counts the request before making it, so one that fails is counted as well. A size of 0 becomes 1
// because malloc(0) may return null, which the callers would take for a failure. Using malloc
// keeps this from calling the replaced operators again.
void* Alloc(std::size_t size) {
    sim::AllocationWatch::OnAllocation();
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocOrThrow(std::size_t size) {
    void* p = Alloc(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

// Initialised for its side effect: the lambda marks the hooks as installed during static
// initialisation. Nothing reads the constant itself.
[[maybe_unused]] const bool g_Installed = [] {
    sim::AllocationWatch::MarkInstalled();
    return true;
}();

}  // namespace

void* operator new(std::size_t size) { return AllocOrThrow(size); }
void* operator new[](std::size_t size) { return AllocOrThrow(size); }
// A null result is how this form reports failure, so it skips the throwing helper.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Alloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Alloc(size); }
// Memory from the operators above comes from malloc, so these deletes must use free; the size is
// not needed.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
