// A value that tells one listener when it actually changes.
#pragma once

#include <utility>

#include "foundation/Action.h"

namespace CarGame {

template <class T>
class BindableProperty {
public:
    BindableProperty() = default;
    explicit BindableProperty(T value) : m_Value(std::move(value)) {}

    const T& Value() const { return m_Value; }

    // Writing the value it already holds does nothing, so listeners hear only changes.
    void SetValue(T value) {
        if (value == m_Value) return;
        m_Value = std::move(value);
        if (OnValueChanged) OnValueChanged(m_Value);
    }

    // Called with the new value after each change; may be left unset.
    Action<T> OnValueChanged;

private:
    T m_Value{};
};

}  // namespace CarGame
