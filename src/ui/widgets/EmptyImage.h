// An invisible hit area: an image that draws nothing (an empty mesh, and rebuild
// requests are ignored) yet takes pointer events over its whole rectangle.
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/UiLayoutLoader.h"
#include "ui/widgets/UIVertexHelper.h"

namespace CarGame {

class EmptyImage : public engine::Image {
public:
    // Fully transparent as well, so nothing shows whatever draws it.
    EmptyImage() { color = engine::Color{1.0f, 1.0f, 1.0f, 0.0f}; }

    // Always empty.
    bool OnPopulateMesh(UIVertexHelper& vh) override {
        vh.Clear();
        return true;
    }
    // Nothing to rebuild: the mesh never changes.
    void SetVerticesDirty() {}
    void SetMaterialDirty() {}

    // Reads the hit area from a layout ("EmptyImage": "raycastTarget").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
