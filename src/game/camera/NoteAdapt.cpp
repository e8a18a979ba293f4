/*
 * Remembers the sprite's size on waking, and in OnInit scales the height from it by the camera
 * factor.
 */
#include "game/camera/NoteAdapt.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/Tools.h"
#include "game/flow/GlobalGameData.h"

namespace CarGame {

void NoteAdapt::Awake() {
    _sR = GetGameObject().GetComponent<engine::SpriteRenderer>();
    if (_sR == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "NoteAdapt: 物体上没有精灵 " + GetGameObject().GetName());
        return;
    }
    _size = _sR->size;
}

void NoteAdapt::OnInit() {
    if (_sR == nullptr) return;
    // A height of 2 at factor 1.25 becomes 2.5; the width stays.
    _sR->size = engine::Vector2(_size.x, _size.y * GlobalGameData::CameraFactor);
}

}  // namespace CarGame
