// Stretches a sprite vertically by GlobalGameData::CameraFactor, so sprites laid out for
// the 1024 x 2048 design keep covering the same part of a taller or wider screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {
class SpriteRenderer;
}

namespace CarGame {

class NoteAdapt : public engine::Component {
public:
    // Sets the sprite's size from the size it had when created; repeat calls do not
    // compound.
    void OnInit();

    const engine::Vector2& GetOriginalSize() const { return _size; }

protected:
    void Awake() override;

private:
    engine::SpriteRenderer* _sR = nullptr;
    engine::Vector2 _size;
};

}  // namespace CarGame
