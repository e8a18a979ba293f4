/*
 * Finds a canvas's place in its hierarchy by walking up the transforms, then answers root, sorting
 * and scale questions from that walk. Nothing is cached, so a reparented canvas is seen correctly
 * on the next query.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {

namespace {
// Starts at the parent because FindCanvasOf also checks the object it is given; from the canvas's
// own object it would find the same canvas, and GetRootCanvas would loop forever.
const Canvas* CanvasAbove(const Canvas& canvas) {
    const Transform* parent = canvas.GetTransform().GetParent();
    return parent ? Canvas::FindCanvasOf(parent->GetGameObject()) : nullptr;
}
}  // namespace

const Canvas* Canvas::FindCanvasOf(const GameObject& object) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent())
        if (const auto* c = t->GetGameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    return CanvasAbove(*this) == nullptr;
}

const Canvas* Canvas::GetRootCanvas() const {
    const Canvas* c = this;
    while (const Canvas* above = CanvasAbove(*c)) c = above;
    return c;
}

const Canvas* Canvas::GetSortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* above = CanvasAbove(*c);
        if (above == nullptr) break;
        c = above;
    }
    return c;
}

float Canvas::GetScaleFactor() const {
    const Canvas* root = GetRootCanvas();
    const auto* scaler = root->GetGameObject().GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->IsEnabled()) return 1.0f;
    return scaler->GetScaleFactor();
}

}  // namespace engine
