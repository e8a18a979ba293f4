// Counts the heap allocations this test program makes while a counter is alive, so a test
// can show that a steady per-frame path allocates nothing.
#pragma once

namespace rendertest {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    long Count() const;

private:
    long m_Start;
};

}  // namespace rendertest
