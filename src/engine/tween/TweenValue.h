// The kinds of value a tween can animate, packed into four floats so every pooled tween
// has the same size, and the getter/setter pair that binds a tween to what it moves.
#pragma once

#include <concepts>
#include <functional>
#include <variant>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

enum class TweenValueKind : unsigned char { Float, Vector2, Vector3, Color, Quaternion, EulerAngles };

// Up to four components; which ones mean what depends on the kind.
struct TweenValue {
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

template <class T>
struct TweenValueTraits;

template <>
struct TweenValueTraits<float> {
    static constexpr TweenValueKind kKind = TweenValueKind::Float;
    static TweenValue Pack(float f) { return {{f, 0.0f, 0.0f, 0.0f}}; }
    static float Unpack(const TweenValue& p) { return p.v[0]; }
};
template <>
struct TweenValueTraits<Vector2> {
    static constexpr TweenValueKind kKind = TweenValueKind::Vector2;
    static TweenValue Pack(Vector2 a) { return {{a.x, a.y, 0.0f, 0.0f}}; }
    static Vector2 Unpack(const TweenValue& p) { return {p.v[0], p.v[1]}; }
};
template <>
struct TweenValueTraits<Vector3> {
    static constexpr TweenValueKind kKind = TweenValueKind::Vector3;
    static TweenValue Pack(Vector3 a) { return {{a.x, a.y, a.z, 0.0f}}; }
    static Vector3 Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2]}; }
};
template <>
struct TweenValueTraits<Color> {
    static constexpr TweenValueKind kKind = TweenValueKind::Color;
    static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
    static Color Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2], p.v[3]}; }
};
template <>
struct TweenValueTraits<Quaternion> {
    static constexpr TweenValueKind kKind = TweenValueKind::Quaternion;
    static TweenValue Pack(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
    static Quaternion Unpack(const TweenValue& p) { return {p.v[0], p.v[1], p.v[2], p.v[3]}; }
};

template <class T>
concept Tweenable = requires(T t, const TweenValue& p) {
    { TweenValueTraits<T>::Pack(t) } -> std::same_as<TweenValue>;
    { TweenValueTraits<T>::Unpack(p) } -> std::same_as<T>;
};

// Reads and writes the animated value. Lambdas capturing a pointer or two fit inside
// std::function without a heap allocation.
template <class T>
struct TweenAccessor {
    std::function<T()> get;
    std::function<void(T)> set;
};

using AnyTweenAccessor =
    std::variant<std::monostate, TweenAccessor<float>, TweenAccessor<Vector2>, TweenAccessor<Vector3>,
                 TweenAccessor<Color>, TweenAccessor<Quaternion>>;

}  // namespace engine
