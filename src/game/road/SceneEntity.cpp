/*
 * Scrolls building pieces past the road and recolours them, along with the backdrop picture, when
 * the level's colour index changes. OnInit does the slow work for one scenery record: it reads
 * pictures, turns colour text into property ids with colours and gathers the renderers, so
 * OnChangeColorNotify mostly hands ready values to property blocks. The colour event is subscribed
 * only between OnEnable and OnDisable. Looks are changed through m_Block and m_BackdropBlock
 * rather than the materials, which other pieces share.
 */
#include "game/road/SceneEntity.h"

#include "engine/assets/AssetLoader.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/flow/LevelClock.h"
#include "game/road/HtmlColor.h"

namespace CarGame {

// Can run again on a scenery reused from its pool, so the derived lists are rebuilt instead of
// extended. Order matters: PreloadBackdrops reads m_SceneResTable, and PrepareBlocks needs
// m_ColorSets and m_BuildingRenderers already filled.
void SceneEntity::OnInit(const SceneResTable& table) {
    m_Block.Clear();
    m_SceneResTable = table;
    PreloadBackdrops();
    m_ColorSets.clear();
    for (const SceneObjMat& mat : table.sceneObjMatList) {
        ColorSet set;
        // Three colours with two property names make the whole set unusable: matches stays false
        // and both lists stay empty.
        set.matches = mat.builidingMatColor.size() == mat.builidingMatPropertyName.size();
        if (set.matches) {
            for (size_t j = 0; j < mat.builidingMatColor.size(); ++j) {
                std::optional<engine::Color> color = HtmlColor::TryParse(mat.builidingMatColor[j]);
                if (!color) {
                    Tools::Debug(GlobalEnum::DebugColor::Red,
                                 "场景数据，装饰物颜色无法解析：" + mat.builidingMatColor[j]);
                    // Leaves out the property id along with the colour, so propertyIds[j] and
                    // colors[j] still belong together.
                    continue;
                }
                set.propertyIds.push_back(engine::ShaderProperty::ToId(mat.builidingMatPropertyName[j]));
                set.colors.push_back(*color);
            }
        }
        // Pushed even when the lengths differ, because one colour index addresses both m_ColorSets
        // and sceneObjMatList.
        m_ColorSets.push_back(std::move(set));
    }
    m_BuildingRenderers.clear();
    // Only each building's own walls take the set's colours; what it carries (its lit
    // windows) keeps its own.
    for (engine::Transform* building : m_BuildingTransList)
        if (building != nullptr)
            if (auto* walls = building->GetGameObject().GetComponent<engine::Renderer>())
                m_BuildingRenderers.push_back(walls);
    // A scenery taken again from its pool starts from the template's looks.
    if (m_BackdropRender != nullptr) m_BackdropRender->ClearPropertyBlock();
    m_BackdropBlock.Clear();
    PrepareBlocks();
    if (m_BackdropAnimator != nullptr) m_BackdropAnimator->Play(kBackdropAnimState);
}

void SceneEntity::PrepareBlocks() {
    // Each renderer's overrides get room for the largest set once, at the level build; the
    // looks stay the template's until the first colour change.
    const ColorSet* largest = nullptr;
    // An unmatched set counts as size zero; between equal sizes the earlier one is kept.
    for (const ColorSet& set : m_ColorSets)
        if (largest == nullptr || set.colors.size() > largest->colors.size()) largest = &set;
    if (largest == nullptr) return;
    m_Block.Clear();
    // The colour is only a filler, since the overrides are cleared again before this method
    // returns.
    for (int id : largest->propertyIds) m_Block.SetColor(id, engine::Color::Clear());
    for (engine::Renderer* renderer : m_BuildingRenderers) {
        renderer->SetPropertyBlock(m_Block);
        renderer->ClearPropertyBlock();
    }
    m_Block.Clear();
}

void SceneEntity::DestroyObj() {
    // An inactive scenery counts as already put away and is not handed to the pool again.
    if (!GetGameObject().ActiveSelf()) return;
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) pools->ReturnObjectToPool(&GetGameObject());
}

