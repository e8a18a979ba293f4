// Overrides the sizes layout groups and size fitters read for an object, or keeps the
// object out of its parent's layout. A negative value leaves that size to the object's
// other layout sources (its own layout group, its text or image).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;  // placed by hand; the parent's layout group skips it
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    // Shares of the space left over after preferred sizes, among siblings.
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
};

}  // namespace engine
