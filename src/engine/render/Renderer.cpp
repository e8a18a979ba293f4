/*
 * Holds a renderer's materials and overrides and resolves what a draw uses: GetEffectiveProperty
 * looks in the block, then in the indexed material, and the colour and texture getters build on
 * its answer.
 */
#include "engine/render/Renderer.h"

namespace engine {

// The plain pointer carries no ownership, so it is good only while a shared_ptr keeps the material
// alive; a null first slot also gives null.
Material* Renderer::GetSharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterials.clear();
    sharedMaterials.push_back(std::move(material));
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    // Copy-assignment reuses the slots already held, so a steady rewrite allocates nothing.
    if (&block != &m_Block) m_Block = block;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
    if (&out != &m_Block) out = m_Block;
}

const ShaderPropertyValue* Renderer::GetEffectiveProperty(int id, int materialIndex) const {
    // Looked up before the index is checked, so an override applies whatever materialIndex is.
    if (const ShaderPropertyValue* v = m_Block.Find(id)) return v;
    if (materialIndex < 0 || static_cast<size_t>(materialIndex) >= sharedMaterials.size()) return nullptr;
    const Material* m = sharedMaterials[static_cast<size_t>(materialIndex)].get();
    return m != nullptr ? m->Find(id) : nullptr;
}

Color Renderer::GetEffectiveColor(int id, int materialIndex) const {
    const ShaderPropertyValue* v = GetEffectiveProperty(id, materialIndex);
    return v != nullptr ? v->GetColor() : Color::Clear();
}

std::shared_ptr<Texture> Renderer::GetEffectiveTexture(int id, int materialIndex) const {
    const ShaderPropertyValue* v = GetEffectiveProperty(id, materialIndex);
    return v != nullptr ? v->texture : nullptr;
}

}  // namespace engine
