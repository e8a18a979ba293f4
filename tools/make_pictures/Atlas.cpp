/*
 * Places pictures on shelves in the order they were added and draws them into one canvas. Build
 * settles all positions first, because the atlas height is known only after the last shelf.
 * Describe turns the resulting cells into JSON text.
 */
#include "Atlas.h"

#include <algorithm>

namespace makepictures {

// Only the pointer is stored, so the picture must stay alive until Build has run.
void Atlas::Add(std::string name, const Canvas* picture) {
    m_Pictures.emplace_back(std::move(name), picture);
}

bool Atlas::Build(Canvas& out, std::vector<AtlasCell>& cells, std::string& why) const {
    cells.clear();
    int x = kPadding, y = kPadding, shelf = 0;
    for (const auto& [name, picture] : m_Pictures) {
        // With 2 pixels of padding on each side, the widest picture that fits is 1020 pixels.
        if (picture->Width() + 2 * kPadding > kWidth) {
            why = "picture '" + name + "' is wider than the atlas";
            return false;
        }
        if (x + picture->Width() + kPadding > kWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        cells.push_back({name, x, y, picture->Width(), picture->Height()});
        x += picture->Width() + kPadding;
        shelf = std::max(shelf, picture->Height());
    }
    out = Canvas(kWidth, y + shelf + kPadding);
    // Cells were pushed in picture order, so index i names the same picture in both lists.
    for (size_t i = 0; i < cells.size(); ++i) out.Blit(*m_Pictures[i].second, cells[i].x, cells[i].y);
    return true;
}

std::string Atlas::Describe(const std::string& textureFile, const std::vector<AtlasCell>& cells) {
    std::string text = "{\n  \"texture\": \"" + textureFile + "\",\n  \"sprites\": [\n";
    for (size_t i = 0; i < cells.size(); ++i) {
        const AtlasCell& c = cells[i];
        text += "    {\"name\": \"" + c.name + "\", \"x\": " + std::to_string(c.x) +
                ", \"y\": " + std::to_string(c.y) + ", \"width\": " + std::to_string(c.width) +
                ", \"height\": " + std::to_string(c.height) + "}" + (i + 1 < cells.size() ? ",\n" : "\n");
    }
    text += "  ]\n}\n";
    return text;
}

}  // namespace makepictures
