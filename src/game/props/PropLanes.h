// Where a prop stands across the road (z) for its chart lane, and how big a door is.
#pragma once

namespace CarGame {

class PropLanes {
public:
    // Lanes are 1 to 5 from the chart row's `l`; any other lane stands in the middle.
    static constexpr float GetPosZ(int lane) { return Pick(lane, -1.2f, -0.6f, 0.0f, 0.6f, 1.2f, 0.0f); }
    static constexpr float GetDivingPlatformPosZ(int lane) {
        return Pick(lane, -1.6f, -0.8f, 0.0f, 0.8f, 1.6f, 0.0f);
    }
    // Doors span two lanes at the sides; the middle door spans the whole road.
    static constexpr float GetDoorPosZ(int lane) { return Pick(lane, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f); }
    static constexpr float GetDoorScale(int lane) { return Pick(lane, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f); }
    static constexpr bool IsLane(int lane) { return lane >= 1 && lane <= 5; }

private:
    static constexpr float Pick(int lane, float l1, float l2, float l3, float l4, float l5, float other) {
        switch (lane) {
            case 1:
                return l1;
            case 2:
                return l2;
            case 3:
                return l3;
            case 4:
                return l4;
            case 5:
                return l5;
            default:
                return other;
        }
    }
};

}  // namespace CarGame
