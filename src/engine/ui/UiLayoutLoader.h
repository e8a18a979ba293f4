// Builds UI templates from JSON layout files, so panels are data: each object has a
// name, an active flag, an engine layer by name, a Transform scale and position, its
// components with their fields, and its children. The result is a Prefab that the asset
// loader can serve by address and Scene::Instantiate can build any number of times.
//
//   { "name": "Panel", "active": true, "layer": "UI", "scale": [1, 1],
//     "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
//                       "sizeDelta": [0, 0] },
//                     { "type": "Image", "sprite": "panel_bg", "color": "#FFFFFFCC" } ],
//     "children": [ ... ] }
//
// Every object gets a RectTransform (default fields unless listed). Fields are the
// components' member names, except an Image's type, written "imageType". Component types:
// RectTransform, Canvas, CanvasScaler, CanvasGroup, Image, RawImage, Text, Button,
// EventTrigger, Toggle, ToggleGroup, Slider, InputField, LayoutElement,
// HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup, ContentSizeFitter,
// RectMask2D, ScrollRect, ScrollList, and whatever the caller adds through
// Options::extraComponents. Unknown types, unknown fields, wrongly typed values, broken
// JSON and nesting beyond the caps give an error naming the file, the object path and
// the field; nothing is built then.
//
// Paddings are objects of edges ({"left": 10, "top": 640}, missing edges 0). Fields that
// name another object of the layout (a toggle's "graphic" and "group", a slider's
// "fillRect" and "handleRect", an input field's "textComponent" and "placeholder", a
// scroll rect's "content" and "viewport") take a path from the object: child names
// joined by '/', ".." for the parent, a leading '/' for the layout's root. A path must
// reach an object that carries what the field needs (a graphic, a Text, a ToggleGroup);
// the references are wired after the whole template is built. A toggle's isOn, a
// slider's value and an input field's text are set without notifying.
// Sprites and textures are looked up by name once, at load; a name that finds nothing
// leaves the field empty and adds a warning. Layer names are looked up when the template
// is built (the game names its layers at start-up); an unknown one logs and keeps layer 0.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class GameObject;

class UiLayoutLoader {
public:
    static constexpr int kMaxJsonDepth = 96;
    static constexpr int kMaxObjectDepth = 32;
    static constexpr size_t kMaxFileBytes = size_t{8} << 20;

    using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string& name)>;
    using TextureResolver = std::function<std::shared_ptr<Texture>(const std::string& name)>;
    // Reads the fields of a component type the loader does not know (the "type" key
    // removed). Returns an error text, or empty and sets build to the step that adds
    // the configured component to an object.
    using ComponentReader =
        std::function<std::string(const nlohmann::json& fields, std::function<void(GameObject&)>& build)>;

    struct Options {
        SpriteResolver sprites;
        TextureResolver textures;
        std::map<std::string, ComponentReader, std::less<>> extraComponents;
    };

    struct Result {
        Prefab prefab;                      // valid only when Ok()
        std::string error;                  // empty on success
        std::vector<std::string> warnings;  // names that resolved to nothing
        bool Ok() const { return error.empty(); }
    };

    // sourceName names the text in messages (a file name or an address).
    static Result LoadFromText(std::string_view text, const Options& options,
                               std::string_view sourceName = "layout");
    static Result LoadFromFile(const std::string& path, const Options& options);
};

}  // namespace engine
