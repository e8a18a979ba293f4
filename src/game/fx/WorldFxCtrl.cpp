/*
 * Shows the road's effects in answer to touched props, game events and the state of the car.
 * Bursts are pooled: Awake fills the pools, and OnPropTouched reaches the enabled controller
 * through s_Current, where Touched picks the effect and PlayBurst takes a copy by name. The light
 * pad, the shield and the speed lines are built once and kept. Event handlers only set timers for
 * the pad and the lines; LateUpdate runs those timers down and then lets FollowCar place and show
 * the pad and the shield. The shield has no event of its own and is worked out from the car each
 * frame.
 */
#include "game/fx/WorldFxCtrl.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/Tools.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/fx/FxLooks.h"
#include "game/props/FxEntity.h"
#include "game/props/PropDoorEntity.h"
#include "game/props/PropEntity.h"
#include "game/props/PropTemplates.h"

namespace CarGame {

namespace {

using NoteType = GlobalEnum::NoteType;
using Shape = engine::ParticleSystemShapeType;

// Infinity stays infinity when frame time is subtracted and wins against any other length in
// std::max, so lines started with it run until SetStreaks(0).
constexpr float kUntilEnded = std::numeric_limits<float>::infinity();
// Where the number of a door stands above the door's foot, when the door has no text.
constexpr float kDoorNumberHeight = 1.2f;
// Where the shield stands above the car's origin when the car has no m_FxReviveAnimator to mark
// the place.
const engine::Vector3 kShieldFallbackOffset{0.0f, 0.4f, 0.0f};
// Holds the pad just off the surface it lies on, so the two do not flicker by competing for the
// same depth.
const engine::Vector3 kPadLift{0.0f, 0.01f, 0.0f};
// Bursts where the car meets a prop show at the car's body, above the road.
constexpr float kBodyLift = 0.45f;

// The name is looked up once and the id kept, since FollowCar needs it in each frame of a flash.
int ColorId() {
    static const int id = engine::ShaderProperty::ToId("_Color");
    return id;
}

// Moves each channel the given part of its way to 1: a red of 0.2 with towardWhite 0.25 becomes
// 0.2 + 0.8 * 0.25 = 0.4. The alpha of c is ignored and replaced by the one passed.
engine::Color Brighter(const engine::Color& c, float towardWhite, float alpha) {
    return {c.r + (1.0f - c.r) * towardWhite, c.g + (1.0f - c.g) * towardWhite,
            c.b + (1.0f - c.b) * towardWhite, alpha};
}

// Everything comes from bursts at time 0, with no rate, so the longest lifetime, 0.7 seconds for
// the stars, sets how long the effect shows. The flash is a single particle with no speed and no
// radius: it stays at the centre and grows from 1.2 to 1.2 * 2.4 = 2.88 while it fades.
engine::Prefab CupBurst() {
    // A star burst: white-gold rays shooting out, star twinkles that hang and a flash.
    return FxLooks::OneShot("CupFx",
                            {{.name = "Rays",
                              .color = {1.0f, 0.92f, 0.55f, 1.0f},
                              .burst = 20,
                              .lifetime = {0.3f, 0.45f},
                              .speed = {5.0f, 8.0f},
                              .size = {0.07f, 0.11f},
                              .drag = 4.0f,
                              .radius = 0.1f,
                              .colorEnd = {1.0f, 0.8f, 0.4f, 0.0f},
                              .stretched = true,
                              .lengthScale = 0.05f,
                              .seed = 51},
                             {.name = "Stars",
                              .sprite = FxSprite::Star,
                              .color = {1.0f, 1.0f, 0.9f, 1.0f},
                              .burst = 8,
                              .lifetime = {0.45f, 0.7f},
                              .speed = {1.5f, 3.0f},
                              .size = {0.35f, 0.55f},
                              .gravity = -0.1f,
                              .drag = 3.0f,
                              .radius = 0.2f,
                              .colorEnd = {1.0f, 0.85f, 0.4f, 0.0f},
                              .sizeEnd = 0.4f,
                              .seed = 52},
                             {.name = "Flash",
                              .sprite = FxSprite::Star,
                              .color = {1.0f, 0.95f, 0.7f, 1.0f},
                              .burst = 1,
                              .lifetime = 0.3f,
                              .speed = 0.0f,
                              .size = 1.2f,
                              .radius = 0.0f,
                              .sizeEnd = 2.4f,
                              .seed = 53}},
                            kBodyLift);
}

engine::Prefab KeyGlow() {
    const engine::Color key = PropTemplates::ColorOf(static_cast<int>(NoteType::Keys));
    // A warm glow that swells and fades, with motes rising out of it.
    return FxLooks::OneShot("KeyFx",
                            {{.name = "Glow",
                              .color = Brighter(key, 0.3f, 0.9f),
                              .burst = 1,
                              .lifetime = 0.45f,
                              .speed = 0.0f,
                              .size = 0.9f,
                              .radius = 0.0f,
                              .sizeEnd = 2.6f,
                              .seed = 61},
                             {.name = "Ring",
                              .sprite = FxSprite::Ring,
                              .color = Brighter(key, 0.5f, 0.9f),
                              .burst = 1,
                              .lifetime = 0.35f,
                              .speed = 0.0f,
                              .size = 0.6f,
                              .radius = 0.0f,
                              .sizeEnd = 3.2f,
                              .seed = 62},
                             {.name = "Motes",
                              .color = Brighter(key, 0.4f, 1.0f),
                              .burst = 12,
                              .lifetime = {0.4f, 0.7f},
                              .speed = {0.5f, 1.5f},
                              .size = {0.08f, 0.14f},
                              .gravity = -0.25f,
                              .drag = 1.5f,
                              .radius = 0.35f,
                              .seed = 63}},
                            kBodyLift);
}

// The pieces leave a cone that opens along its +z. The turn of -60 about x tips that axis up and
// -90 about y points it along -x, so the middle of the cone runs about 0.87 up for every 0.5 back.
// The angle of 55 spreads the pieces widely around that line. Sparks and flash keep the default
// sphere, for which the root's turn makes no difference.
engine::Prefab ObstaclePieces() {
    const engine::Color red = PropTemplates::ColorOf(static_cast<int>(NoteType::RedObstacles));
    // The obstacle flies apart: red chunks thrown up and back with the road, hot sparks
    // and a short red flash.
    return FxLooks::OneShot("ObstacleFx",
                            {{.name = "Pieces",
                              .blend = FxBlend::Matter,
                              .sprite = FxSprite::Square,
                              .color = red,
                              .burst = 18,
                              .lifetime = {0.55f, 0.85f},
                              .speed = {3.0f, 6.0f},
                              .size = {0.06f, 0.14f},
                              .gravity = 1.6f,
                              .shape = Shape::Cone,
                              .angle = 55.0f,
                              .radius = 0.35f,
                              .euler = {-60.0f, -90.0f, 0.0f},
                              .colorEnd = {0.6f, 0.6f, 0.6f, 0.0f},
                              .sizeEnd = 0.6f,
                              .seed = 71},
                             {.name = "Sparks",
                              .color = {1.0f, 0.45f, 0.25f, 1.0f},
                              .burst = 14,
                              .lifetime = {0.25f, 0.45f},
                              .speed = {4.0f, 7.0f},
                              .size = {0.05f, 0.09f},
                              .gravity = 0.8f,
                              .drag = 2.0f,
                              .radius = 0.25f,
                              .colorEnd = {1.0f, 0.2f, 0.1f, 0.0f},
                              .stretched = true,
                              .lengthScale = 0.04f,
                              .seed = 72},
                             {.name = "Flash",
                              .color = {1.0f, 0.25f, 0.15f, 0.9f},
                              .burst = 1,
                              .lifetime = 0.22f,
                              .speed = 0.0f,
                              .size = 1.3f,
                              .radius = 0.0f,
                              .sizeEnd = 2.2f,
                              .seed = 73}},
                            kBodyLift);
}

// The pieces must stay the first look, because the tint passed to PlayBurst reaches only the
// root's system; sparks and ring keep their white. The turn about y sets the box's 1.2 across the
// road and its 0.1 along it, so the pieces start in the plane of the door. No lift is given,
// unlike the other bursts, since Touched already passes the height of the number.
engine::Prefab DoorBurst() {
    // The door's number flies apart in the door's colour (the root's pieces are tinted
    // per door), with white sparks and a ring.
    return FxLooks::OneShot("DoorFx", {{.name = "Pieces",
                                        .blend = FxBlend::Matter,
                                        .sprite = FxSprite::Square,
                                        .color = engine::Color::White(),
                                        .burst = 20,
                                        .lifetime = {0.45f, 0.7f},
                                        .speed = {1.5f, 3.5f},
                                        .size = {0.06f, 0.12f},
                                        .gravity = 0.9f,
                                        .drag = 1.0f,
                                        .shape = Shape::Box,
                                        .box = {1.2f, 0.5f, 0.1f},
                                        .euler = {0.0f, -90.0f, 0.0f},
                                        .colorEnd = {1.0f, 1.0f, 1.0f, 0.0f},
                                        .sizeEnd = 0.5f,
                                        .seed = 81},
                                       {.name = "Sparks",
                                        .color = {1.0f, 1.0f, 1.0f, 1.0f},
                                        .burst = 12,
                                        .lifetime = {0.25f, 0.4f},
                                        .speed = {4.0f, 7.0f},
                                        .size = {0.05f, 0.08f},
                                        .drag = 3.0f,
                                        .radius = 0.4f,
                                        .stretched = true,
                                        .lengthScale = 0.04f,
                                        .seed = 82},
                                       {.name = "Ring",
                                        .sprite = FxSprite::Ring,
                                        .color = {1.0f, 1.0f, 1.0f, 0.7f},
                                        .burst = 1,
                                        .lifetime = 0.3f,
                                        .speed = 0.0f,
                                        .size = 0.8f,
                                        .radius = 0.0f,
                                        .sizeEnd = 2.2f,
                                        .seed = 83}});
}

// The shield: a pale bubble that breathes, rings pulsing out of it and sparkles on it,
// all following the car (simulated in the shield's own space).
void BuildShield(engine::GameObject& shield) {
    // Lifetime and loop length are both 0.5, so each bubble is followed by the next as it ends. It
    // grows from 1.6 to about 1.73 while its alpha falls from 0.22 to 0.22 * 0.7 = 0.154, and that
    // repeated step is the breathing.
    const engine::Color blue{0.45f, 0.8f, 1.0f, 1.0f};
    FxLooks::AddSystem(shield, {.name = "Bubble",
                                .color = {blue.r, blue.g, blue.b, 0.22f},
                                .burst = 1,
                                .duration = 0.5f,
                                .loop = true,
                                .lifetime = 0.5f,
                                .speed = 0.0f,
                                .size = 1.6f,
                                .radius = 0.0f,
                                .colorEnd = {1.0f, 1.0f, 1.0f, 0.7f},
                                .sizeEnd = 1.08f,
                                .world = false,
                                .seed = 91});
    // Four rings a second that live half a second each leave about two on screen from the rate,
    // besides the one that the burst adds at the start of each loop. Each widens from 1.3 to 1.82.
    auto* rings = shield.GetScene().CreateGameObject("Rings", &shield.GetTransform());
    FxLooks::AddSystem(*rings, {.name = "Rings",
                                .sprite = FxSprite::Ring,
                                .color = {blue.r, blue.g, blue.b, 0.8f},
                                .burst = 1,
                                .rate = 4.0f,
                                .duration = 1.0f,
                                .loop = true,
                                .lifetime = 0.5f,
                                .speed = 0.0f,
                                .size = 1.3f,
                                .radius = 0.0f,
                                .sizeEnd = 1.4f,
                                .world = false,
                                .seed = 92});
    // These have a rate and no burst, so they build up over the first moments. With 14 a second
    // and at most 0.5 seconds of life, about 7 can be alive, and Capacity allows 8.
    auto* sparkles = shield.GetScene().CreateGameObject("Sparkles", &shield.GetTransform());
    FxLooks::AddSystem(*sparkles, {.name = "Sparkles",
                                   .sprite = FxSprite::Star,
                                   .color = {0.8f, 0.95f, 1.0f, 1.0f},
                                   .rate = 14.0f,
                                   .duration = 1.0f,
                                   .loop = true,
                                   .lifetime = {0.3f, 0.5f},
                                   .speed = {0.1f, 0.3f},
                                   .size = {0.1f, 0.16f},
                                   .radius = 0.7f,
                                   .sizeEnd = 0.2f,
                                   .world = false,
                                   .seed = 93});
}

// Speed lines: thin streaks racing back along one side of the road.
engine::ParticleSystem* BuildStreaks(engine::GameObject& parent, const char* name, float z, uint32_t seed) {
    // Position and turn are set in world space after parenting, so the lines stand at x = 10
    // whatever the parent's own place is at that time. The turn lays the box's 18 along the road,
    // with 0.6 across it and 0.8 in height. A streak covers between 28 * 0.3 = 8.4 and 38 * 0.45 =
    // 17.1 units before it dies.
    engine::GameObject* go = parent.GetScene().CreateGameObject(name, &parent.GetTransform());
    go->GetTransform().SetPosition({10.0f, 0.45f, z});
    go->GetTransform().SetEulerAngles({0.0f, -90.0f, 0.0f});  // along -x, toward the car
    return FxLooks::AddSystem(*go, {.name = name,
                                    .color = {0.75f, 0.9f, 1.0f, 0.9f},
                                    .rate = 45.0f,
                                    .duration = 1.0f,
                                    .loop = true,
                                    .lifetime = {0.3f, 0.45f},
                                    .speed = {28.0f, 38.0f},
                                    .size = {0.04f, 0.07f},
                                    .shape = Shape::Box,
                                    .box = {0.6f, 0.8f, 18.0f},
                                    .stretched = true,
                                    .lengthScale = 0.06f,
                                    .seed = seed});
}

}  // namespace

// A template that is already valid is kept, so only the unset ones get the built-in effect. The
// templates must be complete before the pools are made from them. PlayBurst later finds a pool by
// the template's name, so the four names have to differ.
void WorldFxCtrl::Awake() {
    if (!m_CupFx.IsValid()) m_CupFx = CupBurst();
    if (!m_KeyFx.IsValid()) m_KeyFx = KeyGlow();
    if (!m_ObstacleFx.IsValid()) m_ObstacleFx = ObstaclePieces();
    if (!m_DoorFx.IsValid()) m_DoorFx = DoorBurst();
    // Without a pool manager no pools are made; the kept effects below still work, and PlayBurst
    // finds no object and gives up.
    if (ObjectPoolMgr* pools = ObjectPoolMgr::Instance()) {
        pools->CreatePool(m_CupFx, kCupFxPoolSize);
        pools->CreatePool(m_KeyFx, kKeyFxPoolSize);
        pools->CreatePool(m_ObstacleFx, kObstacleFxPoolSize);
        pools->CreatePool(m_DoorFx, kDoorFxPoolSize);
    }
    BuildKeptEffects();
}

// Creates the effects that exist once and are switched on and off instead of being pooled. Pad and
// shield start inactive and FollowCar shows them. The speed lines stay active but silent, as their
// systems do not play by themselves, until SetStreaks starts them.
void WorldFxCtrl::BuildKeptEffects() {
    engine::Scene& scene = GetScene();
    m_LightPad = scene.CreateGameObject("LightPadFlash", &GetTransform());
    // A starting shape only; FollowCar swaps in the mesh of the car's own m_LightFx when the car
    // has one.
    m_LightPad->AddComponent<engine::MeshFilter>()->sharedMesh = engine::MeshPrimitives::Quad(1.6f, 0.9f);
    m_PadRenderer = m_LightPad->AddComponent<engine::MeshRenderer>();
    // The pad has its own material, and its changing colour goes through m_PadBlock, so fading it
    // never edits a material.
    auto padMaterial = std::make_shared<engine::Material>("Additive", "LightPadFlash");
    padMaterial->renderQueue = engine::Material::kTransparentQueue;
    padMaterial->SetTexture("_MainTex", FxLooks::SpriteTexture(FxSprite::Pad));
    m_PadRenderer->SetSharedMaterial(std::move(padMaterial));
    // Clear at first, so the pad shows nothing before FollowCar has written a real colour.
    m_PadBlock.SetColor(ColorId(), engine::Color::Clear());
    m_PadRenderer->SetPropertyBlock(m_PadBlock);
    m_LightPad->SetActive(false);

    m_Shield = scene.CreateGameObject("ShieldFx", &GetTransform());
    BuildShield(*m_Shield);
    m_Shield->SetActive(false);

    // One system on each side of z = 0; the different seeds keep the two sides from showing the
    // same pattern.
    m_Streaks[0] = BuildStreaks(GetGameObject(), "SpeedLinesL", kStreakSideZ, 101);
    m_Streaks[1] = BuildStreaks(GetGameObject(), "SpeedLinesR", -kStreakSideZ, 102);
}

// Makes this the controller that OnPropTouched reaches and subscribes to the six events. OnDisable
// must remove exactly the same pairs of object and method; a handler added here without its twin
// there would still be called while the controller is off, and added a second time when it comes
// back.
void WorldFxCtrl::OnEnable() {
    s_Current = this;
    EventManager::OnCommonNoteNotify.AddEventHandler(
        Action<engine::Vector3>::Bind(this, &WorldFxCtrl::OnCommonNoteNotify));
    EventManager::OnCarUiSpeedUpNotify.AddEventHandler(
        Action<>::Bind(this, &WorldFxCtrl::OnCarUiSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.AddEventHandler(
        Action<float>::Bind(this, &WorldFxCtrl::OnCarSpeedUpEndNotify));
    EventManager::OnDoorChangeCarSpeedUpNotify.AddEventHandler(
        Action<>::Bind(this, &WorldFxCtrl::OnDoorChangeCarSpeedUpNotify));
    EventManager::OnGameFail.AddEventHandler(Action<>::Bind(this, &WorldFxCtrl::OnGameFail));
    EventManager::OnClearGameNotify.AddEventHandler(Action<>::Bind(this, &WorldFxCtrl::OnClearGameNotify));
}

void WorldFxCtrl::OnDisable() {
    // Cleared only if it still points here: when another controller was enabled before this one
    // went off, that one has to stay reachable.
    if (s_Current == this) s_Current = nullptr;
    EventManager::OnCommonNoteNotify.RemoveEventHandler(
        Action<engine::Vector3>::Bind(this, &WorldFxCtrl::OnCommonNoteNotify));
    EventManager::OnCarUiSpeedUpNotify.RemoveEventHandler(
        Action<>::Bind(this, &WorldFxCtrl::OnCarUiSpeedUpNotify));
    EventManager::OnCarSpeedUpEndNotify.RemoveEventHandler(
        Action<float>::Bind(this, &WorldFxCtrl::OnCarSpeedUpEndNotify));
    EventManager::OnDoorChangeCarSpeedUpNotify.RemoveEventHandler(
        Action<>::Bind(this, &WorldFxCtrl::OnDoorChangeCarSpeedUpNotify));
    EventManager::OnGameFail.RemoveEventHandler(Action<>::Bind(this, &WorldFxCtrl::OnGameFail));
    EventManager::OnClearGameNotify.RemoveEventHandler(Action<>::Bind(this, &WorldFxCtrl::OnClearGameNotify));
}

// --- Bursts ---

void WorldFxCtrl::OnPropTouched(const PropEntity& prop) {
    // With no controller enabled the touch simply shows nothing.
    if (s_Current != nullptr) s_Current->Touched(prop);
}

// Picks the burst by the prop's type. The eight types grouped below share the door burst and
// differ only in tint; a type that is not listed shows no burst.
void WorldFxCtrl::Touched(const PropEntity& prop) {
    const engine::Vector3 at = prop.GetTransform().GetPosition();
    switch (prop.NoteType()) {
        case NoteType::Cup:
            PlayBurst(m_CupFx.name, at);
            break;
        case NoteType::Keys:
            PlayBurst(m_KeyFx.name, at);
            break;
        case NoteType::RedObstacles:
            PlayBurst(m_ObstacleFx.name, at);
            break;
        case NoteType::SpeedUp:
        case NoteType::SlowDown:
        case NoteType::SpeedUpMultiply:
        case NoteType::SlowDownDivide:
        case NoteType::OneChangeCar:
        case NoteType::OneChangeCarColor:
        case NoteType::TwoChangeCar:
        case NoteType::TwoChangeCarColor: {
            // The burst stands where the door's number (or picture) is.
            engine::Vector3 number =
                at + engine::Vector3{0.0f, kDoorNumberHeight * prop.GetTransform().GetLocalScale().y, 0.0f};
            // The height above is only a fallback: a door scaled to 1.5 gets 1.2 * 1.5 = 1.8. A
            // prop that is a PropDoorEntity with a text uses the text's real position instead; for
            // any other prop the cast gives null and the fallback stands.
            if (const auto* door = dynamic_cast<const PropDoorEntity*>(&prop);
                door != nullptr && door->m_Text != nullptr)
                number = door->m_Text->GetTransform().GetPosition();
            // A quarter of the way to white and fully opaque, whatever the alpha of the prop's
            // colour.
            const engine::Color tint = Brighter(prop.m_Color, 0.25f, 1.0f);
            PlayBurst(m_DoorFx.name, number, &tint);
            break;
        }
        default:
            break;
    }
}

// Takes a ready object from the pool called objName and lets its FxEntity start it at pos. A null
// color means the effect keeps the colours of its looks; otherwise the FxEntity gets the tint as
// well.
void WorldFxCtrl::PlayBurst(std::string_view objName, const engine::Vector3& pos,
                            const engine::Color* color) {
    // A missing manager and a pool with nothing to give both end as null here, and the burst is
    // skipped without holding up the run.
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    engine::GameObject* fx = pools != nullptr ? pools->GetObjectFromPool(objName) : nullptr;
    if (fx == nullptr) {
        // During a run: a fixed line and the pool's name, once a level, touching no heap.
        if (!m_PoolDryLogged) Tools::Debug(GlobalEnum::DebugColor::Red, "缓存的预制体不够: ", objName);
        // One flag serves all four pools: after the first pool to run dry is logged, the others
        // stay quiet until OnClearGameNotify resets it.
        m_PoolDryLogged = true;
        return;
    }
    FxEntity* entity = fx->GetComponent<FxEntity>();
    if (entity == nullptr) return;
    if (color != nullptr)
        entity->OnInit(pos, *color);
    else
        entity->OnInit(pos);
}

// --- Light pad, shield, speed lines ---

void WorldFxCtrl::OnCommonNoteNotify(engine::Vector3 pos) {
    (void)pos;
    // Full brightness, which LateUpdate takes down to 0 over kPadFlashSeconds. A note that comes
    // during the fade starts it again from the top. The note's position is not needed, because the
    // pad is placed at the car.
    m_PadFlash = 1.0f;
}

void WorldFxCtrl::OnCarUiSpeedUpNotify() {
    // The length of the speed-up is not known here, so the lines run until an event ends them: the
    // end of the speed-up, a fail or a clear.
    SetStreaks(kUntilEnded);
}

void WorldFxCtrl::OnCarSpeedUpEndNotify(float t) {
    (void)t;
    SetStreaks(0.0f);
}

void WorldFxCtrl::OnDoorChangeCarSpeedUpNotify() {
    // A fixed time, which can lengthen lines already running but not cut them: during an
    // open-ended speed-up the remaining time stays infinite.
    SetStreaks(kDoorStreakSeconds);
}

void WorldFxCtrl::OnGameFail() {
    // Ends the timed effects at once. The shield needs nothing here, as FollowCar hides it when no
    // hearts are left.
    SetStreaks(0.0f);
    m_PadFlash = 0.0f;
}

void WorldFxCtrl::OnClearGameNotify() {
    SetStreaks(0.0f);
    m_PadFlash = 0.0f;
    // Lets the next level report a dry pool again.
    m_PoolDryLogged = false;
}

void WorldFxCtrl::SetStreaks(float seconds) {
    m_StreakTime = seconds > 0.0f ? std::max(m_StreakTime, seconds) : 0.0f;
    const bool on = StreaksOn();
    // Play and Stop are called only when the state changes, so a second boost lengthens the lines
    // without starting them afresh.
    if (on == m_StreaksPlaying) return;
    m_StreaksPlaying = on;
    for (engine::ParticleSystem* ps : m_Streaks) {
        if (ps == nullptr) continue;
        if (on)
            ps->Play();
        else
            ps->Stop();  // the lines already out finish their run
    }
}

// Null when there is no game root, no car controller or no current car, so callers have to allow
// for that.
CarEntity* WorldFxCtrl::Car() {
    const GameRoot* root = GameRoot::Instance();
    return root != nullptr && root->m_CarCtrl != nullptr ? root->m_CarCtrl->m_CurCarEntify : nullptr;
}

// Brings the timers forward before FollowCar reads them, so the pad is drawn with this frame's
// brightness and goes off in the same frame in which its flash reaches 0.
void WorldFxCtrl::LateUpdate() {
    const float dt = GetScene().GetTime().GetDeltaTime();
    const GameRoot* root = GameRoot::Instance();
    // The lines' time runs only while the game has begun; before that the remaining seconds are
    // held. An open-ended time is not changed by the subtraction.
    if (StreaksOn() && root != nullptr && root->IsBeginGame) {
        m_StreakTime -= dt;
        // Reached in the frame in which the time runs out: the call sets the small negative rest
        // to 0 and stops both systems.
        if (!StreaksOn()) SetStreaks(0.0f);
    }
    // A linear fall from 1 that stops at 0; unlike the lines' time, it also goes on while the game
    // has not begun.
    m_PadFlash = std::max(0.0f, m_PadFlash - dt / kPadFlashSeconds);
    FollowCar(Car());
}

// Brings pad and shield in line with the car for this frame. A null car hides both, and each is
// switched only when its state really changes.
void WorldFxCtrl::FollowCar(CarEntity* car) {
    // The light pad: the car's own pad shape, lit in the note's colour and fading out.
    const bool padOn = car != nullptr && m_PadFlash > 0.0f;
    if (m_LightPad != nullptr && m_LightPad->ActiveSelf() != padOn) m_LightPad->SetActive(padOn);
    if (padOn) {
        engine::Transform& pad = m_LightPad->GetTransform();
        // A car with m_LightFx lends the pad its place, turn and mesh, so the flash covers the
        // car's own shape, whichever car is current.
        if (car->m_LightFx != nullptr) {
            const engine::Transform& shape = car->m_LightFx->GetTransform();
            pad.SetPosition(shape.GetPosition() + kPadLift);
            pad.SetRotation(shape.GetRotation());
            // The mesh is replaced only when it differs, which is normally just after the car has
            // changed.
            if (const auto* filter = car->m_LightFx->GetComponent<engine::MeshFilter>())
                if (auto* mine = m_LightPad->GetComponent<engine::MeshFilter>();
                    mine->sharedMesh != filter->sharedMesh)
                    mine->sharedMesh = filter->sharedMesh;
        } else {
            pad.SetPosition(car->GetTransform().GetPosition() + kPadLift);
            // The quad is made upright, so a quarter turn about x lays it flat on the road.
            pad.SetEulerAngles({90.0f, 0.0f, 0.0f});
        }
        const engine::Color note = PropTemplates::ColorOf(static_cast<int>(NoteType::CommonNote));
        // Eased out: bright at once, then quickly dimmer.
        const float a = m_PadFlash * m_PadFlash;
        // Only the alpha changes during the fade; the block carries it to the renderer when it is
        // set on the next line.
        m_PadBlock.SetColor(ColorId(), {note.r, note.g, note.b, a});
        m_PadRenderer->SetPropertyBlock(m_PadBlock);
        // Grows the pad by up to a quarter as it fades: at a flash of 1 the scale is 1, and at 0.5
        // it is 1.125 with an alpha of 0.25. The third axis, the quad's normal, keeps its size.
        pad.SetLocalScale({1.0f + 0.25f * (1.0f - m_PadFlash), 1.0f + 0.25f * (1.0f - m_PadFlash), 1.0f});
    }

    // The shield, while a hit protects the car (not once its hearts are gone).
    const bool shieldOn = car != nullptr && car->m_God && GameDataMgr::Instance()->HeartNum() > 0;
    if (m_Shield == nullptr) return;
    // m_ShieldShown remembers the last state, so the switching and the start below happen once per
    // change, not in every frame.
    if (shieldOn != m_ShieldShown) {
        m_ShieldShown = shieldOn;
        m_Shield->SetActive(shieldOn);
        // Switching the object on does not start the particles, since AddSystem turns playOnAwake
        // off, so the shield is started each time it appears.
        if (shieldOn)
            if (auto* ps = m_Shield->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    // A hidden shield is not moved; it gets its place in the same frame in which it is shown.
    if (!shieldOn) return;
    // The shield follows the object of the car's m_FxReviveAnimator if there is one, and otherwise
    // a point 0.4 above the car's origin.
    const engine::GameObject* anchor =
        car->m_FxReviveAnimator != nullptr ? &car->m_FxReviveAnimator->GetGameObject() : nullptr;
    m_Shield->GetTransform().SetPosition(anchor != nullptr
                                             ? anchor->GetTransform().GetPosition()
                                             : car->GetTransform().GetPosition() + kShieldFallbackOffset);
}

}  // namespace CarGame
