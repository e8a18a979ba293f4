#include "foundation/UIFEventAutoRelease.h"

#include <utility>

namespace CarGame {

void UIFEventAutoRelease::AutoRelease(std::unique_ptr<IRelease> release) {
    if (release != nullptr) releaseIDList.push_back(std::move(release));
}

void UIFEventAutoRelease::RemoveAllListener() {
    // Taken out first so a Release that keeps a new registration cannot disturb the walk.
    std::vector<std::unique_ptr<IRelease>> releases = std::move(releaseIDList);
    releaseIDList.clear();
    for (const std::unique_ptr<IRelease>& r : releases) r->Release();
    // The list is now empty: a panel opened again registers afresh, and a second
    // RemoveAllListener cannot remove an equal handler someone else still holds.
}

void UIFEventAutoRelease::Disabled() {
    RemoveAllListener();
}

void UIFEventAutoRelease::OnDestroy() {
    RemoveAllListener();
}

}  // namespace CarGame