void SceneEntity::OnChangeColorNotify() {
    const int index = GameDataMgr::Instance()->ChangeColorIndex();
    // An index outside the record's list leaves the current look as it is.
    if (index < 0 || static_cast<size_t>(index) >= m_SceneResTable.sceneObjMatList.size()) return;
    const SceneObjMat& mat = m_SceneResTable.sceneObjMatList[static_cast<size_t>(index)];
    // An animated backdrop keeps its picture; only the buildings change colour then.
    if (!mat.backdropAnim) {
        const size_t i = static_cast<size_t>(index);
        if (i < m_PreloadedBackdrops.size() && m_PreloadedBackdrops[i] != nullptr && m_BackdropRender != nullptr) {
            m_BackdropBlock.SetTexture(m_BackdropPropertyName, m_PreloadedBackdrops[i]);
            m_BackdropRender->SetPropertyBlock(m_BackdropBlock);
        } else {
            // With no preloaded picture to use, this one arrives through a callback, possibly
            // after the buildings have changed.
            LoadBackdrop(mat.backdropTexName);
        }
    }

    const ColorSet* set =
        static_cast<size_t>(index) < m_ColorSets.size() ? &m_ColorSets[static_cast<size_t>(index)] : nullptr;
    if (set == nullptr || !set->matches) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "场景数据，装饰物数据异常，请检查！");
        return;
    }
    for (engine::Renderer* renderer : m_BuildingRenderers) {
        // Without this, a property named by the previous set but not by the new one would carry
        // over.
        m_Block.Clear();
        for (size_t j = 0; j < set->colors.size(); ++j) m_Block.SetColor(set->propertyIds[j], set->colors[j]);
        renderer->SetPropertyBlock(m_Block);
    }
}

void SceneEntity::PreloadBackdrops() {
    // The pictures a colour change swaps in are read now, at the level build: reading a
    // file during the run would stall a frame and touch the heap.
    m_PreloadedBackdrops.assign(m_SceneResTable.sceneObjMatList.size(), nullptr);
    engine::AssetLoader* assets = GetScene().GetService<engine::AssetLoader>();
    if (assets == nullptr) return;
    for (size_t i = 0; i < m_SceneResTable.sceneObjMatList.size(); ++i) {
        const SceneObjMat& mat = m_SceneResTable.sceneObjMatList[i];
        if (mat.backdropAnim || mat.backdropTexName.empty()) continue;
        m_PreloadedBackdrops[i] = assets->WaitForCompletion(mat.backdropTexName, engine::AssetKind::Texture).GetTexture();
        if (m_PreloadedBackdrops[i] == nullptr)
            Tools::Debug(GlobalEnum::DebugColor::Red, "背景图加载失败：" + mat.backdropTexName);
        assets->Release(mat.backdropTexName);  // held here; the loader keeps nothing
    }
}

void SceneEntity::LoadBackdrop(const std::string& address) {
    IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
    if (loader == nullptr) return;
    // The callback holds a plain this pointer, so it tests the weak token before touching a
    // member. OnDestroy resets the token's only owner, which makes later callbacks return at once.
    std::weak_ptr<int> alive = m_AliveToken;
    loader->LoadAsset<engine::Texture>(
        address,
        [this, alive](std::shared_ptr<engine::Texture> texture) {
            if (alive.expired() || m_BackdropRender == nullptr) return;
            m_BackdropBlock.SetTexture(m_BackdropPropertyName, std::move(texture));
            m_BackdropRender->SetPropertyBlock(m_BackdropBlock);
        },
        true, [address] { Tools::Debug(GlobalEnum::DebugColor::Red, "背景图加载失败：" + address); });
}

void SceneEntity::OnEnable() {
    EventManager::OnChangeColorNotify.AddEventHandler(
        Action<>::Bind(this, &SceneEntity::OnChangeColorNotify));
}

void SceneEntity::OnDisable() {
    EventManager::OnChangeColorNotify.RemoveEventHandler(
        Action<>::Bind(this, &SceneEntity::OnChangeColorNotify));
}

void SceneEntity::Update() {
    if (!LevelClock::IsBeginGame()) return;
    GameRoot* root = GameRoot::Instance();
    const float step = root->SceneBuildingMoveSpeed * LevelClock::DeltaTime(*this);
    for (engine::Transform* building : m_BuildingTransList) {
        if (building == nullptr) continue;
        engine::Vector3 p = building->GetLocalPosition();
        p.x -= step;
        // With the templates' bounds of -60 and 220, a piece at -59.9 moved by 0.2 reaches -60.1
        // and is set to 220. Landing exactly on the end wraps too.
        if (p.x <= m_BuildingEndPosX) p.x = m_BuildingStartPosX;
        building->SetLocalPosition(p);
    }
}

void SceneEntity::OnDestroy() {
    m_AliveToken.reset();
}

}  // namespace CarGame
