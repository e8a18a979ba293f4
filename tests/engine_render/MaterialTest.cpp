// Shared materials and per-renderer property blocks: a block recolours one renderer and
// leaves the material and every other renderer alone; steady per-frame writes allocate
// nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "support/AllocationCounter.h"

using namespace engine;

// Equal spellings must give equal ids however the string was built, here a literal and a joined
// std::string. The tests below rely on this when they write a property by name and read it back by
// id.
TEST(ShaderProperty, NamesInternToStableIds) {
    const int color = ShaderProperty::ToId("_Color");
    EXPECT_EQ(ShaderProperty::ToId("_Color"), color);
    EXPECT_EQ(ShaderProperty::ToId(std::string("_Col") + "or"), color);
    EXPECT_NE(ShaderProperty::ToId("_EmissionColor"), color);
    EXPECT_NE(ShaderProperty::ToId("_color"), color);  // names are case-sensitive
    EXPECT_EQ(ShaderProperty::GetName(color), "_Color");
    EXPECT_EQ(ShaderProperty::GetName(-1), "");
    // An id far above those handed out reads as an empty name, just as a negative one does, so the
    // lookup has to hold at both ends of its range.
    EXPECT_EQ(ShaderProperty::GetName(1 << 30), "");
}

// Renderers made here share one mesh and one material, so a difference between two of them can
// only come from a property block. Googletest builds a new fixture for each test, so material
// writes do not carry over.
class PropertyBlockTest : public ::testing::Test {
protected:
    MeshRenderer* MakeRenderer(const char* name) {
        GameObject* o = scene.CreateGameObject(name);
        o->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(material);
        return r;
    }

    Scene scene;
    std::shared_ptr<Mesh> mesh = MeshPrimitives::Cube();
    std::shared_ptr<Material> material = std::make_shared<Material>("Standard", "Prop");
    const int colorId = ShaderProperty::ToId("_Color");
    const int emissionId = ShaderProperty::ToId("_EmissionColor");
    const int mainTexId = ShaderProperty::ToId("_MainTex");
};

TEST_F(PropertyBlockTest, BlockOverridesOneRendererAndLeavesTheSharedMaterialAlone) {
    material->SetColor("_Color", Color::White());
    material->SetColor("_EmissionColor", Color::Black());
    MeshRenderer* a = MakeRenderer("A");
    MeshRenderer* b = MakeRenderer("B");

    MaterialPropertyBlock block;
    block.SetColor("_Color", {1, 0, 0, 1});
    // Red now sits on A alone: B and the material itself must still read white, which shows the
    // block was not written through to the shared material.
    a->SetPropertyBlock(block);
    EXPECT_EQ(a->GetEffectiveColor(colorId), Color(1, 0, 0, 1));
    EXPECT_EQ(b->GetEffectiveColor(colorId), Color::White());
    EXPECT_EQ(material->GetColor(colorId), Color::White());
    // What the block does not set still comes from the material, live.
    material->SetColor(emissionId, {0, 0, 1, 1});
    EXPECT_EQ(a->GetEffectiveColor(emissionId), Color(0, 0, 1, 1));
    EXPECT_EQ(b->GetEffectiveColor(emissionId), Color(0, 0, 1, 1));

    // The renderer keeps a copy: changing the block afterwards needs another Set.
    block.SetColor(colorId, {0, 1, 0, 1});
    EXPECT_EQ(a->GetEffectiveColor(colorId), Color(1, 0, 0, 1));
    a->SetPropertyBlock(block);
    EXPECT_EQ(a->GetEffectiveColor(colorId), Color(0, 1, 0, 1));

    MaterialPropertyBlock readBack;
    a->GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetColor(colorId), Color(0, 1, 0, 1));
    // readBack still holds A's green from the call above. B has no block, so the read must empty
    // the target rather than leave the old values in it.
    b->GetPropertyBlock(readBack);
    EXPECT_TRUE(readBack.IsEmpty());

    // Textures override the same way, and an empty block clears the overrides.
    auto backdrop = std::make_shared<Texture>();
    block.SetTexture("_MainTex", backdrop);
    // The block still carries the green from before, so this set hands over a colour and a texture
    // together. B reads null because neither a block nor the material gives it a _MainTex.
    a->SetPropertyBlock(block);
    EXPECT_EQ(a->GetEffectiveTexture(mainTexId), backdrop);
    EXPECT_EQ(b->GetEffectiveTexture(mainTexId), nullptr);
    a->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(a->HasPropertyBlock());
    EXPECT_EQ(a->GetEffectiveColor(colorId), Color::White());
}

