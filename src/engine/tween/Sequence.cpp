/*
 * Turns each timeline-building call into one request to the manager, addressed by this handle's
 * id, and returns the handle so that calls chain. The manager checks the request and places the
 * item; the two trailing flags of SequenceAdd choose between joining, appending and using the
 * given time. A handle without a manager does nothing.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace engine {

Sequence& Sequence::Append(const Tween& tween) {
    if (m_Manager != nullptr) m_Manager->SequenceAdd(m_Id, tween.GetId(), 0.0f, false, true);
    return *this;
}
Sequence& Sequence::Append(const Sequence& sequence) {
    if (m_Manager != nullptr) m_Manager->SequenceAdd(m_Id, sequence.GetId(), 0.0f, false, true);
    return *this;
}
// The 0.0f is not used for a join. After tweens of 1 s and 2 s are appended, a joined one starts
// at 1 s, beside the second.
Sequence& Sequence::Join(const Tween& tween) {
    if (m_Manager != nullptr) m_Manager->SequenceAdd(m_Id, tween.GetId(), 0.0f, true, false);
    return *this;
}
Sequence& Sequence::Join(const Sequence& sequence) {
    if (m_Manager != nullptr) m_Manager->SequenceAdd(m_Id, sequence.GetId(), 0.0f, true, false);
    return *this;
}
Sequence& Sequence::Insert(float at, const Tween& tween) {
    if (m_Manager != nullptr) m_Manager->SequenceAdd(m_Id, tween.GetId(), at, false, false);
    return *this;
}
Sequence& Sequence::Insert(float at, const Sequence& sequence) {
    if (m_Manager != nullptr) m_Manager->SequenceAdd(m_Id, sequence.GetId(), at, false, false);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (m_Manager != nullptr) m_Manager->SequenceInterval(m_Id, seconds, false);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    if (m_Manager != nullptr) m_Manager->SequenceInterval(m_Id, seconds, true);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (m_Manager != nullptr) m_Manager->SequenceCallback(m_Id, std::move(callback), 0.0f, true);
    return *this;
}
// The manager takes a negative time as 0.
Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (m_Manager != nullptr) m_Manager->SequenceCallback(m_Id, std::move(callback), at, false);
    return *this;
}

}  // namespace engine
