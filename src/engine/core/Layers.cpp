/*
 * Keeps one process-wide table of layer names behind a mutex, which each public call holds while
 * it reads or writes. The table is filled with the built-in names on first use.
 */
#include "engine/core/Layers.h"

#include <array>
#include <mutex>

namespace engine {

namespace {
std::mutex g_Mutex;
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    std::lock_guard lock(g_Mutex);
    auto& n = Names();
    for (int i = 0; i < kCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    std::lock_guard lock(g_Mutex);
    if (layer < 0 || layer >= kCount) return {};
    // Returned as a copy, so the caller's text stays unchanged if the layer is renamed after the
    // lock is released.
    return Names()[layer];
}

void Layers::SetLayerName(int layer, std::string name) {
    std::lock_guard lock(g_Mutex);
    if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

}  // namespace engine
