// A list of listeners a UI element calls (a button's click, a trigger's pointer event).
//
// Invoke calls the listeners present when it began, so a listener may add or remove
// listeners (a screen re-wiring its buttons from inside a click) without harm; changes
// take effect from the next Invoke.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    // Names one added listener, to remove it again; 0 names none.
    using ListenerId = unsigned;

    ListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        ListenerId id = m_NextId++;
        m_Listeners.emplace_back(id, std::move(listener));
        return id;
    }

    bool RemoveListener(ListenerId id) {
        for (auto it = m_Listeners.begin(); it != m_Listeners.end(); ++it)
            if (it->first == id) {
                m_Listeners.erase(it);
                return true;
            }
        return false;
    }

    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t GetListenerCount() const { return m_Listeners.size(); }

    void Invoke(Args... args) const {
        InvokeWhile([] { return true; }, args...);
    }

    // As Invoke, but asks keepGoing before each listener after the first and stops when
    // it says no (the element that owns the list was destroyed by a listener).
    template <class KeepGoing>
    void InvokeWhile(KeepGoing&& keepGoing, Args... args) const {
        if (m_Listeners.empty()) return;
        // The copy outlives this object if a listener destroys the element that owns it.
        std::vector<std::pair<ListenerId, Listener>> snapshot = m_Listeners;
        for (size_t i = 0; i < snapshot.size(); ++i) {
            if (i > 0 && !keepGoing()) return;
            snapshot[i].second(args...);
        }
    }

private:
    std::vector<std::pair<ListenerId, Listener>> m_Listeners;
    ListenerId m_NextId = 1;
};

}  // namespace engine
