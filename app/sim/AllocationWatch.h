// Counts heap allocations made while a flag of the game is true (the runner watches the
// game root's "a run is active"). The counting operators are linked into the runner's
// executable only; without them nothing is counted and Installed() is false.
#pragma once

namespace sim {

class AllocationWatch {
public:
    // Counts every operator new made while *flag is true; null stops watching.
    static void Watch(const bool* flag);
    static long long Count();
    static bool Installed();

    // Called by the counting operators.
    static void OnAllocation();
    static void MarkInstalled();
};

}  // namespace sim
