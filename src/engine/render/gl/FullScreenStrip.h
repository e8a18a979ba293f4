// The vertex shader of a pass over the whole viewport: a strip of two triangles made from
// the vertex number alone (draw 4 vertices, no buffers), with uv running 0 to 1 across it.
#pragma once

namespace engine {

inline constexpr const char* kFullScreenStripVertexShader = R"(
out vec2 vUv;
void main() {
    vUv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace engine
