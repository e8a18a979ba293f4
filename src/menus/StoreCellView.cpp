/*
 * Builds a store row and fills it with a slice of the entry list. Template returns a prefab whose
 * build step creates one child per column from the entry prefab and records its StoreItem in
 * rowCellViews. SetData later walks those columns in the same order, giving each its element or
 * null when the list has run out.
 */
#include "menus/StoreCellView.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Tools.h"
#include "menus/StoreItem.h"

namespace CarGame {

void StoreCellView::SetData(const std::vector<StoreScrollerData>& list, int startingIndex) {
    for (size_t i = 0; i < rowCellViews.size(); ++i) {
        StoreItem* item = rowCellViews[i];
        if (item == nullptr) continue;
        // Widened before adding, so the sum cannot overflow an int. With 7 elements and a
        // startingIndex of 6, a row of three passes element 6, then null twice.
        const long long index = static_cast<long long>(startingIndex) + static_cast<long long>(i);
        const bool inList = index >= 0 && index < static_cast<long long>(list.size());
        // Passes the address of the caller's element, which is valid only while that list is
        // neither destroyed nor reallocated.
        item->OnInit(inList ? &list[static_cast<size_t>(index)] : nullptr);
    }
}

engine::Prefab StoreCellView::Template(std::shared_ptr<const engine::Prefab> entry, int columns) {
    return engine::Prefab{
        kTemplateName, [entry = std::move(entry), columns](engine::GameObject& root) {
            engine::Scene& scene = root.GetScene();
            root.AddComponent<engine::RectTransform>();
            auto* row = root.AddComponent<StoreCellView>();
            if (entry == nullptr || !entry->IsValid()) {
                Tools::Debug(GlobalEnum::DebugColor::Red,
                             "StoreCellView: no entry template, the row stays empty");
                return;
            }
            // Centres the row on its parent: three columns sit at -1, 0 and 1 times the spacing, a
            // single one at 0.
            const float first = -0.5f * static_cast<float>(columns - 1) * kColumnSpacing;
            for (int i = 0; i < columns; ++i) {
                // Built in place: the row wakes with its entries as one hierarchy.
                engine::GameObject* o =
                    scene.CreateGameObject("Item" + std::to_string(i), &root.GetTransform());
                entry->build(*o);
                auto* rect = o->GetComponent<engine::RectTransform>();
                if (rect == nullptr) rect = o->AddComponent<engine::RectTransform>();
                rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
                rect->pivot = {0.5f, 0.5f};
                rect->anchoredPosition = {first + static_cast<float>(i) * kColumnSpacing, 0.0f};
                o->GetTransform().SetLocalScale(engine::Vector3::One() * kEntryScale);
                auto* item = o->GetComponent<StoreItem>();
                if (item == nullptr)
                    Tools::Debug(GlobalEnum::DebugColor::Red,
                                 "StoreCellView: the entry template has no StoreItem");
                // Pushed even when null, so that an index in rowCellViews stays equal to the
                // column; SetData skips the gaps.
                row->rowCellViews.push_back(item);
            }
        }};
}

}  // namespace CarGame
