// A small set of shader property values keyed by interned id: the storage shared by
// materials and property blocks. Writing a property that is already there reuses its
// slot, so steady per-frame writes allocate nothing.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

namespace engine {

enum class ShaderPropertyType { Color, Float, Vector, Texture };

struct ShaderPropertyValue {
    int id = -1;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 vector;  // Color: r, g, b, a; Float: x; Vector: all four
    std::shared_ptr<Texture> texture;

    Color GetColor() const { return vector.ToColor(); }
    float GetFloat() const { return vector.x; }
};

// Every accessor takes a property name or its id (ShaderProperty::ToId); ids skip the
// name look-up. A getter for a property that is not there returns zero (clear colour,
// 0, the zero vector, no texture).
class ShaderPropertySheet {
public:
    // Room for the few properties a material or block has, taken when it is made, so that
    // a first write or a copy into a renderer during a run needs no allocation.
    static constexpr size_t kReservedSlots = 8;

    ShaderPropertySheet() { m_Values.reserve(kReservedSlots); }
    ShaderPropertySheet(const ShaderPropertySheet& other) {
        m_Values.reserve(std::max(kReservedSlots, other.m_Values.size()));
        m_Values = other.m_Values;
    }
    ShaderPropertySheet& operator=(const ShaderPropertySheet&) = default;
    ShaderPropertySheet(ShaderPropertySheet&&) noexcept = default;
    ShaderPropertySheet& operator=(ShaderPropertySheet&&) noexcept = default;

    void SetColor(int id, const Color& value) {
        Set(id, ShaderPropertyType::Color, Vector4::FromColor(value));
    }
    void SetFloat(int id, float value) { Set(id, ShaderPropertyType::Float, {value, 0.0f, 0.0f, 0.0f}); }
    void SetVector(int id, const Vector4& value) { Set(id, ShaderPropertyType::Vector, value); }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetColor(std::string_view name, const Color& value) { SetColor(ShaderProperty::ToId(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(ShaderProperty::ToId(name), value); }
    void SetVector(std::string_view name, const Vector4& value) {
        SetVector(ShaderProperty::ToId(name), value);
    }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(ShaderProperty::ToId(name), std::move(texture));
    }

    Color GetColor(int id) const;
    float GetFloat(int id) const;
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(ShaderProperty::ToId(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(ShaderProperty::ToId(name)); }
    Vector4 GetVector(std::string_view name) const { return GetVector(ShaderProperty::ToId(name)); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const {
        return GetTexture(ShaderProperty::ToId(name));
    }

    // The value stored under id, or null.
    const ShaderPropertyValue* Find(int id) const;
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(ShaderProperty::ToId(name)); }
    void Remove(int id);
    // Empties the sheet but keeps its memory for the next writes.
    void Clear() { m_Values.clear(); }
    bool IsEmpty() const { return m_Values.empty(); }
    const std::vector<ShaderPropertyValue>& GetValues() const { return m_Values; }

private:
    ShaderPropertyValue& Slot(int id);
    void Set(int id, ShaderPropertyType type, const Vector4& value);
    std::vector<ShaderPropertyValue> m_Values;
};

}  // namespace engine
