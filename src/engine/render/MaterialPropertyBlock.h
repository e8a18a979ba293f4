// Per-renderer property overrides: values set here win over the renderer's shared
// materials for that one renderer. Fill a block, then Renderer::SetPropertyBlock copies
// it in; blocks kept across frames and rewritten in place allocate nothing.
#pragma once

#include "engine/render/ShaderPropertySheet.h"

namespace engine {

class MaterialPropertyBlock : public ShaderPropertySheet {};

}  // namespace engine
