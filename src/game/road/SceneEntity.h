// The level's scenery: building pieces that scroll past beside the road and wrap
// around, a backdrop, and the colour sets of its scenery record that it switches to when
// the level's colour index moves on.
#pragma once

#include "game/flow/Entity.h"

#include <memory>
#include <string>
#include <vector>

#include "content/SceneResTable.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Animator;
class Renderer;
class Transform;
}  // namespace engine

namespace CarGame {

class SceneEntity : public Entity {
public:
    static constexpr const char* kBackdropAnimState = "Backdrop_Anim_01";

    // Moving scenery pieces and their wrap-around bounds (editor values).
    std::vector<engine::Transform*> m_BuildingTransList;
    float m_BuildingEndPosX = -60.0f;
    float m_BuildingStartPosX = 200.0f;
    engine::Animator* m_BackdropAnimator = nullptr;
    engine::Renderer* m_BackdropRender = nullptr;
    std::string m_BackdropPropertyName = "_MainTex";
    SceneResTable m_SceneResTable;
    engine::MaterialPropertyBlock m_Block;

    using Entity::OnInit;
    virtual void OnInit(const SceneResTable& table);
    void DestroyObj() override;

    void OnChangeColorNotify();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One colour set of the record, resolved at the level build so a change during a run
    // only copies numbers.
    struct ColorSet {
        bool matches = false;  // the two lists have the same length
        std::vector<int> propertyIds;
        std::vector<engine::Color> colors;
    };

    void LoadBackdrop(const std::string& address);
    void PreloadBackdrops();
    // The backdrop picture of each colour set that replaces it, read at the level build.
    std::vector<std::shared_ptr<engine::Texture>> m_PreloadedBackdrops;
    void PrepareBlocks();

    std::vector<ColorSet> m_ColorSets;
    std::vector<engine::Renderer*> m_BuildingRenderers;
    engine::MaterialPropertyBlock m_BackdropBlock;
    // Lets a picture that arrives after this object is gone be dropped.
    std::shared_ptr<int> m_AliveToken = std::make_shared<int>(0);
};

}  // namespace CarGame
