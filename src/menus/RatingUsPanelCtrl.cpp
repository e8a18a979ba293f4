/*
 * Draws the lit and unlit stars as in-memory textures and builds the reader that turns a layout's
 * JSON into a filled Ctrl. Reading has two stages: the reader first checks the JSON and gathers
 * the star paths, then hands back a build function that fills the object and asks for each star
 * button by path. OnBound adds the drawn stars where no picture has been set.
 */
#include "menus/RatingUsPanelCtrl.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/Tools.h"
#include "ui/framework/UICtrlLayout.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
constexpr const char* kStarListKey = "StarBtnList";

struct Rgba {
    uint8_t r, g, b, a;
};

// A five-pointed star filling a square picture of size pixels, transparent around it.
std::shared_ptr<engine::Sprite> DrawStar(const char* name, int size, Rgba colour) {
    constexpr int kPoints = 10;
    constexpr float kPi = 3.14159265358979f;
    float px[kPoints];
    float py[kPoints];
    const float centre = static_cast<float>(size) * 0.5f;
    for (int i = 0; i < kPoints; ++i) {
        // Even vertices are the tips, odd ones the notches between them, 36 degrees apart. For
        // size 120 the centre is 60, so tips lie 58.8 from it and notches 25.2; vertex 0, at -90
        // degrees, lands at (60, 1.2).
        const float radius = centre * (i % 2 == 0 ? 0.98f : 0.42f);
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / 5.0f;
        px[i] = centre + radius * std::cos(angle);
        py[i] = centre + radius * std::sin(angle);
    }
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = size;
    texture->height = size;
    // Zero in all four channels makes every pixel transparent, so the loop below writes only the
    // pixels inside the star.
    texture->pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The test point is the middle of the pixel, not its corner, which keeps the shape
            // centred in the picture.
            const float sx = static_cast<float>(x) + 0.5f;
            const float sy = static_cast<float>(y) + 0.5f;
            bool inside = false;
            // Even-odd test: each edge crossed to the right of the point flips inside. j trails i
            // and starts at the last vertex, so the closing edge from 9 to 0 counts too. The first
            // condition skips edges whose ends lie on the same side of the row, horizontal ones
            // included, so the division never has a zero divisor.
            for (int i = 0, j = kPoints - 1; i < kPoints; j = i++)
                if ((py[i] > sy) != (py[j] > sy) &&
                    sx < (px[j] - px[i]) * (sy - py[i]) / (py[j] - py[i]) + px[i])
                    inside = !inside;
            if (!inside) continue;
            // Rows follow each other with four bytes a pixel: at size 120, x 2 and y 1 start at
            // byte (120 + 2) * 4 = 488.
            uint8_t* p = &texture->pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + x) * 4];
            p[0] = colour.r;
            p[1] = colour.g;
            p[2] = colour.b;
            p[3] = colour.a;
        }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = std::move(texture);
    sprite->width = size;
    sprite->height = size;
    return sprite;
}
}  // namespace

std::shared_ptr<engine::Sprite> RatingUsPanelCtrl::LitStar() {
    // The local static is drawn at the first call and then shared, so later calls cost no drawing
    // and return the same sprite.
    static const std::shared_ptr<engine::Sprite> sprite =
        DrawStar("RatingStarOn", kLitStarSize, {255, 210, 63, 255});
    return sprite;
}

std::shared_ptr<engine::Sprite> RatingUsPanelCtrl::UnlitStar() {
    static const std::shared_ptr<engine::Sprite> sprite =
        DrawStar("RatingStarOff", kUnlitStarSize, {110, 114, 140, 255});
    return sprite;
}

engine::UiLayoutLoader::ComponentReader RatingUsPanelCtrl::LayoutReader() {
    using C = RatingUsPanelCtrl;
    engine::UiLayoutLoader::ComponentReader fields =
        UICtrlLayout<C>().Reference("CloseBtn", &C::CloseBtn).Reference("SureBtn", &C::SureBtn).Reader();
    // The star buttons are a list, which the shared field reader has no kind for: they are
    // taken out here and the rest goes to it.
    return [fields](const nlohmann::json& given,
                    std::function<void(engine::GameObject&)>& build) -> std::string {
        if (!given.is_object()) return "expected a JSON object";
        // The input is const, so the star key is removed from a copy.
        nlohmann::json rest = given;
        std::vector<std::string> starPaths;
        // A missing key is accepted and leaves the list of paths empty; a value of the wrong kind
        // ends the read with an error text.
        if (auto it = rest.find(kStarListKey); it != rest.end()) {
            if (!it->is_array()) return std::string("field '") + kStarListKey + "': expected a list of paths";
            for (const auto& p : *it) {
                if (!p.is_string())
                    return std::string("field '") + kStarListKey + "': expected a list of paths";
                starPaths.push_back(p.get<std::string>());
            }
            rest.erase(it);
        }
        std::function<void(engine::GameObject&)> buildFields;
        // An empty text means success. On an error, build is left untouched.
        if (std::string e = fields(rest, buildFields); !e.empty()) return e;
        // Both captures are copies because build runs after this reader has returned.
        build = [buildFields, starPaths](engine::GameObject& o) {
            buildFields(o);
            auto* c = o.GetComponent<RatingUsPanelCtrl>();
            if (c == nullptr) return;
            // The callbacks below append, so buttons from an earlier fill must go first.
            c->StarBtnList.clear();
            for (const std::string& path : starPaths)
                c->AddReference(path, [c, path](engine::GameObject* found) {
                    // An object that was not found and one without a UIButton are treated alike:
                    // logged and left out. The list therefore holds no null, but a skipped path
                    // also takes no place in it.
                    UIButton* button = found == nullptr ? nullptr : found->GetComponent<UIButton>();
                    if (button == nullptr) {
                        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                                     "RatingUsPanelCtrl: no star button at '" + path + "'");
                        return;
                    }
                    c->StarBtnList.push_back(button);
                });
        };
        return {};
    };
}

void RatingUsPanelCtrl::OnBound() {
    // A picture set before binding is kept.
    if (star == nullptr) star = LitStar();
    if (offStar == nullptr) offStar = UnlitStar();
}

}  // namespace CarGame
