// A rounded-rectangle image (cards, badges) without a special sprite: three rectangles
// and four corner fans of TriangleNum triangles each.
#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/UiLayoutLoader.h"
#include "ui/widgets/UIVertexHelper.h"

namespace CarGame {

class SimpleRoundedImage : public engine::Image {
public:
    static constexpr int MaxTriangleNum = 20;
    static constexpr int MinTriangleNum = 1;

    // Corner radius; drawn no larger than half the width or height and no smaller than 0.
    float Radius = 10.0f;
    // Triangles per corner, drawn between MinTriangleNum and MaxTriangleNum.
    int TriangleNum = 6;

    // The radius the mesh uses for the current rectangle.
    float DrawnRadius() const;
    bool OnPopulateMesh(UIVertexHelper& vh) override;

    // Reads the image from a layout ("SimpleRoundedImage": "color", "raycastTarget",
    // "Radius", "TriangleNum").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
