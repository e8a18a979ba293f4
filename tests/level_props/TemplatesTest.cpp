// The prop templates: one per packaged prop record, with the entity class its kind needs
// and looks a renderer can draw and a player can tell apart.
#include <nlohmann/json.hpp>
#include <set>

#include "engine/render/Animator.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/props/BrokenEntity.h"
#include "game/props/DivingPlatformPropEntity.h"
#include "game/props/PropDoorEntity.h"
#include "level_props/PropsFixture.h"

namespace CarGame::testing_props {
namespace {

// Templates are checked mostly through live props: the spawner fills its pools from them, a row
// brings one out, and its components and colours are read back. The last test loads them by
// address instead, as the asset system hands them out, together with the ending road's board.
class TemplatesTest : public PropsFixture {};

TEST_F(TemplatesTest, EveryPropRecordHasItsTemplateAndPool) {
    MakeSpawner();
    const nlohmann::json table = nlohmann::json::parse(ReadAsset("prop"));
    // Equal sizes, together with the KindOf check in the loop, catch a record without a template
    // as well as a template without a record.
    ASSERT_EQ(table.size(), PropTemplates::kPropIds.size());
    std::set<std::tuple<float, float, float>> colours;
    const int colorId = engine::ShaderProperty::ToId("_Color");
    for (const auto& record : table) {
        const int id = record.at("id").get<int>();
        const int kind = record.at("t").at(0).get<int>();
        EXPECT_EQ(PropTemplates::KindOf(id), kind) << id;
        const std::string name = std::to_string(id);
        const int size = (id == 2001 || id == 2002) ? 100 : 50;
        // The two checks pin the pool's exact size, as positions count from 0: a pool of 50 has
        // position 49 but not 50. They come before CreateProp_ takes anything out.
        EXPECT_TRUE(ObjectPoolMgr::Instance()->IsContains(name, size - 1)) << name;
        EXPECT_FALSE(ObjectPoolMgr::Instance()->IsContains(name, size)) << name;

        // A single row with ID 1 is enough in every round, because the teardown at the end of the
        // loop clears the previous prop. As the chart's last ID it also keeps a platform from
        // reading as part of the ending.
        SetChart({Row(1, kind, 3000, 2, 4)});
        ctrl->CreateProp_(Row(1, kind, 3000, 2, 4));
        PropEntity* p = Prop(1);
        ASSERT_NE(p, nullptr) << id;
        EXPECT_EQ(p->GetGameObject().GetName(), name);
        // Kinds 6 to 13 are the doors and need the door class; kind 2 needs the platform class.
        // The comparisons also fail if another kind gets either class by mistake.
        const bool door = kind >= 6 && kind <= 13;
        EXPECT_EQ(dynamic_cast<PropDoorEntity*>(p) != nullptr, door) << id;
        EXPECT_EQ(dynamic_cast<DivingPlatformPropEntity*>(p) != nullptr, kind == 2) << id;

        std::vector<engine::MeshRenderer*> renderers;
        p->GetGameObject().GetComponentsInChildren(renderers);
        ASSERT_FALSE(renderers.empty()) << id;
        for (engine::MeshRenderer* r : renderers) {
            // The mesh sits in a filter beside the renderer, so a renderer without a filter, mesh
            // or material would draw nothing.
            auto* filter = r->GetGameObject().GetComponent<engine::MeshFilter>();
            ASSERT_NE(filter, nullptr);
            EXPECT_NE(filter->sharedMesh, nullptr);
            EXPECT_NE(r->GetSharedMaterial(), nullptr);
        }
        // A platform shows its colour on its backdrop, while the other kinds show it on the prop's
        // own renderer.
        engine::Renderer* body =
            kind == 2 ? dynamic_cast<DivingPlatformPropEntity*>(p)->m_BackdropRender : p->m_Rnderer;
        ASSERT_NE(body, nullptr) << id;
        const engine::Color c = body->GetEffectiveColor(colorId);
        if (kind == 1) {
            EXPECT_GT(c.r, 0.8f);
            EXPECT_LT(c.g, 0.2f);
            EXPECT_LT(c.b, 0.2f) << "obstacles are red";
        }
        // The set keeps equal colours once, so its size is the number of distinct looks. Each prop
        // that repeats a colour uses up one of the 5 allowed after the loop.
        colours.insert({c.r, c.g, c.b});
        if (door) {
            auto* d = dynamic_cast<PropDoorEntity*>(p);
            // Doors 6, 7, 12 and 13 show a mesh and 8 to 11 a text; having both or neither fails.
            const bool picture = kind == 6 || kind == 7 || kind == 12 || kind == 13;
            EXPECT_EQ(d->m_Mesh != nullptr, picture) << id;
            EXPECT_EQ(d->m_Text != nullptr, !picture) << id;
            if (d->m_Text != nullptr) {
                EXPECT_FALSE(d->m_Text->text.empty());
                auto* canvas = d->m_Text->GetGameObject().GetComponent<engine::Canvas>();
                ASSERT_NE(canvas, nullptr);
                // In world space the label stands in the scene with its door instead of being
                // drawn over the screen.
                EXPECT_EQ(canvas->renderMode, engine::RenderMode::WorldSpace);
            }
        }
        // Puts the prop back, so that Prop(1) in the next round can only find the next record's.
        ctrl->OnDestroyObj({});
    }
    // Doors of one family share a colour: speed up, slow down, car and colour changes.
    EXPECT_GE(colours.size(), PropTemplates::kPropIds.size() - 5);
}

TEST_F(TemplatesTest, EndingPlatformsAreGoldAndChartPlatformsGreen) {
    // The only row is within the build's 5 s, so the ending is laid out at once: ID 1 is the
    // chart's platform and the rest are the ending's. No run is needed to see both colours.
    BuildLevel({Row(1, 2, 1000, 3, 0, 0, 2000)});
    const int colorId = engine::ShaderProperty::ToId("_Color");
    for (PropEntity* p : Props()) {
        auto* platform = dynamic_cast<DivingPlatformPropEntity*>(p);
        ASSERT_NE(platform, nullptr);
        EXPECT_EQ(platform->m_BackdropRender->GetEffectiveColor(colorId),
                  p->Id == 1 ? DivingPlatformPropEntity::GameColor : DivingPlatformPropEntity::GameEndColor)
            << p->Id;
    }
}

TEST_F(TemplatesTest, TheBoardAndEveryPropAreRegisteredAtTheirAddresses) {
    for (int id : PropTemplates::kPropIds) {
        auto prefab = host->GetAssets()
                          .LoadNow(PropTemplates::PropAddress(id), engine::AssetKind::Template)
                          .GetTemplate();
        ASSERT_NE(prefab, nullptr) << id;
        // The name is the ID as text, the same key the pools use.
        EXPECT_EQ(prefab->name, std::to_string(id));
    }
    auto board = host->GetAssets()
                     .LoadNow(std::string(PropTemplates::kBrokenBoardAddress), engine::AssetKind::Template)
                     .GetTemplate();
    ASSERT_NE(board, nullptr);
    engine::GameObject* obj = host->GetScene().Instantiate(*board);
    auto* entity = obj->GetComponent<BrokenEntity>();
    ASSERT_NE(entity, nullptr);
    EXPECT_NE(entity->m_Text, nullptr);
    ASSERT_NE(entity->m_Animtor, nullptr);
    // States are looked up by the hash of their name, so a renamed state would only show up here
    // as missing.
    EXPECT_TRUE(entity->m_Animtor->HasState(engine::Animator::StringToHash("BrokenEmpty")));
    EXPECT_TRUE(entity->m_Animtor->HasState(engine::Animator::StringToHash("2010")));
    // An ID that has no prop gives an invalid template, which callers can test for.
    EXPECT_FALSE(PropTemplates::MakePropTemplate(1999).IsValid());
}

}  // namespace
}  // namespace CarGame::testing_props
