/*
 * Keeps the values in a flat vector with one entry per id. Setters reach their entry through Slot,
 * which appends a missing one, and overwrite all its other fields; getters go through Find and
 * fall back to zero values.
 */
#include "engine/render/ShaderPropertySheet.h"

#include <algorithm>

namespace engine {

ShaderPropertyValue& ShaderPropertySheet::Slot(int id) {
    // A handful of properties per material: a linear walk beats any map here.
    for (ShaderPropertyValue& v : m_Values)
        if (v.id == id) return v;
    // The reference is good only until the vector next grows or loses an entry, so callers fill it
    // at once.
    ShaderPropertyValue& added = m_Values.emplace_back();
    added.id = id;
    return added;
}

void ShaderPropertySheet::Set(int id, ShaderPropertyType type, const Vector4& value) {
    if (id < 0) return;
    ShaderPropertyValue& slot = Slot(id);
    slot.type = type;
    slot.vector = value;
    // A property that was a texture before would otherwise keep that texture alive under its new
    // type.
    slot.texture.reset();
}

void ShaderPropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    if (id < 0) return;
    ShaderPropertyValue& slot = Slot(id);
    slot.type = ShaderPropertyType::Texture;
    slot.vector = {};
    slot.texture = std::move(texture);
}

const ShaderPropertyValue* ShaderPropertySheet::Find(int id) const {
    for (const ShaderPropertyValue& v : m_Values)
        if (v.id == id) return &v;
    return nullptr;
}

Color ShaderPropertySheet::GetColor(int id) const {
    // The stored type is not checked: a float of 2 read as a colour gives 2, 0, 0, 0.
    const ShaderPropertyValue* v = Find(id);
    return v != nullptr ? v->GetColor() : Color::Clear();
}

float ShaderPropertySheet::GetFloat(int id) const {
    const ShaderPropertyValue* v = Find(id);
    return v != nullptr ? v->GetFloat() : 0.0f;
}

Vector4 ShaderPropertySheet::GetVector(int id) const {
    const ShaderPropertyValue* v = Find(id);
    return v != nullptr ? v->vector : Vector4{};
}

std::shared_ptr<Texture> ShaderPropertySheet::GetTexture(int id) const {
    const ShaderPropertyValue* v = Find(id);
    return v != nullptr ? v->texture : nullptr;
}

void ShaderPropertySheet::Remove(int id) {
    m_Values.erase(std::remove_if(m_Values.begin(), m_Values.end(),
                                  [id](const ShaderPropertyValue& v) { return v.id == id; }),
                   m_Values.end());
}

}  // namespace engine
