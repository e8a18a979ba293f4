// Base of every component that puts something on screen: its shared materials, its
// property-block overrides and where it sorts. Plain data; the renderer reads it, and the
// effective values (block over material) are answered here so tests can check looks
// without one. Drawn only while enabled on an active object; layer from its GameObject.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;  // within a sorting layer, higher draws later (transparent passes)
    std::string sortingLayerName = "Default";

    // The first shared material, or null.
    Material* GetSharedMaterial() const;
    // Makes the list just this material.
    void SetSharedMaterial(std::shared_ptr<Material> material);

    // Copies the block's values in (replacing earlier ones); an empty block clears them.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    // Copies the current overrides into out (empty when none).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    void ClearPropertyBlock() { m_Block.Clear(); }
    bool HasPropertyBlock() const { return !m_Block.IsEmpty(); }
    const MaterialPropertyBlock& GetPropertyBlockValues() const { return m_Block; }

    // What a draw with material materialIndex uses for the property: the block's value,
    // else that material's, else null.
    const ShaderPropertyValue* GetEffectiveProperty(int id, int materialIndex = 0) const;
    Color GetEffectiveColor(int id, int materialIndex = 0) const;
    std::shared_ptr<Texture> GetEffectiveTexture(int id, int materialIndex = 0) const;

private:
    MaterialPropertyBlock m_Block;
};

}  // namespace engine
