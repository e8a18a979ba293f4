// A disc or ring image (round buttons, progress rings) whose hit test matches its
// shape: a ring takes pointer events only between its rims, a disc anywhere inside.
//
// It is the image itself (the image field names this object's image) because the
// engine's renderer and hit test ask the graphic. The mesh is rebuilt every frame, so the
// hit test reads the rims of the shape as it stands.
#pragma once

#include <vector>

#include "engine/core/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiLayoutLoader.h"
#include "ui/widgets/UIVertexHelper.h"

namespace CarGame {

class CircleImage : public engine::Image {
public:
    // Share of the full circle that is drawn.
    float fillPercent = 1.0f;
    // True: a filled disc; false: a ring.
    bool fill = true;
    // Ring width; kept between 0 and half the rectangle's width every frame.
    float thickness = 5.0f;
    // Segments of the full circle.
    int segements = 30;
    engine::Image* image = nullptr;
    // The rim points of the last mesh, read by the hit test.
    std::vector<engine::Vector3> innerVertices;
    std::vector<engine::Vector3> outterVertices;

    // Rebuilds the disc or ring into vh and records its rims.
    bool OnPopulateMesh(UIVertexHelper& vh) override;
    bool IsRaycastLocationValid(engine::Vector2 screenPoint) const override;

    // Reads the image from a layout ("CircleImage": "color", "raycastTarget",
    // "fillPercent", "fill", "thickness", "segements").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void Update() override;

private:
    UIVertexHelper m_Mesh;  // the frame's rebuild, kept for its room
};

}  // namespace CarGame
