/*
 * Describes the car's four one-shot effects as data. Each builder hands FxLooks::OneShot a name, a
 * list of particle systems and a height, and gets back a template; nothing is spawned here and the
 * class keeps no state. The note and gold builders first ask PropTemplates for their prop's
 * colour, while the wreck and the smash use fixed colours. Assign runs all four builders and
 * stores the results in the controller, which then holds the only templates made by that call.
 */
#include "game/car/CarFxTemplates.h"

#include "foundation/GlobalEnum.h"
#include "game/car/CarCtrl.h"
#include "game/fx/FxLooks.h"
#include "game/props/PropTemplates.h"

namespace CarGame {

namespace {
using Shape = engine::ParticleSystemShapeType;
using Kind = GlobalEnum::NoteType;
// The car's effects are announced at its foot on the road; they show at its body.
constexpr float kBodyLift = 0.45f;
// The wreck starts lower than the other three effects, at 0.3 instead of 0.45, so its smoke and
// flames begin nearer the road.
constexpr float kWreckLift = 0.3f;
}  // namespace

// Three layers share one moment: sparks that fly out, and a flash and a ring that have no speed
// and no radius, so they stay at the centre and only change size. The longest life is 0.38, so the
// whole burst is over in well under half a second and quick runs of notes do not pile up for long.
engine::Prefab CarFxTemplates::NoteBurst() {
    // The colour is read once, while the template is built; a later change of the prop's colour
    // shows only after the template is built again.
    const engine::Color note = PropTemplates::ColorOf(static_cast<int>(Kind::CommonNote));
    // The flash mixes the note's colour with white, 60 to 40: a channel of 0 becomes 0.4, 0.5
    // becomes 0.7 and 1 stays 1. It therefore looks hotter than the sparks, keeps the note's hue
    // and cannot leave the 0 to 1 range as long as the note's colour is inside it.
    return FxLooks::OneShot(
        "CommonNoteFx",
        {{.name = "Sparks",
          .color = note,
          .burst = 14,
          .lifetime = {0.22f, 0.38f},
          .speed = {3.0f, 6.0f},
          .size = {0.07f, 0.12f},
          .drag = 5.0f,
          .radius = 0.15f,
          .stretched = true,
          .lengthScale = 0.05f,
          .seed = 11},
         {.name = "Flash",
          .color = {note.r * 0.6f + 0.4f, note.g * 0.6f + 0.4f, note.b * 0.6f + 0.4f, 0.9f},
          .burst = 1,
          .lifetime = 0.18f,
          .speed = 0.0f,
          .size = 0.4f,
          .radius = 0.0f,
          .sizeEnd = 1.2f,
          .seed = 12},
         {.name = "Ring",
          .sprite = FxSprite::Ring,
          .color = {note.r, note.g, note.b, 0.8f},
          .burst = 1,
          .lifetime = 0.22f,
          .speed = 0.0f,
          .size = 0.3f,
          .radius = 0.0f,
          .sizeEnd = 1.6f,
          .seed = 13}},
        kBodyLift);
}

// Only the sparks take the coin's colour from PropTemplates; the twinkles and the flash have their
// own fixed warm tones, so a new coin colour means changing those by hand. The turn of -90 degrees
// about x points the sparks' cone upwards, and their gravity then pulls them back.
engine::Prefab CarFxTemplates::GoldSparkle() {
    const engine::Color gold = PropTemplates::ColorOf(static_cast<int>(Kind::Gold));
    return FxLooks::OneShot("GoldFx",
                            {{.name = "Sparks",
                              .color = gold,
                              .burst = 16,
                              .lifetime = {0.3f, 0.5f},
                              .speed = {2.5f, 5.0f},
                              .size = {0.06f, 0.11f},
                              .gravity = 0.6f,
                              .drag = 3.0f,
                              .shape = Shape::Cone,
                              .angle = 50.0f,
                              .radius = 0.15f,
                              .euler = {-90.0f, 0.0f, 0.0f},
                              .stretched = true,
                              .lengthScale = 0.05f,
                              .seed = 21},
                             {.name = "Twinkles",
                              .sprite = FxSprite::Star,
                              .color = {1.0f, 0.97f, 0.8f, 1.0f},
                              .burst = 6,
                              .lifetime = {0.35f, 0.55f},
                              .speed = {0.6f, 1.4f},
                              .size = {0.25f, 0.4f},
                              .drag = 2.0f,
                              .radius = 0.35f,
                              .colorEnd = {1.0f, 0.9f, 0.5f, 0.0f},
                              .sizeEnd = 0.3f,
                              .seed = 22},
                             {.name = "Flash",
                              .color = {1.0f, 0.85f, 0.35f, 0.8f},
                              .burst = 1,
                              .lifetime = 0.2f,
                              .speed = 0.0f,
                              .size = 0.6f,
                              .radius = 0.0f,
                              .sizeEnd = 1.5f,
                              .seed = 23}},
                            kBodyLift);
}

// The only effect here that keeps emitting after its first burst. The smoke adds 8 a second for 3
// seconds to its first 10, about 34 in all, and the last of them can live 1.8 seconds, so the
// wreck needs up to 4.8 seconds before it is finished. The flames end sooner, at about 3.6. A
// longer duration or lifetime keeps the object out of its pool for just as long.
engine::Prefab CarFxTemplates::Wreck() {
    // Smoke and flames have negative gravity, so they drift up while the sparks and pieces fall.
    // Smoke and pieces use the Matter blend because they are dark: light added to the picture
    // could not show them.
    return FxLooks::OneShot("DieFx",
                            {{.name = "Smoke",
                              .blend = FxBlend::Matter,
                              .color = {0.42f, 0.42f, 0.46f, 0.6f},
                              .burst = 10,
                              .rate = 8.0f,
                              .duration = 3.0f,
                              .lifetime = {1.2f, 1.8f},
                              .speed = {0.4f, 1.0f},
                              .size = {0.5f, 0.8f},
                              .gravity = -0.06f,
                              .drag = 1.0f,
                              .radius = 0.35f,
                              .colorEnd = {1.4f, 1.4f, 1.4f, 0.0f},
                              .sizeEnd = 3.0f,
                              .seed = 31},
                             {.name = "Flash",
                              .color = {1.0f, 0.6f, 0.2f, 1.0f},
                              .burst = 1,
                              .lifetime = 0.3f,
                              .speed = 0.0f,
                              .size = 1.4f,
                              .radius = 0.0f,
                              .sizeEnd = 2.5f,
                              .seed = 32},
                             {.name = "Sparks",
                              .color = {1.0f, 0.7f, 0.25f, 1.0f},
                              .burst = 26,
                              .lifetime = {0.4f, 0.8f},
                              .speed = {4.0f, 8.0f},
                              .size = {0.05f, 0.09f},
                              .gravity = 1.0f,
                              .drag = 1.5f,
                              .shape = Shape::Cone,
                              .angle = 70.0f,
                              .radius = 0.2f,
                              .euler = {-90.0f, 0.0f, 0.0f},
                              .colorEnd = {1.0f, 0.3f, 0.1f, 0.0f},
                              .stretched = true,
                              .lengthScale = 0.03f,
                              .seed = 33},
                             {.name = "Pieces",
                              .blend = FxBlend::Matter,
                              .sprite = FxSprite::Square,
                              .color = {0.15f, 0.15f, 0.17f, 1.0f},
                              .burst = 12,
                              .lifetime = {0.8f, 1.2f},
                              .speed = {3.0f, 5.5f},
                              .size = {0.08f, 0.18f},
                              .gravity = 1.5f,
                              .shape = Shape::Cone,
                              .angle = 60.0f,
                              .radius = 0.3f,
                              .euler = {-90.0f, 0.0f, 0.0f},
                              .colorEnd = {1.0f, 1.0f, 1.0f, 0.0f},
                              .seed = 34},
                             {.name = "Flames",
                              .color = {1.0f, 0.55f, 0.15f, 0.9f},
                              .rate = 14.0f,
                              .duration = 3.0f,
                              .lifetime = {0.35f, 0.6f},
                              .speed = {0.3f, 0.8f},
                              .size = {0.25f, 0.4f},
                              .gravity = -0.12f,
                              .radius = 0.3f,
                              .colorEnd = {1.0f, 0.3f, 0.1f, 0.0f},
                              .sizeEnd = 0.3f,
                              .seed = 35}},
                            kWreckLift);
}

// The splinters are thrown up in a cone and pulled down by gravity, and they end at alpha 0, so
// they fade out instead of vanishing at full strength. All is over within 0.8 seconds, the longest
// splinter life.
engine::Prefab CarFxTemplates::Smash() {
    return FxLooks::OneShot("BoomFx",
                            {{.name = "Splinters",
                              .blend = FxBlend::Matter,
                              .sprite = FxSprite::Square,
                              .color = {0.95f, 0.95f, 1.0f, 1.0f},
                              .burst = 18,
                              .lifetime = {0.5f, 0.8f},
                              .speed = {3.0f, 6.0f},
                              .size = {0.08f, 0.16f},
                              .gravity = 1.2f,
                              .shape = Shape::Cone,
                              .angle = 55.0f,
                              .radius = 0.4f,
                              .euler = {-90.0f, 0.0f, 0.0f},
                              .colorEnd = {1.0f, 1.0f, 1.0f, 0.0f},
                              .seed = 41},
                             {.name = "Flash",
                              .color = {0.9f, 0.95f, 1.0f, 0.8f},
                              .burst = 1,
                              .lifetime = 0.2f,
                              .speed = 0.0f,
                              .size = 1.2f,
                              .radius = 0.0f,
                              .sizeEnd = 2.0f,
                              .seed = 42}},
                            kBodyLift);
}

// The controller's field names follow the effects' own names, not the builders': the wreck goes
// into m_DieFx and the smash into m_BoomFx. Each call builds new templates and overwrites what the
// fields held.
void CarFxTemplates::Assign(CarCtrl& ctrl) {
    ctrl.m_CommonNoteFx = NoteBurst();
    ctrl.m_GoldFx = GoldSparkle();
    ctrl.m_DieFx = Wreck();
    ctrl.m_BoomFx = Smash();
}

}  // namespace CarGame