TEST_F(PropertyBlockTest, MaterialIndexAndMissingValues) {
    auto second = std::make_shared<Material>("Unlit");
    second->SetFloat("_Speed", 3.0f);
    MeshRenderer* r = MakeRenderer("R");
    // Slot 0 is the fixture's material, which has no _Speed, and slot 1 is this one with 3.0.
    // Index 7 has no material at all and must give null just like a missing property.
    r->sharedMaterials.push_back(second);
    const int speedId = ShaderProperty::ToId("_Speed");
    EXPECT_EQ(r->GetEffectiveProperty(speedId, 0), nullptr);
    ASSERT_NE(r->GetEffectiveProperty(speedId, 1), nullptr);
    EXPECT_FLOAT_EQ(r->GetEffectiveProperty(speedId, 1)->GetFloat(), 3.0f);
    EXPECT_EQ(r->GetEffectiveProperty(speedId, 7), nullptr);
    // A block value applies to every material slot of its renderer.
    MaterialPropertyBlock block;
    block.SetFloat(speedId, 1.0f);
    r->SetPropertyBlock(block);
    // The block beats the material's 3.0 in slot 1 and also supplies a value in slot 0, where the
    // lookup gave null before.
    EXPECT_FLOAT_EQ(r->GetEffectiveProperty(speedId, 1)->GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(r->GetEffectiveProperty(speedId, 0)->GetFloat(), 1.0f);
    // Missing values read as zero; rewriting a property with another type replaces it.
    EXPECT_EQ(block.GetColor("_Nothing"), Color::Clear());
    EXPECT_EQ(block.GetTexture("_Nothing"), nullptr);
    block.SetColor(speedId, Color::White());
    ASSERT_NE(block.Find(speedId), nullptr);
    EXPECT_EQ(block.Find(speedId)->type, ShaderPropertyType::Color);
    // The float entry became a colour in place: one id keeps one entry whatever its type.
    EXPECT_EQ(block.GetValues().size(), 1u);
}

TEST_F(PropertyBlockTest, RewritingExistingPropertiesAllocatesNothing) {
    MeshRenderer* r = MakeRenderer("R");
    auto texA = std::make_shared<Texture>();
    auto texB = std::make_shared<Texture>();
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::White());
    block.SetTexture("_MainTex", texA);
    block.SetFloat("_Speed", 1.0f);
    // This first round of writes, set and read creates the entries in the block, in the renderer's
    // copy and in readBack. It has to come before the counter starts, because the loop measures
    // rewriting only.
    r->SetPropertyBlock(block);
    MaterialPropertyBlock readBack;
    r->GetPropertyBlock(readBack);

    {
        testing_support::CountAllocations counter;
        for (int frame = 0; frame < 100; ++frame) {
            const float t = static_cast<float>(frame) / 100.0f;
            block.SetColor("_Color", {t, 1 - t, 0, 1});
            block.SetColor(colorId, {t, t, t, 1});
            // Even frames take texB and odd ones texA, so the texture really changes from frame to
            // frame instead of being set to itself.
            block.SetTexture("_MainTex", frame % 2 ? texA : texB);
            block.SetFloat("_Speed", t);
            r->SetPropertyBlock(block);
            r->GetPropertyBlock(readBack);
        }
        EXPECT_EQ(counter.Stop(), 0);
    }
    // The last frame is 99, so t is 99 / 100 = 0.99. This shows that the writes inside the counted
    // loop did reach the renderer.
    EXPECT_FLOAT_EQ(r->GetEffectiveColor(colorId).r, 0.99f);

    // The counter does see allocations: a new property needs a new slot.
    testing_support::CountAllocations counter;
    MaterialPropertyBlock fresh;
    fresh.SetColor(colorId, Color::White());
    // Without this check a counter stuck at 0 would let the loop above pass.
    EXPECT_GT(counter.Stop(), 0);
}
