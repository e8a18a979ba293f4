/*
 * Holds the two options that only a single tween has; both decide its start and end values, so
 * they work only until those values are captured.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace engine {

Tween& Tween::SetRelative(bool relative) {
    TweenSlot* s = Slot();
    if (s == nullptr) return *this;
    if (s->valuesCaptured) {
        Log(LogLevel::Warning, "tween: SetRelative after the values were taken is ignored");
        return *this;
    }
    s->relative = relative;
    return *this;
}

Tween& Tween::From(bool relative) {
    if (m_Manager != nullptr) m_Manager->FromSlot(m_Id, relative);
    return *this;
}

}  // namespace engine
