// Counts heap allocations made through operator new while counting is switched on, so
// a test can prove a path allocates nothing. The replaced global operators live in
// AllocationCounter.cpp and serve every test executable that uses the counter.
#pragma once

#include <cstddef>

namespace testing_support {

class AllocationCounter {
public:
    // Starts counting from zero.
    static void Start();
    // Stops counting and returns the allocations seen since Start.
    static std::size_t Stop();
};

// Counts allocations for the lifetime of the scope.
class CountAllocations {
public:
    CountAllocations() { AllocationCounter::Start(); }
    ~CountAllocations() {
        if (!m_Stopped) AllocationCounter::Stop();
    }
    CountAllocations(const CountAllocations&) = delete;
    CountAllocations& operator=(const CountAllocations&) = delete;
    std::size_t Stop() {
        m_Stopped = true;
        return AllocationCounter::Stop();
    }

private:
    bool m_Stopped = false;
};

}  // namespace testing_support
