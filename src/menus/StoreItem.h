// A store entry: one car or one colour in a store list (the home store's grid, the ready
// store's strip). It shows the name, picture and marks of its row, frames itself when it
// is the one previewed, moves the shared preview when tapped and puts its car or colour
// to use.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/ScrollListCellView.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiLayoutLoader.h"
#include "menus/StoreScrollerData.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class UIButton;

class StoreItem : public engine::ScrollListCellView {
public:
    // Size of an entry that is not the previewed one, where a list emphasises it.
    static constexpr float kUnselectedScale = 0.88f;
    // Time the previewed entry takes to grow to full size.
    static constexpr float kGrowSeconds = 0.25f;
    // The sprite atlas of the store pictures: cars and colours by id, level marks by name.
    static constexpr const char* kAtlas = "StoreAtlas";

    engine::GameObject* m_Container = nullptr;  // inactive while the entry has no row
    engine::Text* m_NameText = nullptr;
    engine::Image* m_ItemImage = nullptr;
    engine::Image* m_NewImage = nullptr;
    engine::Image* m_markImage = nullptr;
    engine::RectTransform* m_InUseRect = nullptr;
    UIButton* m_UseBtn = nullptr;
    engine::Image* m_SelectedImage = nullptr;
    UIButton* m_PreviewBtn = nullptr;
    // A copy of the row (its table stays the catalogue's); none when the slot is empty.
    std::optional<StoreScrollerData> m_Data;

    // Binds the entry to a row, or to none (the slot shows nothing and ignores taps and
    // events until bound again).
    void OnInit(const StoreScrollerData* data);
    void OnSetCar(const CarTable& table);
    void OnSetCarColor(const CarColorTable& table);

    // Taps: previewing moves the shared preview here; using also puts the row to use.
    void OnPreviewItem();
    void OnUse();

    // Car and colour ids travel on the same event: only the entry's own id matches. The
    // matching entry tells the 3D preview what to show.
    void OnPreviewCarNotify(int id);
    void OnCarChangeUseColorIdNotify(int id);
    void OnChangeTheCarUsedNotify();

    // The previewed entry grows to full size, any other stands smaller at once.
    void RefreshCellView() override;

    // The id of the entry's row, or none.
    std::optional<int> Id() const;

    // Reads the entry from a layout ("StoreItem"): each field by its path below the entry.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Paths {
        std::string container, nameText, itemImage, newImage, markImage, inUseRect, useBtn, selectedImage,
            previewBtn;
    };
    void ResolvePaths();
    void Redraw();
    // Puts the atlas sprite into image when it arrives, unless the entry has been bound
    // again (or destroyed) meanwhile.
    void LoadPicture(engine::Image* image, const std::string& spriteName);

    Paths m_Paths;
    bool m_Listening = false;
    engine::UiEvent<>::ListenerId m_UseListener = 0;
    engine::UiEvent<>::ListenerId m_PreviewListener = 0;
    UIButton* m_WiredUseBtn = nullptr;
    UIButton* m_WiredPreviewBtn = nullptr;
    unsigned m_Binding = 0;  // grows with every OnInit; late pictures of an older binding are dropped
    std::shared_ptr<int> m_LifeToken = std::make_shared<int>(0);
};

}  // namespace CarGame
