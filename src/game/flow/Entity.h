// Base of every level object: remembers the record it was set up from and puts itself
// back into its object pool when the level no longer needs it.
#pragma once

#include <optional>

#include "content/BaseTable.h"
#include "engine/core/Component.h"

namespace CarGame {

class Entity : public engine::Component {
public:
    // Stores a copy of the record (none for objects set up without one).
    virtual void OnInit(const BaseTable* table);
    // Returns the object to the pool named after it. An object already waiting in its
    // pool (inactive) is left alone, so a second put-away in one frame is harmless.
    virtual void DestroyObj();

    // The record given to the last OnInit.
    std::optional<BaseTable> mTable;

protected:
    // Whether the object is out on the level, i.e. not parked in its pool.
    bool IsOut() const;
};

}  // namespace CarGame
